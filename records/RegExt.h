#pragma once
// The field model of one record page: the field definitions of the page
// class (table "cmp") indexed by control name, the page's current values,
// its rich-text and picture contents and its date/time pairs, the user's
// extra fields of grid pages, and the two generic checks of a save
// (mandatory fields, duplicate record names).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TCBas;
struct TDefElement;
class QByteArray;

class TRegExt {
public:
    // Builds the model of a page class; estructura is -1 for ordinary pages,
    // the record id of the extra-fields structure for grid pages.
    TRegExt(const QString& classePagina, int estructura = -1);
    ~TRegExt();
    TRegExt(const TRegExt&) = delete;
    TRegExt& operator=(const TRegExt&) = delete;

    QString ClassePagina;

    void SetElement(TDefElement* element);
    TDefElement* Element() const { return element_; }
    void SetCampsAComprovar(const QList<int>* ids);

    // The definitions in page order (the cache's ones plus extra and own ones).
    const QList<TCBas*>& Camps() const { return camps_; }
    int count() const { return int(camps_.size()); }
    TCBas* Definicio(int index) const;

    TCBas* Camp(const QString& control) const;
    int IndexCamp(const QString& control) const;
    int IndexDefinicio(const TCBas* definicio) const;
    TCBas* CampPerId(int id) const;
    int IndexCampPerId(int id) const;
    int IndexCampPerColumna(const QString& text) const;
    QList<int> IdsCamps() const;

    // Adds a definition the page makes itself (owned by the model) and
    // indexes it by its control name; answers its index.
    int AfegirCampPropi(std::unique_ptr<TCBas> definicio);

    // Current values: one entry per field index that has one.
    void PosarValor(int index, const QString& valor);
    bool TeValor(int index) const;
    QString Valor(int index) const;
    void SetValor(const QString& control, const QString& valor);
    void BuidarValors();
    QString ValorPerMarca(const QString& lletres) const;

    // Stream contents (rich text, pictures) by field index.
    void PosarBinari(int index, const QByteArray& dades);
    bool TeBinari(int index) const;
    QByteArray Binari(int index) const;
    void BuidarBinaris();

    // Date/time pairs.
    void AfegirDataHora(int index);
    // Packed value of the pair by position: kind code 0 empty, 1 date
    // "yyyymmdd", 2 time "hhnnss", 3 both.
    void PosarDataHora(int parell, const QString& valor, int codi);
    bool LlegirDataHora(const TCBas* definicio, double& valor, bool sencer) const;
    int FormatDataHora(const QString& control) const;
    int IndexDataHora(const QString& control) const;
    int ParellsDataHora() const;
    // The field indexes of a pair's date and time parts (-1 while none).
    int IndexDataParell(int parell) const;
    int IndexHoraParell(int parell) const;
    // The packed value and kind code of a pair ("" and 0 until set).
    QString ValorParell(int parell) const;
    int CodiParell(int parell) const;
    void BuidarDatesHores();

    // Extra fields of grid pages: (user field record id, negative field id)
    // in the order of the structure's links, and (name, running number).
    struct CampExtra {
        int registre = 0;
        int id = 0;
    };
    struct NomExtra {
        QString nom;
        int numero = 0;
    };
    const QList<CampExtra>& CampsExtra() const;
    const QList<NomExtra>& NomsExtra() const;
    // True for a definition the model made for a user field.
    static bool EsExtra(const TCBas* definicio);

    // The first field that fails the mandatory rules (in page order): its
    // index and message, and false; true when every field passes.
    bool ComprovarObligatoris(int& index, QString& missatge) const;
    // The unique-name rule of a field marked "O" (CmpT01): false, with
    // literal 23037 as the message, when another record already has the
    // name it holds; true otherwise (missatge untouched).
    bool ComprovarNom(int index, QString& missatge) const;
    // The message of a field left empty: literal 29038 and the field's
    // caption (its literal, else its title).
    QString MissatgeCampBuit(int index) const;
    // True when another active record of the module already has the name
    // held by the field (unique per parent for ModRep "A", free for "L").
    bool NomRepetit(int index) const;
    bool EsObligatori(int id) const;

private:
    void CarregarDefinicions();
    void CarregarCampsExtra(int estructura);
    void Reindexar();

    struct Dades;
    std::unique_ptr<Dades> d_;
    QList<TCBas*> camps_;
    TDefElement* element_ = nullptr;
};
