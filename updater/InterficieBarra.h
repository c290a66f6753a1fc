#pragma once
// What the update run needs from a user interface. This base class is the
// unattended form: it shows nothing and never waits for a person. The
// program's window implements it with the progress window and dialogs.

#include <QString>
#include <QStringList>

namespace ombrelix {

class TInterficieBarra {
public:
    virtual ~TInterficieBarra() = default;

    // True when a person can answer dialogs.
    virtual bool hiHaPantalla() const { return false; }

    // The progress window.
    virtual void MostrarFinestra(const QString& titol) { (void)titol; }
    virtual void AmagarFinestra() {}
    // While a run is in progress the window refuses to close.
    virtual void EnCurs(bool enCurs) { (void)enCurs; }
    virtual void PosarProgres(int posicio) { (void)posicio; }
    virtual void PosarFase(const QString& text) { (void)text; }
    virtual void PosarPas(const QString& text) { (void)text; }
    virtual void ProcessarMissatges() {}

    // Shown to a person; only called when one is there.
    virtual void MostrarMissatge(const QString& text) { (void)text; }
    // The connection dialog over the name=value list; true on OK, the list
    // then holds the edited values.
    virtual bool DemanarConnexio(QStringList& valors, const QString& missatge) {
        (void)valors;
        (void)missatge;
        return false;
    }
    // Asks for the script file; empty when cancelled. The filter is in the
    // form "Name (*.ext);;Other (*.*)".
    virtual QString DemanarNuc(const QString& carpeta, const QString& nom, const QString& filtre) {
        (void)carpeta;
        (void)nom;
        (void)filtre;
        return {};
    }
};

}  // namespace ombrelix
