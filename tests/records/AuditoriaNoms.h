#pragma once
// Test support: checks a record page class against its metadata. Every
// field's control (CmpCtr) is exactly one control of a kind that fits the
// field's kind; every companion control named in CmpT02 (minutes edits,
// link buttons), picker named in CmpT03, link control (XfiCon, exact case)
// and caption label (CmpEti) exists on the page.

#include <QString>
#include <QStringList>
#include <functional>

class TReg;

// The faults found on a page built of the class (one line each; empty when
// none). The page needs the installed context's metadata.
QStringList AuditarNomsPagina(const TReg& pagina);
// Builds a page of the class with the factory, audits it and frees it.
QStringList AuditarNomsClasse(const std::function<TReg*()>& fabrica);
