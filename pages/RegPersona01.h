#pragma once
// The main page of a person's record (module 3002): names, sex, birth,
// nationality, situation, profession, notes and the identity document: its
// kind, the number with its check letter for national identity documents
// (kind D) and foreigner numbers (kind X, prefix X, Y or Z), generated
// numbers (kind G), an unknown-document box, and a warning when other
// persons already carry the same number.
//
// The persons list (document -> person) changes once the save is
// committed, never before. So does the numbering of generated documents:
// choosing the generated kind shows the number that the next one taken
// would be, and only a Save that stores the document takes it, in its own
// change, under the numbering turn (so two workstations never store the
// same one). A kind chosen and left again, a Save refused or rolled back,
// or a card cancelled leaves the numbering as it was.

#include "records/Reg.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TDialegDuplicats;
class TEdit;
class TLabel;
class TMemo;
class TNumBase;
class TSpeedButton;

class TRegPersona01 : public TReg {
    Q_OBJECT
public:
    explicit TRegPersona01(QWidget* pare = nullptr);
    ~TRegPersona01() override;
    QString NomClasse() const override { return QStringLiteral("TRegPersona01"); }

    static constexpr int Modul = 3002;
    // The most characters of a document (the person's name) the page shows.
    static constexpr int LongitudDocument = 15;

    void FormCreate();

    // ---- overridden operations ----
    QStringList DadesNouVincle(int clau) override;
    void CarregarRegistre() override;
    void ActualitzarEstat() override;
    bool DesarRegistre() override;
    bool ComprovarDades(int& indexCamp, QString& missatge) override;
    void LlegirValors() override;
    void AplicarValorsInicials() override;
    void TancarPagina() override;
    // The generated number goes back with an undo; the document's kind
    // shows its fields again.
    void EstatPropi(QMap<QString, QString>& estat) override;
    void PosarEstatPropi(const QString& clau, const QString& valor) override;
    void DespresDesfer(const QStringList& claus) override;

    // ---- rules (pure) ----
    // The tab caption literal of the record definition's link key; 0 keeps
    // the caption.
    static int LiteralPestanya(int clauVincle);
    // The check letter of a number: with prefix Y the number counts 10,000,000
    // more, with Z 20,000,000; the letter of "TRWAGMYFPDXBNJZSQVHLCKE" at
    // that value mod 23.
    static QChar LletraControl(qint64 numero, QChar prefix = QChar());
    // The number shown with "." between thousands, at least 8 digits (kind
    // D) or 7 (kind X).
    static QString FormatNumero(qint64 numero, bool estranger);
    // A generated number's text: number + 10,000,000 with "." between
    // thousands, then "-AUT".
    static QString TextAutomatic(int numero);
    // Only 0-9 and A-Z, after capitals without accents.
    static QString NetejarDocument(const QString& text);
    // A document value as typed elsewhere: kind 'D' (8 digits), 'X' (prefix
    // X, Y or Z and 7 digits) or 'A'; its prefix, its number and its letter.
    struct TDocument {
        QChar tipus;
        QChar prefix;
        QString numero;
        QChar lletra;
    };
    static TDocument ReconeixerDocument(const QString& valor);
    // The stored document: kinds D and X the digits (prefix in front for X)
    // and the letter in capitals; other kinds the text as it is.
    static QString DocumentDesat(const QString& tipus, QChar prefix, const QString& numero, const QString& lletra);

    // ---- state and services ----
    // The kind chosen: "D", "X", "G", "A" (any other code counts as "A").
    QString TipusDocument() const;
    bool TipusD() const { return tipusD_; }
    bool TipusX() const { return tipusX_; }
    int NumeroAutomaticActual() const { return numeroAutomatic_; }
    // The generated number shown is not stored yet: the Save takes it.
    bool NumeroProvisional() const { return numeroProvisional_; }
    // A setting of group 3002 is "1".
    bool Opcio(const QString& clau) const;
    // The document as it is stored, from the controls.
    QString DocumentActual() const;

    // ---- handlers ----
    void ComboTipDNISelect();
    // Shows the record's own generated number, or the one the Save would
    // take; false (the user told) when none could be read.
    bool NumeroAutomatic();
    // Entering the number: kinds D and X show it without dots, to be typed.
    void EditDNIEnter();
    // With a sender: the user left the number (asks before changing the
    // letter); without: the page did.
    void EditDNIExit(bool ambEmissor);
    void EditLletraExit();
    void CBDescoClick();
    void ComboTipDNITreure();
    // The other persons with the document typed; false when the user gave
    // the record up in the warning.
    bool ComprovarDuplicats();
    // The persons the warning would list (id, "surname, name").
    QList<QPair<int, QString>> Duplicats() const;
    // Shows the warning; true to go on. Tests replace it.
    std::function<bool(TDialegDuplicats&)> MostrarDuplicats;
    QString CapcaleraDuplicats;

    TEdit *EditCog = nullptr, *EditNom = nullptr, *EditDNI = nullptr, *EditLletra = nullptr, *EditNaixLloc = nullptr,
          *EditNomPare = nullptr, *EditNomMare = nullptr, *EditLocExp = nullptr, *NumGen = nullptr;
    TComboBox *ComboTipDNI = nullptr, *ComboPreNIE = nullptr, *ComboSexe = nullptr, *ComboNacio = nullptr,
              *ComboOrigen = nullptr, *ComboTipPer = nullptr, *ComboNaixProv = nullptr, *ComboPais = nullptr,
              *ComboSitu = nullptr, *ComboProf = nullptr;
    TCheckBox *CBDesco = nullptr, *CBCarnet = nullptr, *CBRelacions = nullptr;
    TDateTimePicker *DataNaix = nullptr, *DataExp = nullptr;
    TMemo* MemoAnot = nullptr;
    TLabel *EtiqLletra = nullptr, *EtiqNIE = nullptr, *EtiqDNI = nullptr;
    QWidget* PFeso = nullptr;
    bool Carregat = false;

private:
    void posarTipus(const QString& alternatiu);
    // Kind flags and the letter and prefix controls from the kind chosen; the kind.
    QString aplicarTipus();
    // The prefix chosen for kind X; a null character otherwise.
    QChar prefixTriat() const;
    // The module keeps its documents unique (its StrRep flag is "U").
    bool repeticioUnica() const;
    bool preguntarLletra();
    QString digitsDNI() const;
    // The document's row keeps one width whatever kind is chosen.
    void mantenirAmpladaDocument();
    // Another person's document is that text.
    bool documentEnUs(const QString& text) const;
    // The next generated number: read only (prendre false), or taken in the
    // change open on the connection. A number whose text another person
    // holds already starts the numbering again from the highest one stored.
    // 0 when none could be had.
    int numeroGenerat(bool prendre);
    // In the save's change: a generated number shown but not stored yet is
    // taken now and becomes the document saved. False when none could be
    // taken (the save then stores nothing).
    bool prendreNumeroGenerat();

    bool tipusD_ = false, tipusX_ = false;
    int numeroAutomatic_ = 0;
    // The number shown is not the record's yet.
    bool numeroProvisional_ = false;
    // The record's stored generated number (0: none).
    int numeroDesat_ = 0;
    // The kind's item applied last (-1: none).
    int tipusAplicat_ = -1;
    bool silenci_ = false;
    std::unique_ptr<TNumBase> numeracio_;
    QStringList opcions_;
};
