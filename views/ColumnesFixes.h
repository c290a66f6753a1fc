#pragma once
// Keeps a view's fixed columns in place while the other columns scroll
// sideways: a second tree over the same model and selection shows only the
// fixed columns at the left edge, follows the main tree's vertical scrolling,
// its expanded rows and its column widths, and hands header clicks and
// double clicks to the main tree.

#include <QObject>

class TVirtualStringTree;

class TColumnesFixes : public QObject {
    Q_OBJECT
public:
    explicit TColumnesFixes(TVirtualStringTree* arbre);
    // After the columns or rows changed (a rebuild, expand or collapse).
    void Actualitzar();
    TVirtualStringTree* Fixa() const { return fixa_; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void situar();
    TVirtualStringTree* arbre_;
    TVirtualStringTree* fixa_;
};
