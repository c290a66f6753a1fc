#pragma once
// Default values carried from an open record card into the pages of a new
// record: values of named fields, rich-text and picture contents, dates and
// times, links to create, and fields that must keep the value they were
// given. The maker fills the object from the field models of its pages; the
// new card's pages apply it when their load ends. Applying reads the object
// only, so the same values applied twice give the same result.
//
// Target names: a control name of the target page class, or a page class
// name, a point and a control name (then only pages of that class take it:
// plain values compare the class without case, streams and dates exactly).
// List combo values: "[T=text]" selects by text, "[A=code]" by alternative
// code; "[ALT#code]" selects by code and "[ALTF#code]" also locks the combo
// (kinds 1 and 9); other texts as the field's flags say.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class TReg;
class TRegExt;

class TValorsDefecte {
public:
    TValorsDefecte() = default;
    TValorsDefecte(const TValorsDefecte&) = delete;
    TValorsDefecte& operator=(const TValorsDefecte&) = delete;

    // Plain values: target names and values, parallel.
    QStringList Destins;
    QStringList ValorsDesti;
    // Rich-text and picture contents by target name.
    QList<QPair<QString, QByteArray>> FluxosDesti;
    // Dates and times: target names, parallel to (date "yyyymmdd" or time
    // "hhnnss" text, the source pair's kind code 0 none, 1 date, 2 time, 3 both).
    QStringList DestinsDataHora;
    QList<QPair<QString, int>> ValorsDataHora;
    // Links to create: per entry the ids, (page class, link key), fixed flag.
    QList<QList<int>> VinclesIds;
    QList<QPair<QString, int>> VinclesTipus;
    QList<int> VinclesFixos;
    // Fields that keep their given value: (page class, field id).
    QList<QPair<QString, int>> MarcatsSenseCanvi;
    // The link type through which the new record is being created.
    int TipusVincle = 0;

    // Adds named values of one source page: sources and targets are ","
    // lists of the same length (the caller checks); constants and kinds are
    // used when given with as many items as the sources. A source starting
    // "[" is a literal value; a source naming no field is skipped.
    void AfegirValors(const QString& fonts, const QString& destins, const QString& constants, const QString& tipus,
                      const TReg* pagina);
    // Adds every value of a page model (not its extra fields), named prefix + "." + control name.
    void AfegirTotsElsValors(const QString& prefix, const TRegExt& model);
    // Appends the id lists, the class/key lines and the fixed flags (none
    // given: one 0 is added when flags exist already).
    void AfegirVincles(const QList<QList<int>>& ids, const QList<QPair<QString, int>>& classes,
                       const std::optional<QList<int>>& fixos);
    // Applies the values to the page's controls (base record pages of the
    // card's own element only). Targets that name no field or no control are
    // skipped; nothing of the object changes.
    void Aplicar(TReg* pagina) const;
    // Adds the links of the key to the page's descriptor of that key.
    void AplicarVincles(TReg* pagina, int clau) const;
    void AfegirCampSenseCanvi(int id, const QString& classe);
    // A line for every field of the model with a current value whose class is
    // the name given and whose CmpOpt is 1.
    void AfegirCampsDeTaula(const QString& classe, const TRegExt& model);
    // Locks the listed fields of the page's class at their current value.
    void FixarCampsSenseCanvi(TReg* pagina) const;
    const QList<QPair<QString, int>>& CampsSenseCanvi() const { return MarcatsSenseCanvi; }
    void SetDades(const std::optional<QStringList>& dades) { dades_ = dades; }
    const std::optional<QStringList>& Dades() const { return dades_; }
    // The integer attached to the name, -1 when none.
    int ValorEnter(const QString& nom) const { return enters_.value(nom, -1); }
    void Reiniciar() {}

private:
    std::optional<QStringList> dades_;
    QHash<QString, int> enters_;
};

// The control of a page with that name (compared without case): first among
// the page's components, then among its child widgets; nullptr when none.
QWidget* ControlDePagina(const TReg* pagina, const QString& nom);
