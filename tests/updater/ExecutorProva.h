#pragma once
// A recording stand-in for the schema commands' executor: it keeps every
// statement and catalogue read, answers reads with rows given per table (a
// queue: each read takes the next answer, the last one repeats) and fails
// the statements and reads it is told to.

#include "updater/ExecutorEsquema.h"

#include <QHash>
#include <ostream>

// Readable failures: texts and lists of texts as they are.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QList<QString>& l, std::ostream* os) {
    *os << "{\n";
    for (const QString& s : l) *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}

namespace prova {

class TExecutorProva : public ombrelix::TExecutorEsquema {
public:
    QStringList sentencies;                                  // texts of the statements run, in order
    QList<ombrelix::TParametresEsquema> parametres;          // their bound values
    QStringList lectures;                                    // texts of the reads
    QStringList log;                                         // run-log lines
    QHash<QString, QList<ombrelix::TFilesCataleg>> files;    // rows by the read's tables (joined with ",")
    QStringList fallen;                                      // statements that fail (exact text)
    QStringList lecturesFallides;                            // tables whose reads fail
    ombrelix::TFilesCataleg indexos;                         // rows of the ODBC index catalogue
    QString errorIndexos;                                    // when set, the index catalogue fails with it

    bool Executar(const ombrelix::TSentenciaDDL& s, const ombrelix::TParametresEsquema& p) override {
        sentencies << s.Text();
        parametres << p;
        return !fallen.contains(s.Text());
    }
    bool Llegir(const ombrelix::TLecturaCataleg& l, ombrelix::TFilesCataleg& resultat) override {
        lectures << l.Text();
        resultat.clear();
        const QString clau = l.taules.join(u',');
        if (lecturesFallides.contains(clau)) return false;
        auto it = files.find(clau);
        if (it == files.end() || it->isEmpty()) return true;
        resultat = it->size() > 1 ? it->takeFirst() : it->first();
        return true;
    }
    bool LlegirIndexosOdbc(const QString&, ombrelix::TFilesCataleg& resultat, QString& error) override {
        resultat = errorIndexos.isEmpty() ? indexos : ombrelix::TFilesCataleg();
        error = errorIndexos;
        return errorIndexos.isEmpty();
    }
    void EscriureLog(const QString& linia) override { log << linia; }
};

}  // namespace prova
