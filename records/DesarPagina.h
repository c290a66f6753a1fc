#pragma once
// Checking, saving and deleting the record of a record page: the master
// row (reg) by the record routines, the page's detail row, the links, all
// inside the card's change; and the page's main detail table.

#include <QList>
#include <memory>
#include <vector>

class TReg;
struct DefRelacio;
struct DefVincle;
struct TTau;
struct TRefusVincle;

// The link descriptors of pages (type, changed flag and entries), kept so
// that a change that does not stand leaves them as they were: a save writes
// them, clears their flags, adds note links, registers the record with its
// parent page and moves entries to a new version.
class TCopiaRelacions {
public:
    TCopiaRelacions() = default;
    explicit TCopiaRelacions(const QList<TReg*>& pagines);
    ~TCopiaRelacions();
    TCopiaRelacions(TCopiaRelacions&&) noexcept;
    TCopiaRelacions& operator=(TCopiaRelacions&&) noexcept;
    // Puts them back as they were kept (once).
    void restaurar();

private:
    struct Relacio;
    std::vector<Relacio> relacions_;
};

// The page's main detail table: "detloc" for a place page, else the main
// table of the module, else the table registered for the page's unit or for
// the first page of the module's final structure that has one; nullptr
// (reported, G00009) when none.
const TTau* TaulaPrincipalPagina(const TReg& pagina);
bool ValidarRegistrePagina(TReg& pagina);
bool HiHaCanvisPagina(TReg& pagina);
// Writes the record; false (with the page as before) when anything failed.
bool DesarRegistrePagina(TReg& pagina);
// A save that cannot link these records (no longer stored, or deactivated
// since the card loaded them; EscripturaVincles.h): it stores nothing, and
// the words say which records and why, each named as stored, else as the
// page shows it (NomVinculat), under the words of its refusal. On a card
// the card tells them with its "not stored" words once the change has
// ended, keeping the user's edits; a page alone tells them at once. The
// first record is the page's RegistreRefusat. Always false.
bool RefusarVincles(TReg& pagina, const QList<TRefusVincle>& refusos);
// Deletes the record through the deletion service; true when deleted.
bool EsborrarRegistrePagina(TReg& pagina);
