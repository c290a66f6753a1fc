#pragma once
// What the roster model needs of the record service: whole records (master
// row, detail row, links) saved, read and deleted in one call each, and the
// master row of a record.
//
// TServeiRegistres is the seam through which every domain object of the
// roster saves; TServeiRegistresSql is its implementation on the query
// object. Saving replaces only the record's own outgoing links of the types
// the caller names: links that other records hold to it stay. Each call is
// one transaction; a caller that saves several records as one change opens
// an outer transaction (TTransaccio) and the calls join it.

#include "common/DataHora.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class TConnexioBD;
class TResultat;

// One row of the master table "reg".
struct TRegistreReg {
    int RegId = 0;
    int RegStr = 0;
    int RegTip = 0;
    int RegNum = 0;
    int RegBase = 0;
    QString RegEst = QStringLiteral("A");
    QString RegNom;
    TDateTime RegCre = 0;
    TDateTime RegMod = 0;
    int RegAnt = 0;
    int RegPos = 0;

    // From the current row of a result that carries the columns of "reg".
    static TRegistreReg DeResultat(const TResultat& r);
    // From name=value lines (a record read by the service).
    static TRegistreReg DeValors(const QStringList& valors);
    // The row of a record; none when missing or unreadable.
    static std::optional<TRegistreReg> PerId(int id, TConnexioBD* connexio);
};

// The value of name "nom" in name=value lines (names without case); empty when absent.
QString ValorDeLlista(const QStringList& valors, const QString& nom);
// The same read as an integer, 0 when absent or not a number.
int EnterDeLlista(const QStringList& valors, const QString& nom);

class TServeiRegistres {
public:
    virtual ~TServeiRegistres() = default;
    virtual TConnexioBD* Connexio() const = 0;

    // Saves a record of a module with its values (name=value; names that
    // begin with "reg" are master columns) and its links ("D" + type + "=" +
    // id). Id 0, or an id without a master row, creates the record. The
    // record's own outgoing links of each type in tipusVincles are replaced
    // by those of the list. Result: the record's id, 0 on failure (nothing
    // written then).
    virtual int DesarRegistre(int modul, int id, const QList<int>& tipusVincles, const QStringList& vincles,
                              const QStringList& valors) = 0;
    // Deletes the master row, the detail row and every link of a record.
    virtual bool EsborrarRegistre(int modul, int id) = 0;
    // The detail row of a record joined with its master row as name=value
    // lines; none when the record is missing.
    virtual std::optional<QStringList> LlegirDetall(int modul, int id) = 0;

    // Transactions: nested calls join the outermost one.
    virtual bool IniciarTransaccio() = 0;
    virtual bool AcabarTransaccio(bool confirmar) = 0;
};

// An outer transaction for the life of the object; rolled back unless confirmed.
class TTransaccio {
public:
    explicit TTransaccio(TServeiRegistres* servei) : servei_(servei), obert_(servei && servei->IniciarTransaccio()) {}
    ~TTransaccio() {
        if (obert_) servei_->AcabarTransaccio(false);
    }
    bool Confirmar() {
        const bool ok = obert_ && servei_->AcabarTransaccio(true);
        obert_ = false;
        return ok;
    }
    bool obert() const { return obert_; }
    TTransaccio(const TTransaccio&) = delete;
    TTransaccio& operator=(const TTransaccio&) = delete;

private:
    TServeiRegistres* servei_;
    bool obert_;
};

// The record service on the query object, for the modules whose detail
// tables it is given (table and key column per module). New ids are
// MAX + 1 taken inside the write transaction.
class TServeiRegistresSql : public TServeiRegistres {
public:
    using TTaules = QHash<int, QPair<QString, QString>>;
    // The roster's modules: 3002 persons, 3028 agents, 3034 calendars,
    // 3105 shifts, 3106 shift classes, 3223 shift time slots.
    static TTaules TaulesRoster();

    TServeiRegistresSql(TConnexioBD* connexio, int estacio, TTaules taules = TaulesRoster());
    TConnexioBD* Connexio() const override { return connexio_; }
    int DesarRegistre(int modul, int id, const QList<int>& tipusVincles, const QStringList& vincles,
                      const QStringList& valors) override;
    bool EsborrarRegistre(int modul, int id) override;
    std::optional<QStringList> LlegirDetall(int modul, int id) override;
    bool IniciarTransaccio() override;
    bool AcabarTransaccio(bool confirmar) override;

    // Parameter type letter of a column ("S", "I", "Y", "D"; "" when the
    // table has no such column).
    QString TipusCamp(const QString& taula, const QString& camp);

private:
    bool desar(int modul, int& id, const QList<int>& tipus, const QStringList& vincles, const QStringList& valors);
    int nouId(const QString& taula, const QString& clau);
    bool existeix(int id);
    const QHash<QString, QString>& tipusTaula(const QString& taula);

    TConnexioBD* connexio_;
    int estacio_;
    TTaules taules_;
    int nivell_ = 0;
    bool fallada_ = false;
    QHash<QString, QHash<QString, QString>> tipus_;
};
