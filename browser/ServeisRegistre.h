#pragma once
// The record lists as the rest of the program reaches them: the record-list
// services of the record cards and pages (TServeisLlistes), the value-list
// manager's record pick, and the main window's opener of a module's list
// and its start module. InstalarLlistes puts them in place at start-up.

#include "records/ServeisLlistes.h"

class TServeisRegistre : public TServeisLlistes {
public:
    int ObrirRegistre(const TPeticioLlista& peticio) override;
    int SeleccionarRegistre(int modul, int preseleccionat) override;
    void RefrescarItem(QObject* llista, int idAntic, int idNou, QChar lletra) override;
    void Recarregar(QWidget* llista) override;
    void AplicarModeEdicio(QWidget* llista) override;
    int MostrarLlistaErrors(QWidget* fitxa, const QStringList& errors, const QList<int>& ids) override;

    bool EsLlista(const QObject* objecte) const override;
    int ModeLlista(const QObject* llista) const override;
    const TDefElement* ElementLlista(const QObject* llista) const override;
    int PosicioSeleccionada(const QObject* llista) const override;
    int NombreItems(const QObject* llista) const override;
    int RegistreItem(const QObject* llista, int posicio) const override;
    std::optional<int> TancatItem(const QObject* llista, int posicio) const override;
    void PosarTancatItem(QObject* llista, int posicio, int tancat) override;
    QList<int> IdsArbre(QObject* llista, QList<int>* atributs = nullptr) override;
    QList<int> IdsVinculats(const QObject* llista) const override;
    void PosarIdsVinculats(QObject* llista, const QList<int>& ids) override;
    void Actualitzar(QObject* llista) override;
    void PassarLlistesEditor(QObject* llista) override;
    void PosarModePare(QObject* llista, int mode) override;
    void ActivarNou(QObject* llista, bool actiu) override;
    void RegistresRellegits(const QList<QPair<int, int>>& modulsIRegistres) override;

    void MostrarVinclesRegistre(const TDefElement& element) override;
    void MostrarNodesLlista(int modul, const QList<int>& ids) override;

    int TipusConfirmacio(const QObject* dialeg) const override;
    QList<int> IdsConfirmacio(const QObject* dialeg) const override;
    void IniciarProgres(QObject* dialeg, int minim, int maxim, int pas) override;
    void TextEstatConfirmacio(QObject* dialeg, const QString& text) override;
    void TancarConfirmacio(QObject* dialeg) override;
};

// Installs the services (and the value-list manager's pick); nullptr
// removes them again.
void InstalarLlistes(TServeisRegistre* serveis);

// The main window's opener: the module's list in its MDI window (an open
// one comes forward); idInicial as the list's initial value.
void ObrirLlistaModul(int modul, int idInicial);

// The start module (1006), when it is enabled: its list with the day's
// criteria; closed again when it found nothing.
void ObrirModulInicial();

// Every open record list window redraws its striped rows.
void RepintarLlistes();
