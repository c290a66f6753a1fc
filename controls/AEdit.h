#pragma once
// Type-ahead for an edit with a button: a list under the edit offers the
// names (module 3001) or the identity-document numbers of persons (module
// 3002) that begin with what was typed; the edit's button opens and closes
// the list, Down, Up and Enter move in it and choose. Choosing writes the
// text and keeps the chosen record's id in the edit (typing clears it), so
// that two records of one name are told apart.

#include <QObject>
#include <QString>

class TAdvEditBtn;
class TEditListBoxExt;
class TLlistaNoms;
class QKeyEvent;
class QWidget;

class TAEdit : public QObject {
    Q_OBJECT
public:
    // Takes over the edit's button, change and key hooks and creates the
    // hidden list on the edit's window, right under the edit. modul is the
    // linked module of the edit's link descriptor.
    TAEdit(TAdvEditBtn* edit, int modul);

    // Shows the down arrow (when the edit is enabled) and hides the list.
    void AmagarLlista();
    bool RatoliSobreLlista() const { return ratoliSobreLlista_; }
    // The arrow for a page mode: active down arrow in modes 1 and 2, else
    // the inactive one.
    void EstatFletxa(int mode);
    // Fills the list (see the class comment); desDelBoto toggles it.
    void Filtrar(bool desDelBoto);
    // Chooses the selected item.
    void Triar();

    TEditListBoxExt* llista() const { return llista_; }
    bool llistaMostrada() const { return mostrada_; }

    // Positions of the entries of a name list (sorted without case) that
    // begin with the text, without case: a binary search to the first one,
    // then the run of matches.
    static QList<int> EntradesAmbPrefix(const TLlistaNoms& llista, const QString& prefix);

private:
    bool tecla(QKeyEvent* event);
    void situarLlista();
    TAdvEditBtn* edit_;
    int modul_;
    TEditListBoxExt* llista_;
    QString darrerFiltre_;
    bool filtrat_ = false;
    bool mostrada_ = false;
    bool ratoliSobreLlista_ = false;
};
