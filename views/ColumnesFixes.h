#pragma once
// Keeps a view's fixed columns in place while the other columns scroll
// sideways: a second tree over the same model and selection shows only the
// fixed columns at the left edge, follows the main tree's vertical scrolling,
// its expanded rows and its column widths, and hands header clicks and
// double clicks to the main tree.

#include <QObject>
#include <QPointer>

class TVirtualStringTree;

class TColumnesFixes : public QObject {
    Q_OBJECT
public:
    explicit TColumnesFixes(TVirtualStringTree* arbre);
    ~TColumnesFixes() override;
    // After the columns or rows changed (a rebuild, expand or collapse).
    void Actualitzar();
    // Stops following the main tree's viewport; the owner calls it while
    // the tree is still whole, before the tree goes.
    void Desmuntar();
    TVirtualStringTree* Fixa() const { return fixa_; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void situar();
    TVirtualStringTree* arbre_;
    TVirtualStringTree* fixa_;
    // The main tree's viewport, whose resizes place the fixed tree. Kept
    // apart from the tree: while the tree is being destroyed its viewport
    // still gets events, and the tree is no longer a scroll area to ask.
    QPointer<QWidget> viewport_;
};
