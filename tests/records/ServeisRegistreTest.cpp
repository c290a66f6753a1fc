// Record services of the record pages on a real database: closing and
// reopening a record, and the main note written through the record service.

#include "records/NotesRegistre.h"
#include "records/TancamentRegistre.h"

#include "../controls/BaseControls.h"
#include "common/Consulta.h"
#include "controls/Dates.h"
#include "controls/Edicions.h"
#include "controls/Recursos.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "records/Reg.h"

#include <QAbstractButton>
#include "data/DetReg.h"
#include "data/MemoriaMetadades.h"
#include "data/NumeracioRegistres.h"
#include "data/RegistreReg.h"
#include "data/Transaccio.h"
#include "data/VinclesRelacio.h"

#include <gtest/gtest.h>

namespace {

// Checks the closing flag and the notes of records against a real database, first through the
// service functions and finally through a page. SetUp puts the record service and the record cache
// on the shared connection, makes the session number 5 and looks up a person to work on. The
// closing flag goes from the cache through AlternarTancament to DesarTancament, which writes only
// when the cached value differs and then updates the cache. A note is a record of its own, with
// its text in detnot and, for a main note, a link of type 1008 to its owner.
class ServeisRegistre : public ProvaControls {
protected:
    void SetUp() override {
        ProvaControls::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TObjectesDetReg o;
        // The structure only borrows these objects; marc_ keeps them, so they must outlive the
        // record service built from it.
        o.META = marc_.taulaMeta.get();
        o.TAU = &marc_.memoria->taules;
        o.TAUMOD = &marc_.memoria->taulesModuls;
        o.MOD = marc_.estructModuls.get();
        marc_.detReg = std::make_unique<TDetReg>(5, marc_.connexio.get(), o);
        marc_.llistaReg = std::make_unique<TLlistaReg>(marc_.connexio.get());
        marc_.numeroSessio = 5;
        persona_ = files("SELECT HumId FROM dethum WHERE HumDNI='38007919M'").value(0).toInt();
        // A query without rows reads as 0 here, so a database lacking this person stops the test
        // before record 0 is used.
        ASSERT_GT(persona_, 0);
    }
    // No row, or a value that is not a number, also reads as 0; an expected 0 therefore doesn't
    // prove that the row exists.
    int comptar(const QString& sql) const { return files(sql).value(0).toInt(); }
    // The note is the origin of the link and the record its destination. Several notes would be
    // joined by commas, so an equal text also shows that there is just one.
    QString notes(int registre) const {
        return files(QStringLiteral("SELECT n.NotNot FROM xno x JOIN detnot n ON n.NotId=x.XnoOri "
                                    "WHERE x.XnoXfi=1008 AND x.XnoDst=%1").arg(registre)).join(',');
    }
    int persona_ = 0;
};

TEST_P(ServeisRegistre, ClosingIconFollowsModuleLetterAndMode) {
    struct Cas {
        const char* lletra;
        int mode, flag;
        bool visible, tancat;
        int pista;
    };
    // Visible needs both the letter A or L and mode 0. Closed depends on the flag alone and means
    // exactly 1, so the last case, flag 7, counts as open and comes back as 0.
    const Cas casos[] = {{"A", 0, 1, true, true, 71906}, {"L", 0, 0, true, false, 71907},
                         {"A", 1, 1, false, true, 71906}, {"A", 2, 0, false, false, 71907},
                         {"N", 0, 1, false, true, 71906}, {"A", 0, 7, true, false, 71907}};
    for (const Cas& c : casos) {
        const TIconaTancament i = IconaTancament(c.lletra, c.mode, c.flag);
        EXPECT_EQ(i.visible, c.visible) << c.lletra << c.mode;
        EXPECT_EQ(i.tancat, c.tancat) << c.lletra << c.flag;
        EXPECT_EQ(i.pista, c.pista);
        EXPECT_EQ(i.flag, c.tancat ? 1 : 0);
    }
    EXPECT_EQ(AlternarTancament(1), 0);
    EXPECT_EQ(AlternarTancament(0), 1);
    // Anything other than 1 counts as open, so toggling 3 closes the record.
    EXPECT_EQ(AlternarTancament(3), 1);
}

// The lock service names nobody (0): every workstation may toggle, and the
// next load sees the value written.
TEST_P(ServeisRegistre, WorkstationFiveTogglesAndTheReloadShowsIt) {
    TLlistaReg& cache = *marc_.llistaReg;
    ASSERT_TRUE(cache.Registre(persona_));
    // The record is cached with flag 0, so asking for 0 writes nothing; record 0 is refused in the
    // same way.
    EXPECT_EQ(DesarTancament(persona_, 0, &cache), EscripturaTancament::Cap);
    EXPECT_EQ(DesarTancament(0, 1, &cache), EscripturaTancament::Cap);

    const int titular = UsuariBloqueigRegistre(persona_, 3002, true);
    ASSERT_TRUE(PotCanviarTancament(titular, marc_.numeroSessio));
    // Session 5 may not toggle a record held by 3, but may toggle one it holds itself.
    EXPECT_FALSE(PotCanviarTancament(3, 5));
    EXPECT_TRUE(PotCanviarTancament(5, 5));
    const int flag = AlternarTancament(cache.ValorCamp(persona_, "RegTan"));
    EXPECT_EQ(DesarTancament(persona_, flag, &cache), EscripturaTancament::Escrit);
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(persona_)), 1);
    EXPECT_EQ(cache.Registre(persona_)->RegTan, 1);
    // The cache now agrees: no second write.
    ferUpdate("reg", "RegTan=0", QStringLiteral("RegId=%1").arg(persona_), marc_.connexio.get());
    // The row was set back to 0 behind the cache, which still holds 1. The call compares with the
    // cache, so it skips the write and the row stays at 0.
    EXPECT_EQ(DesarTancament(persona_, 1, &cache), EscripturaTancament::Cap);
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(persona_)), 0);
}

TEST_P(ServeisRegistre, MainNoteNewChangedEmptied) {
    TDetReg& s = *marc_.detReg;
    const int tipus = TipusNotaPrincipal();
    ASSERT_GT(tipus, 0);
    // An empty note without a main note writes nothing.
    const int notesAbans = comptar("SELECT COUNT(*) FROM detnot");
    // Text made only of spaces counts as empty. The result 0 means no note, which differs from the
    // -1 given when there is no record to hang it on.
    EXPECT_EQ(DesarNotaPrincipal(s, persona_, 0, "  "), 0);
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM detnot"), notesAbans);
    // No note can hang from record 0.
    EXPECT_EQ(DesarNotaPrincipal(s, 0, 0, "res"), -1);
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM xno WHERE XnoXfi=1008 AND XnoDst<=0"), 0);

    // A note id of 0 asks for a new note, and the new id comes back. The line break and the quotes
    // in the text check that it reaches the database unaltered.
    const int nota = DesarNotaPrincipal(s, persona_, 0, "Primera línia\nsegona, amb 'cometes'");
    ASSERT_GT(nota, 0);
    EXPECT_EQ(notes(persona_), "Primera línia\nsegona, amb 'cometes'");
    EXPECT_EQ(comptar(QStringLiteral("SELECT NotTip FROM detnot WHERE NotId=%1").arg(nota)), tipus);
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegStr FROM reg WHERE RegId=%1").arg(nota)), 1002);

    // Read back: state "A" by the loaded link origins, other states by the links.
    EXPECT_EQ(LlegirNotaPrincipal(persona_, "A", {}).id, 0);
    // In state A the origins passed in decide: the empty list above found nothing although the
    // note was stored, and here 0 and -4 are passed over. State B needs no list.
    EXPECT_EQ(LlegirNotaPrincipal(persona_, "A", {nota, 0, -4}).text, "Primera línia\nsegona, amb 'cometes'");
    EXPECT_EQ(LlegirNotaPrincipal(persona_, "B", {}).id, nota);

    // A change keeps the id and rewrites the text, so the table still has just one row more than
    // at the start.
    EXPECT_EQ(DesarNotaPrincipal(s, persona_, nota, "Canviada"), nota);
    EXPECT_EQ(notes(persona_), "Canviada");
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM detnot"), notesAbans + 1);

    // Emptying an existing note deletes it completely: the text, its record and the link to the
    // owner.
    EXPECT_EQ(DesarNotaPrincipal(s, persona_, nota, ""), 0);
    EXPECT_EQ(notes(persona_), "");
    EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM reg WHERE RegId=%1").arg(nota)), 0);
    EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1").arg(nota)), 0);
}

// Inside a save that fails, the note goes with the rest.
TEST_P(ServeisRegistre, NoteRollsBackWithTheSave) {
    const int notesAbans = comptar("SELECT COUNT(*) FROM detnot");
    const TResultatCanvi ok = ferTransaccio(marc_.connexio.get(), true, [&] {
        const int nota = DesarNotaPrincipal(*marc_.detReg, persona_, 0, "perduda");
        EXPECT_GT(nota, 0);
        // Returning false makes ferTransaccio undo the work. The check just before shows that the
        // note had really been created, so the unchanged count is due to the rollback.
        return false;
    });
    EXPECT_EQ(ok, TResultatCanvi::NoDesat);
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM detnot"), notesAbans);
    EXPECT_EQ(notes(persona_), "");
}

TEST_P(ServeisRegistre, NoteOfAMemoIsAMainTypeNoteWithoutLink) {
    // Blank text creates nothing and gives 0, the same rule as for the main note.
    EXPECT_EQ(CrearNota(*marc_.detReg, "   "), 0);
    const int nota = CrearNota(*marc_.detReg, "memo");
    ASSERT_GT(nota, 0);
    EXPECT_EQ(comptar(QStringLiteral("SELECT NotTip FROM detnot WHERE NotId=%1").arg(nota)), TipusNotaPrincipal());
    EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM xno WHERE XnoOri=%1").arg(nota)), 0);
}

// Changed memos become notes linked through their descriptor; an emptied memo
// clears it; unchanged ones and memos without a descriptor are left alone.
TEST_P(ServeisRegistre, KindThirteenMemosBecomeNoteEntries) {
    DefRelacio nova, buidada, igual;
    nova.XfiId = buidada.XfiId = igual.XfiId = 1008;
    // These two descriptors start with one link each, so the test can tell a cleared list from one
    // left alone.
    buidada.Vincles.push_back(std::make_unique<DefVincle>());
    igual.Vincles.push_back(std::make_unique<DefVincle>());
    const int notesAbans = comptar("SELECT COUNT(*) FROM detnot");
    // Each entry is a text, its descriptor and whether it changed. The outer spaces of the first
    // are trimmed on saving, and the last is marked as changed but has no descriptor to hold a
    // link.
    const QList<TMemoNota> memos{{" nota nova ", &nova, true},
                                 {"  ", &buidada, true},
                                 {"igual", &igual, false},
                                 {"sense descriptor", nullptr, true}};
    ASSERT_TRUE(DesarMemosNota(*marc_.detReg, persona_, memos, 46000.5));
    ASSERT_EQ(nova.Vincles.size(), 1u);
    EXPECT_TRUE(nova.Canviat);
    const DefVincle& v = *nova.Vincles[0];
    // In the new link Propi is the owning record and Altre the id of the note just created, which
    // the query below uses to read its text.
    EXPECT_EQ(v.Propi, persona_);
    EXPECT_EQ(v.XnoXfi, 1008);
    EXPECT_EQ(v.EstatEdicio, 1);
    EXPECT_EQ(files(QStringLiteral("SELECT NotNot FROM detnot WHERE NotId=%1").arg(v.Altre)), QStringList{"nota nova"});
    EXPECT_TRUE(buidada.Vincles.empty());
    EXPECT_TRUE(buidada.Canviat);
    EXPECT_EQ(igual.Vincles.size(), 1u);
    EXPECT_FALSE(igual.Canviat);
    // One row more for four memos: the emptied, the unchanged and the one without a descriptor
    // created no note.
    EXPECT_EQ(comptar("SELECT COUNT(*) FROM detnot"), notesAbans + 1);
}

// The page's closing icon: shown in view mode for an "A" module, a click on
// workstation 5 closes the record, the cached row follows, a second click
// reopens it.
class PaginaComptadora : public TReg {
public:
    using TReg::TReg;
    // Logs the component index instead of running the page's own reaction, so the test sees which
    // picker was erased and how many times.
    void DataEsborrada(int index) override { esborrades << index; }
    QList<int> esborrades;
};

TEST_P(ServeisRegistre, PageClosingIconAndClick) {
    PaginaComptadora pagina;
    auto* icona = new TImage(&pagina);
    // The page is given no pointer to the image; being its child under this name is all that
    // connects the two.
    icona->setObjectName("ImgTan");
    pagina.IconaTancat = CarregarBitmapRecurs("TANCAT-16");
    pagina.IconaObert = CarregarBitmapRecurs("OBERT-16");
    pagina.Element = std::make_unique<TDefElement>();
    pagina.Element->RegId = persona_;
    pagina.Element->Modul = 3002;
    pagina.Element->ModEst = QLatin1Char('A');
    ASSERT_TRUE(marc_.llistaReg->Registre(persona_));
    pagina.ActualitzarTancament();
    // The page itself is never shown, so isVisible would be false in either case; isHidden tells
    // what was asked of the icon alone.
    EXPECT_FALSE(icona->isHidden());
    EXPECT_EQ(icona->toolTip(), TextLiteral(71907));
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(persona_)), 0);

    pagina.ImgTanClick();
    EXPECT_EQ(pagina.Element->Tancat, 1);
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(persona_)), 1);
    EXPECT_EQ(marc_.llistaReg->Registre(persona_)->RegTan, 1);
    EXPECT_EQ(icona->toolTip(), TextLiteral(71906));
    // Equal cache keys mean that the icon shows the very pixmap set as IconaTancat, a stricter
    // check than comparing sizes.
    EXPECT_EQ(icona->imatge().cacheKey(), pagina.IconaTancat.cacheKey());
    pagina.ImgTanClick();
    EXPECT_EQ(comptar(QStringLiteral("SELECT RegTan FROM reg WHERE RegId=%1").arg(persona_)), 0);

    // Change mode hides it; a module of another letter never shows it.
    pagina.Element->Mode = 2;
    pagina.ActualitzarTancament();
    EXPECT_TRUE(icona->isHidden());
    pagina.Element->Mode = 0;
    pagina.Element->ModEst = QLatin1Char('N');
    // Shown by hand because the step before left it hidden; only so can the check below prove that
    // the letter N hides it.
    icona->show();
    pagina.ActualitzarTancament();
    EXPECT_TRUE(icona->isHidden());

    // The page's pickers get their erase panels; the "X" reaches DataEsborrada.
    auto* data = new TDateTimePicker(TDateTimePicker::Tipus::Data, &pagina);
    // The picker was never put in Components by the test, yet it has a valid index after this
    // call, which also gives it its erase button.
    pagina.PrepararServeisPagina();
    ASSERT_TRUE(pagina.ControlCompanyData(data));
    const int index = pagina.IndexComponent(data);
    ASSERT_GE(index, 0);
    data->setFormat("");
    static_cast<QAbstractButton*>(pagina.ControlCompanyData(data))->click();
    EXPECT_TRUE(data->enBlanc());
    // The click blanks the picker and reports it once, under its component index.
    EXPECT_EQ(pagina.esborrades, QList<int>{index});
    pagina.SetDataHoraNomesLectura(data, true, false);
    EXPECT_FALSE(pagina.ControlCompanyData(data)->isEnabled());
}

MORV_PROVA_CONTROLS(ServeisRegistre);

}  // namespace
