#pragma once
// The helper every analysis view binds to its tree: column lookup by tag,
// remembered minimum widths, column autosize, one-pixel separator columns,
// per-column sort direction and the month bands of a day header; and the
// layouts the views share: the tree settings, the agent columns (summary and
// hours views) and the day columns with their two-level header (shifts and
// totals views).

#include "views/ModelVista.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <memory>

class TVirtualStringTree;
class QPainter;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TColumnesFixes;

// Fixed column tags shared with the roster grid.
namespace TagsVista {
inline constexpr int Numero = -1000;
inline constexpr int Agent = -1001;
inline constexpr int Carrec = -1002;
inline constexpr int Nom = -1003;
inline constexpr int Grup = -1004;
inline constexpr int Separador = 0;
}  // namespace TagsVista

// One month band of a day header.
class TMesVArbre {
public:
    TMesVArbre(int any, int mes) : mes(mes), any(any) {}
    int mes;
    int any;
    int ampladaText = 0;  // 0 until measured
    int marge = 8;
    QList<int> dies;
    QRect rect;
    bool TextNoHiCap() const { return rect.width() - marge < ampladaText; }
};

class TAuxVArbre {
public:
    explicit TAuxVArbre(TVirtualStringTree* arbre);
    ~TAuxVArbre();
    TAuxVArbre(const TAuxVArbre&) = delete;
    TAuxVArbre& operator=(const TAuxVArbre&) = delete;

    TVirtualStringTree* Arbre() const { return arbre_; }
    TModelVista* Model() const;

    void FixarAmpladaMinima(int ample, int tag);
    int AmpladaMinima(int tag) const { return minims_.value(tag, 0); }
    // Appends a separator column: minimum width 1, not resizable, tag 0.
    void AfegirColumnaSeparador(int ample, const QColor& color);
    // Adds a day's header rectangle to the band of its year and month.
    void RegistrarMes(const QRect& rect, int dia);
    // Width of the column with that tag: its widest cell text or the tag's
    // minimum width, whichever is larger, plus 4; at least `minim` when that
    // is above 0. Nothing when no column has the tag.
    void AjustarColumna(int tag, int minim = 0);
    // The column width AjustarColumna gives, without applying it.
    int AmpladaAjustada(int columna, int minim = 0) const;
    // 0 equal; an empty a after everything; a non-empty a before an empty b;
    // else by ordinal comparison.
    static int CompararText(const QString& a, const QString& b);
    void BuidarMesos();
    const QMap<QString, TMesVArbre*>& Mesos() const { return mesos_; }
    // Index of the first column with the tag, -1 when none.
    int ColumnaPerTag(int tag) const;
    // Tag of the column at an index; 0 outside the columns.
    int TagColumna(int index) const;
    // Sort direction: given (-1 stays -1, anything else but 0 is 1) or, with
    // 0, the column's last one inverted (1 the first time); the tree is then
    // sorted by the column. Answers the direction used, 0 when the column is
    // outside the columns.
    int CanviarOrdre(int columna, int direccio = 0);
    int Direccio(int columna) const { return direccions_.value(columna, 0); }

    bool plegat = false;  // collapsed mode (shifts view)

private:
    TVirtualStringTree* arbre_;
    QHash<int, int> minims_;
    QHash<int, int> direccions_;
    QMap<QString, TMesVArbre*> mesos_;
};

// The layouts the views share.
namespace DisposicioVistes {
// Tree settings at creation: agentColumns true for the summary and hours
// views (header 40), false for the shifts and totals views (header 63).
void AplicarArbre(TVirtualStringTree* arbre, bool columnesAgent);
// The "#", agent, name columns and a separator.
void AfegirColumnesAgent(TAuxVArbre& aux, bool ambNom);
// Re-applies the name column's visibility without a rebuild.
void VisibilitatNom(TAuxVArbre& aux, bool visible);
// Applies the model's columns (widths, visibility, resize modes) to the header.
void AplicarColumnes(TAuxVArbre& aux);
// Autosizes "#", agent and name.
void AjustarColumnesAgent(TAuxVArbre& aux);
// A first column and one per day; answers the month ends.
QList<int> AfegirColumnesDies(TAuxVArbre& aux, const QString& primera, const QList<int>& dies,
                              const std::function<int(int)>& indexDia);
// The day columns fitted: each its widest text + 4, at least 40.
void AjustarColumnesDies(TAuxVArbre& aux);
// The tree of a view, its model, helper and fixed columns, made the one way
// every view makes them and added to the view's layout (the tree takes the
// room left).
struct TPecesArbreVista {
    TVirtualStringTree* arbre = nullptr;
    TModelVista* model = nullptr;
    std::unique_ptr<TAuxVArbre> aux;
    TColumnesFixes* fixes = nullptr;
};
TPecesArbreVista CrearArbreVista(QWidget* vista, TCellesVista* celles, QVBoxLayout* vbox, bool columnesAgent);
// Takes the models off the trees, so nothing reads the view's nodes while
// its members go, and the fixed columns off the main tree's viewport while
// the tree is still whole.
void DesmuntarArbreVista(TColumnesFixes* fixes, TVirtualStringTree* arbre, TModelVista* model);
// Header painting of the agent-column views (one section).
void PintarCapcaleraAgents(TAuxVArbre& aux, QPainter* p, const QRect& r, int columna);
// Header painting of the day views (one section).
void PintarCapcaleraDies(TAuxVArbre& aux, const QList<int>& finsMes, QPainter* p, const QRect& r, int columna);
// After the sections: the month captions where they fit; true when a band
// is too narrow for its caption.
bool PintarMesos(TAuxVArbre& aux, QPainter* p);
// Installs the header hooks of the day views on the helper's tree.
void EnllacarCapcaleraDies(TAuxVArbre& aux, const QList<int>* finsMes, const bool* destruint);
// Installs the header hook of the agent-column views.
void EnllacarCapcaleraAgents(TAuxVArbre& aux, const bool* destruint);
// The panel with the buttons that expand (+) and collapse (-) every row.
QWidget* PanelPlegar(QWidget* pare, QPushButton** desplegar, QPushButton** plegar);
// The text of a day figure: count, "h:mm" minutes, or "c + h:mm".
QString TextXifra(int compte, int minuts);
// "%d:%.2d" of minutes.
QString TextMinuts(int minuts);
}  // namespace DisposicioVistes
