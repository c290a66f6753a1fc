// The shared layer of the views without a database: text comparison, column
// tags, the sort direction sequence, the fixed columns, and the hours-per-day
// settings.
#include "common/RegistreErrors.h"
#include "controls/Arbres.h"
#include "roster/FormatData.h"
#include "views/AuxVArbre.h"
#include "views/ColumnesFixes.h"
#include "views/QuaOpcHorDia.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The table fixes three rules: an empty text sorts after any other text, case counts ("a" comes
// after "B", as in code order), and digits compare as characters, so "A10" comes before "A9".
TEST(AuxVArbre, CompararText) {
    struct Cas {
        const char* a;
        const char* b;
        int esperat;
    } casos[] = {{"", "", 0},     {"A", "A", 0},  {"", "A", 1},   {"A", "", -1},
                 {"A", "B", -1}, {"B", "A", 1},  {"a", "B", 1},  {"A10", "A9", -1}};
    for (const Cas& c : casos)
        EXPECT_EQ(TAuxVArbre::CompararText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.esperat) << c.a << "|" << c.b;
}

class NodeCodi : public TNodeVista {
public:
    explicit NodeCodi(QString c) : codi(std::move(c)) {}
    QString codi;
};

class CodisArbre : public TCellesVista {
public:
    // The cast is unchecked, so a tree shown through these cells may hold only NodeCodi nodes.
    // Column 1 alone has text; the others read as empty.
    QString Text(const TNodeVista* n, int c) const override {
        return c == 1 ? static_cast<const NodeCodi*>(n)->codi : QString();
    }
    QColor Fons(const TNodeVista*, int) const override { return Qt::white; }
    // Column 0 ties for all rows. Column 2 ties as well, because its texts are all empty and two
    // empty texts compare as 0.
    int Comparar(const TNodeVista* a, const TNodeVista* b, int c) const override {
        return c == 0 ? 0 : TAuxVArbre::CompararText(Text(a, c), Text(b, c));
    }
};

TEST(AuxVArbre, TagsAndSortDirections) {
    TVirtualStringTree arbre;
    CodisArbre celles;
    TModelVista model(&celles);
    arbre.setModel(&model);
    TArbreVista nodes;
    for (const char* c : {"B", "", "A", "C"}) nodes.Arrel()->Afegir(std::make_unique<NodeCodi>(QString::fromUtf8(c)));
    TAuxVArbre aux(&arbre);
    // The columns get their positions from the order of the calls: Numero is 0, Agent is 1 and Nom
    // is 2. The same local is reused, so the tag must be set before each call.
    model.Reconstruir([&] {
        TColumnaVista c;
        c.tag = TagsVista::Numero;
        model.AfegirColumna(c);
        c.tag = TagsVista::Agent;
        model.AfegirColumna(c);
        c.tag = TagsVista::Nom;
        model.AfegirColumna(c);
        model.PosarArbre(&nodes);
    });
    // Column numbers just outside both ends, -1 and 3 with three columns, answer tag 0 instead of
    // failing. An unknown tag answers column -1.
    EXPECT_EQ(aux.TagColumna(-1), 0);
    EXPECT_EQ(aux.TagColumna(3), 0);
    EXPECT_EQ(aux.TagColumna(1), TagsVista::Agent);
    EXPECT_EQ(aux.ColumnaPerTag(TagsVista::Nom), 2);
    EXPECT_EQ(aux.ColumnaPerTag(1234), -1);
    // Reads the rows through the model, so it gives the order that a view would show. The node
    // without text leaves an empty item, seen as a comma at one end of the result.
    const auto ordre = [&] {
        QStringList r;
        for (int i = 0; i < model.rowCount(); ++i) r << model.index(i, 1).data().toString();
        return r.join(',');
    };
    // Three clicks alternate; another column starts ascending on its own.
    EXPECT_EQ(aux.CanviarOrdre(1), 1);
    EXPECT_EQ(ordre(), "A,B,C,");
    EXPECT_EQ(aux.CanviarOrdre(1), -1);
    // Descending is the exact reverse of ascending, so the empty text, last in "A,B,C,", now comes
    // first.
    EXPECT_EQ(ordre(), ",C,B,A");
    EXPECT_EQ(aux.CanviarOrdre(1), 1);
    EXPECT_EQ(ordre(), "A,B,C,");
    EXPECT_EQ(aux.CanviarOrdre(2), 1);
    // A direction passed as second argument replaces the alternation. The 7 comes back as 1, so
    // the result stays within -1, 0 and 1, where 0 means that the column does not exist.
    EXPECT_EQ(aux.CanviarOrdre(2, -1), -1);
    EXPECT_EQ(aux.CanviarOrdre(2, 7), 1);
    EXPECT_EQ(aux.CanviarOrdre(3), 0);
    EXPECT_EQ(aux.CanviarOrdre(-1), 0);
}

// A tree whose first column stays at the left edge: the fixed tree follows
// the main tree's size, and the main tree destroyed on its own (no view
// tearing it down first) takes the fixed columns with it without anything
// reaching into the tree while it goes.
TEST(ColumnesFixes, FollowTheTreeAndGoWithItCleanly) {
    CodisArbre celles;
    TModelVista model(&celles);
    TArbreVista nodes;
    for (const char* c : {"A", "B", "C"}) nodes.Arrel()->Afegir(std::make_unique<NodeCodi>(QString::fromUtf8(c)));
    // Declared after the model and the nodes, so that if an assertion returns early the window and
    // its child tree are destroyed before the data they show.
    QWidget finestra;
    finestra.resize(400, 300);
    // QPointer only observes: the window owns the tree as its child, and the pointer turns null
    // when the tree is destroyed, which the end of the test relies on.
    QPointer<TVirtualStringTree> arbre = new TVirtualStringTree(&finestra);
    arbre->setGeometry(0, 0, 400, 200);
    arbre->setModel(&model);
    QPointer<TColumnesFixes> fixes = new TColumnesFixes(arbre);
    model.Reconstruir([&] {
        TColumnaVista c;
        c.fixa = true;
        c.ample = 60;
        model.AfegirColumna(c);
        c.fixa = false;
        // With the fixed one there are 21 columns of 60 pixels, 1260 in all, far wider than the
        // 400 of the tree, so the main tree has something to scroll sideways.
        for (int i = 0; i < 20; ++i) model.AfegirColumna(c);
        model.PosarArbre(&nodes);
    });
    for (int i = 0; i < model.NombreColumnes(); ++i) arbre->header()->resizeSection(i, 60);
    fixes->Actualitzar();
    finestra.show();
    QApplication::processEvents();
    QPointer<TVirtualStringTree> fixa = fixes->Fixa();
    ASSERT_TRUE(fixa->isVisible());
    EXPECT_EQ(fixa->width(), 60);
    // Computed anew at each call, because the viewport changes with the tree. The viewport leaves
    // out the frame and any scroll bar, so the fixed tree must end where the visible rows end.
    const auto alcadaEsperada = [&] { return arbre->viewport()->height() + arbre->header()->height(); };
    EXPECT_EQ(fixa->height(), alcadaEsperada());
    // Taller: the fixed tree with it.
    arbre->setGeometry(0, 0, 400, 280);
    QApplication::processEvents();
    EXPECT_EQ(fixa->height(), alcadaEsperada());
    // The pointer over the rows, as a user's who just looked at them.
    QTest::mouseMove(arbre->viewport(), arbre->viewport()->rect().center());
    QApplication::processEvents();

    delete arbre.data();
    EXPECT_TRUE(arbre.isNull());
    // No events are processed after the delete, so the fixed columns and their tree must go within
    // the destructor itself; a deletion left for the event loop would fail here.
    EXPECT_TRUE(fixes.isNull());
    EXPECT_TRUE(fixa.isNull());
}

// A figure is days plus minutes, and a part that is zero is dropped unless both are. Minutes are
// never turned into days: 1440 gives "24:00" and 6720 / 60 gives "112:00".
TEST(DisposicioVistes, DayFigures) {
    using DisposicioVistes::TextXifra;
    EXPECT_EQ(TextXifra(3, 0), "3");
    EXPECT_EQ(TextXifra(0, 0), "0");
    EXPECT_EQ(TextXifra(0, 90), "1:30");
    EXPECT_EQ(TextXifra(2, 1440), "2 + 24:00");
    EXPECT_EQ(DisposicioVistes::TextMinuts(6720), "112:00");
}

class HoresDia : public testing::Test {
protected:
    // The present is fixed at 0.4 of the day, 09:36, so the defaults that depend on today are the
    // same on every run. TearDown sets it back to 0 so that it does not reach other tests.
    void SetUp() override { EstablirAra(avui + 0.4); }
    void TearDown() override { EstablirAra(0); }
    const int avui = int(DataHora(QDate(2026, 3, 15)));
    // Times are fractions of a day: h(6, 30) is 390 / 1440, about 0.2708.
    static TDateTime h(int hores, int minuts = 0) { return (hores * 60 + minuts) / 1440.0; }
};

TEST_F(HoresDia, DefaultsAndStoredForm) {
    TQuaOpcHorDia o;
    EXPECT_EQ(o.Dia(), avui);
    EXPECT_DOUBLE_EQ(o.HoraInici(), 0);
    EXPECT_DOUBLE_EQ(o.HoraFinal(), 1);
    // HORFIN=0000 stands for the midnight that ends the day, which is why HoraFinal is 1 and not
    // 0.
    EXPECT_EQ(o.ComALlista(), QStringList({"DATHOR=15/03/2026", "HORINI=0000", "HORFIN=0000", "INT1=60", "INT2=0"}));
    const QStringList desat = {"DATHOR=02/03/2026", "HORINI=2200", "HORFIN=0600", "INT1=120", "INT2=30"};
    TQuaOpcHorDia l(&desat);
    EXPECT_EQ(l.Dia(), avui - 13);
    // An end earlier than the start belongs to the next day: 06:00 after 22:00 is the stored day
    // plus 1.25.
    EXPECT_NEAR(l.Final(), avui - 13 + 1.25, 1e-9);
    EXPECT_EQ(l.ComALlista(), desat);
}

// A bad value is reported and replaced without touching the others. Most go back to the default,
// even 99999, which is not cut to a maximum; INT2 above INT1 is lowered to INT1, so 45 with 30
// gives 30.
TEST_F(HoresDia, StoredValuesThatCannotBeUsed) {
    struct Cas {
        QStringList opcions;
        TDateTime inici, fi;
        int int1, int2;
        const char* informe;  // the key reported, "" for none
    } casos[] = {
        {{"HORINI=2460"}, 0, 1, 60, 0, "HORINI=2460"},
        {{"HORINI=2500"}, 0, 1, 60, 0, "HORINI=2500"},
        {{"HORFIN=xx"}, 0, 1, 60, 0, "HORFIN=xx"},
        {{"INT1=0"}, 0, 1, 60, 0, "INT1=0"},
        {{"INT1=-5"}, 0, 1, 60, 0, "INT1=-5"},
        {{"INT1=99999"}, 0, 1, 60, 0, "INT1=99999"},
        {{"INT1=abc"}, 0, 1, 60, 0, "INT1=abc"},
        {{"INT1=30", "INT2=45"}, 0, 1, 30, 30, "INT2=45"},
        {{"INT2=-10"}, 0, 1, 60, 0, "INT2=-10"},
        {{"DATHOR=31/02/2026"}, 0, 1, 60, 0, "DATHOR=31/02/2026"},
        {{"HORINI=0630", "INT1=15"}, h(6, 30), 1, 15, 0, ""},
    };
    for (const Cas& c : casos) {
        // Must exist before the settings object, because the constructor is what reads the options
        // and reports them. A new one per case keeps the reports apart.
        TCapturaErrorsFil captura;
        TQuaOpcHorDia o(&c.opcions);
        EXPECT_EQ(o.Dia(), avui) << c.opcions.join('#').toStdString();
        EXPECT_NEAR(o.HoraInici(), c.inici, 1e-9) << c.opcions.join('#').toStdString();
        EXPECT_NEAR(o.HoraFinal(), c.fi, 1e-9) << c.opcions.join('#').toStdString();
        EXPECT_EQ(o.Interval1(), c.int1) << c.opcions.join('#').toStdString();
        EXPECT_EQ(o.Interval2(), c.int2) << c.opcions.join('#').toStdString();
        const QString informe = captura.treure();
        if (*c.informe) EXPECT_TRUE(informe.contains(QString::fromUtf8(c.informe))) << informe.toStdString();
        else EXPECT_TRUE(informe.isEmpty()) << informe.toStdString();
    }
}

TEST_F(HoresDia, SettersMoveTheCounterOnlyOnARealChange) {
    TQuaOpcHorDia o;
    quint64 r = o.Revisio();
    // Takes the new revision as the next reference, so each call answers only for what happened
    // since the previous call.
    const auto canviat = [&] {
        const bool c = o.Revisio() != r;
        r = o.Revisio();
        return c;
    };
    // Only the whole day counts: 0.7 of the same day is no change. Likewise an end of 0 below is
    // the midnight already set as 1.
    o.FixarData(avui + 0.7);
    EXPECT_FALSE(canviat());
    o.FixarHora("F", 0);
    EXPECT_FALSE(canviat());
    EXPECT_DOUBLE_EQ(o.HoraFinal(), 1);
    o.FixarHora("I", h(22));
    EXPECT_TRUE(canviat());
    o.FixarHora("F", h(6));
    EXPECT_TRUE(canviat());
    EXPECT_NEAR(o.Final(), avui + 1.25, 1e-9);
    // An end equal to the start: 24 hours.
    o.FixarHora("F", h(22));
    EXPECT_NEAR(o.Final() - o.Inici(), 1, 1e-9);
    // Called only to consume the change made by the last setter; otherwise the check after "X"
    // would see it.
    canviat();
    o.FixarHora("X", h(3));
    EXPECT_FALSE(canviat());
    o.FixarInterval(30, 2);
    EXPECT_TRUE(canviat());
    // Lowering the first interval to 20 pulls the second, then 30, down with it. A 0 set here is
    // raised to 5, whereas a stored INT1=0 goes back to 60.
    o.FixarInterval(20, 1);
    EXPECT_EQ(o.Interval2(), 20);
    o.FixarInterval(0, 1);
    EXPECT_EQ(o.Interval1(), 5);
    o.FixarInterval(99, 3);
    EXPECT_EQ(o.Interval1(), 5);
}

TEST_F(HoresDia, MovingTheWindowAcrossMidnight) {
    TQuaOpcHorDia o;
    o.FixarHora("F", h(6));
    // The window 00:00 to 06:00 moved back an hour starts at 23:00 of the day before. HoraFinal
    // counts from the start's day, so 05:00 becomes 1 + 5/24.
    o.Desplacar(-60);
    EXPECT_EQ(o.Dia(), avui - 1);
    EXPECT_NEAR(o.HoraInici(), h(23), 1e-9);
    EXPECT_NEAR(o.HoraFinal(), 1 + h(5), 1e-9);
    o.Desplacar(60);
    EXPECT_EQ(o.Dia(), avui);
    EXPECT_NEAR(o.HoraInici(), 0, 1e-9);
    EXPECT_NEAR(o.HoraFinal(), h(6), 1e-9);
}

}  // namespace
