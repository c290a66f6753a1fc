// The field model of a record page over the fixture's page classes: index by
// control name, date/time pairs, the user's extra fields, the mandatory
// check and the duplicate-name check.
#include "FitxaProva.h"

#include "common/DataHora.h"
#include "data/Cmp.h"
#include "data/DefElement.h"
#include "data/Literals.h"
#include "data/RegistreReg.h"
#include "records/RegExt.h"

#include <QDate>
#include <QTime>

namespace {

class RegExtProva : public ProvaFitxa {
protected:
    QStringList noms(const TRegExt& ext) const {
        QStringList r;
        for (const TCBas* d : ext.Camps()) r << d->CmpCtr;
        return r;
    }
};
// The cases whose statements differ by database run on both.
class RegExtBdProva : public RegExtProva {};

TEST_P(RegExtProva, IndexesTheClassDefinitionsByControlNameWithoutCase) {
    TRegExt ext(QStringLiteral("TRegProva01"));
    // CmpOpt 3 (EditFora) is not part of the model; page order by CmpOrd.
    EXPECT_EQ(ext.count(), 24);
    EXPECT_EQ(ext.IndexCamp(QStringLiteral("EditFora")), -1);
    EXPECT_EQ(noms(ext).mid(0, 3), (QStringList{"EditNom", "EditCodi", "EditImport"}));
    EXPECT_EQ(ext.IndexCamp(QStringLiteral("combollista")), 4);
    EXPECT_EQ(ext.Camp(QStringLiteral("COMBOLLISTA"))->CmpId, 990005);
    EXPECT_EQ(ext.IndexCamp(QString()), -1);
    EXPECT_EQ(ext.Camp(QStringLiteral("NoExisteix")), nullptr);
    EXPECT_EQ(ext.IndexCampPerId(990019), ext.IndexCamp(QStringLiteral("DataFi")));
    EXPECT_EQ(ext.CampPerId(-5), nullptr);
    EXPECT_EQ(ext.IndexCampPerColumna(QStringLiteral("d")), ext.IndexCamp(QStringLiteral("DataFi")));
    EXPECT_EQ(ext.IndexDefinicio(ext.Camp(QStringLiteral("MemoNotes"))), ext.IndexCamp(QStringLiteral("MemoNotes")));
    EXPECT_EQ(ext.IdsCamps().value(0), 990001);

    // Values: SetValor only changes an entry that exists; ValorPerMarca finds text and list fields by flag.
    const int codi = ext.IndexCamp(QStringLiteral("EditCodi"));
    ext.SetValor(QStringLiteral("EditCodi"), QStringLiteral("x"));
    EXPECT_FALSE(ext.TeValor(codi));
    ext.PosarValor(codi, QStringLiteral("A1"));
    ext.SetValor(QStringLiteral("editcodi"), QStringLiteral("B2"));
    EXPECT_EQ(ext.Valor(codi), "B2");
    ext.PosarValor(ext.IndexCamp(QStringLiteral("EditQuantitat")), QStringLiteral("7"));
    ext.PosarValor(ext.IndexCamp(QStringLiteral("CBActiu")), QStringLiteral("1"));  // kind 3: not looked at
    EXPECT_EQ(ext.ValorPerMarca(QStringLiteral("IZ")), "7");
    EXPECT_EQ(ext.ValorPerMarca(QStringLiteral("G")), "");

    // A definition the page makes itself is owned by the model and found by name.
    auto propi = std::make_unique<TCBas>();
    propi->CmpCtr = QStringLiteral("MemoAnot");
    propi->CmpAct = 13;
    const int i = ext.AfegirCampPropi(std::move(propi));
    EXPECT_EQ(i, 24);
    EXPECT_EQ(ext.IndexCamp(QStringLiteral("memoanot")), 24);
}

// A date picker and a time picker on one column form one pair, bound in either order.
TEST_P(RegExtProva, PairsDateAndTimeOfOneColumnInEitherOrder) {
    for (const bool dataPrimer : {true, false}) {
        SCOPED_TRACE(dataPrimer ? "date first" : "time first");
        TRegExt ext(QStringLiteral("TRegProva01"));
        const int data = ext.IndexCamp(QStringLiteral("DataAlta")), hora = ext.IndexCamp(QStringLiteral("HoraAlta"));
        const int fi = ext.IndexCamp(QStringLiteral("DataFi"));
        ext.AfegirDataHora(dataPrimer ? data : hora);
        ext.AfegirDataHora(fi);
        ext.AfegirDataHora(dataPrimer ? hora : data);
        ASSERT_EQ(ext.ParellsDataHora(), 2);
        EXPECT_EQ(ext.IndexDataParell(0), data);
        EXPECT_EQ(ext.IndexHoraParell(0), hora);
        EXPECT_EQ(ext.IndexDataParell(1), fi);
        EXPECT_EQ(ext.IndexHoraParell(1), -1);

        ext.PosarDataHora(0, QStringLiteral("20260102093000"), 3);
        double v = -1;
        const double dia = DataHora(QDate(2026, 1, 2));
        ASSERT_TRUE(ext.LlegirDataHora(ext.Definicio(data), v, false));
        EXPECT_DOUBLE_EQ(v, dia);
        ASSERT_TRUE(ext.LlegirDataHora(ext.Definicio(hora), v, false));
        EXPECT_NEAR(v, 9.5 / 24, 1e-9);
        ASSERT_TRUE(ext.LlegirDataHora(ext.Definicio(hora), v, true));
        EXPECT_NEAR(v, dia + 9.5 / 24, 1e-9);
        EXPECT_EQ(ext.FormatDataHora(QStringLiteral("HoraAlta")), 3);
        EXPECT_EQ(ext.FormatDataHora(QStringLiteral("EditCodi")), -1);
        EXPECT_EQ(ext.IndexDataHora(QStringLiteral("horaalta")), 0);
        EXPECT_EQ(ext.IndexDataHora(QStringLiteral("DataFi")), -1);  // kind 7

        // A time alone ("hhnnss", kind 2); a field of no date kind is not read.
        ext.PosarDataHora(0, QStringLiteral("174500"), 2);
        ASSERT_TRUE(ext.LlegirDataHora(ext.Definicio(hora), v, false));
        EXPECT_NEAR(v, 17.75 / 24, 1e-9);
        EXPECT_FALSE(ext.LlegirDataHora(ext.Camp(QStringLiteral("EditCodi")), v, false));
    }
}

// The user fields of a record become definitions after the class's own, in
// the order of the record's links, renumbered, a date-and-time field as two
// consecutive definitions with the date first; unknown kinds and inactive
// fields are left out.
TEST_P(RegExtBdProva, AddsTheUserFieldsOfAGridPage) {
    TRegExt ext(QStringLiteral("TRegProva02"), fitxa::RegProvaU);
    EXPECT_EQ(noms(ext), (QStringList{"EditDescripcio", "EditCodi", "Combo1", "Edit1", "Data1", "Hora1", "Memo1",
                                      "Edit2", "Edit3", "Data2", "Hora2"}));
    QList<int> ordres, ids;
    for (const TCBas* d : ext.Camps()) ordres << d->CmpOrd, ids << d->CmpId;
    EXPECT_EQ(ordres, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ids.mid(2), (QList<int>{-1, -2, -3, -4, -5, -6, -7, -8, -9}));

    const TCBas* combo = ext.Camp(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->CmpAct, 1);
    EXPECT_EQ(combo->CmpN01, 3239000);
    EXPECT_EQ(combo->CmpT02, "7/2026");
    EXPECT_EQ(combo->CmpTau, "cps");
    EXPECT_EQ(combo->CmpCla, "TTRegProva02");
    EXPECT_TRUE(TRegExt::EsExtra(combo));
    EXPECT_FALSE(TRegExt::EsExtra(ext.Camp(QStringLiteral("EditCodi"))));
    EXPECT_EQ(ext.Camp(QStringLiteral("Edit2"))->CmpT01, "I");
    EXPECT_EQ(ext.Camp(QStringLiteral("Edit3"))->CmpCol, "CpsFlo");
    EXPECT_EQ(ext.Camp(QStringLiteral("Memo1"))->CmpAct, 13);
    const TCBas* data1 = ext.Camp(QStringLiteral("Data1"));
    const TCBas* hora1 = ext.Camp(QStringLiteral("Hora1"));
    EXPECT_EQ(data1->Titol, "Moment (" + TextLiteral(18001) + ")");
    EXPECT_EQ(hora1->Titol, "Moment (" + TextLiteral(55021).toLower() + ")");
    EXPECT_EQ(data1->ValorDinamic, 9100108);
    EXPECT_EQ(data1->CmpT01, "CpsDax");

    QStringList nomsExtra;
    for (const auto& n : ext.NomsExtra()) nomsExtra << n.nom + QString::number(n.numero);
    EXPECT_EQ(nomsExtra, (QStringList{"Llista1", "Text2", "Llarg3", "Enter4", "Real5", "Data6", "Hora7"}));
    QList<int> registres;
    for (const auto& c : ext.CampsExtra()) registres << c.registre;
    EXPECT_EQ(registres, (QList<int>{9100105, 9100101, 9100108, 9100108, 9100102, 9100103, 9100104, 9100106, 9100107}));

    // One user field's date and time pair up; a date field and a time field of two user fields do not.
    for (const char* nom : {"Data1", "Hora1", "Data2", "Hora2"}) ext.AfegirDataHora(ext.IndexCamp(nom));
    ASSERT_EQ(ext.ParellsDataHora(), 3);
    EXPECT_EQ(ext.IndexHoraParell(0), ext.IndexCamp(QStringLiteral("Hora1")));
    EXPECT_EQ(ext.IndexHoraParell(1), -1);
    EXPECT_EQ(ext.IndexDataParell(2), -1);

    // A record without user fields, and an ordinary page, keep the class's definitions only.
    EXPECT_EQ(TRegExt(QStringLiteral("TRegProva02"), fitxa::RegProvaDos).count(), 2);
    EXPECT_EQ(TRegExt(QStringLiteral("TRegProva02")).count(), 2);
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();
}

struct CasObligatori {
    const char* nom;
    QStringList valors;      // control=value
    bool regles;             // the page asks for the module's rules on CLEMarques
    const char* falla;       // control that fails, "" for none
    int literal;             // message literal; 29038 adds the field's caption
    const char* etiqueta;
};

class ObligatorisProva : public RegExtProva {};

TEST_P(ObligatorisProva, ReportsTheFirstFailingFieldInPageOrder) {
    const CasObligatori casos[] = {
        {"all filled", {"ComboLlista=3990001", "EditQuantitat=2", "DataFi@3"}, false, "", 0, ""},
        {"mandatory combo on the list's empty value",
         {"ComboLlista=0", "EditQuantitat=2", "DataFi@3"}, false, "ComboLlista", 29038, "Lista"},
        {"a field without a value is not checked", {"EditQuantitat=2", "DataFi@3"}, false, "", 0, ""},
        {"zero where \"Z\" forbids it", {"ComboLlista=3990002", "EditQuantitat= 0 ", "DataFi@3"}, false,
         "EditQuantitat", 28521, ""},
        {"\"F\" is never reported, whatever the rules", {"ComboLlista=3990002", "EditFix=", "DataFi@3"}, false, "", 0,
         ""},
        {"check-list mandatory only by the module's rules, when asked",
         {"ComboLlista=3990002", "CLEMarques=", "DataFi@3"}, false, "", 0, ""},
        {"check-list mandatory by the module's rules",
         {"ComboLlista=3990002", "CLEMarques=", "DataFi@3"}, true, "CLEMarques", 29038, ""},
        {"mandatory date without a date", {"ComboLlista=3990002", "EditQuantitat=1"}, false, "DataFi", 29038,
         "Fecha final"},
        {"radio group: -1 is empty only when mandatory", {"ComboLlista=3990002", "RGOpcio=-1", "DataFi@3"}, false,
         "", 0, ""},
    };
    for (const CasObligatori& c : casos) {
        SCOPED_TRACE(c.nom);
        TRegExt ext(QStringLiteral("TRegProva01"));
        TDefElement e;
        e.Modul = fitxa::ModulProva;
        ext.SetElement(&e);
        const QList<int> comprovar{990015};
        if (c.regles) ext.SetCampsAComprovar(&comprovar);
        ext.AfegirDataHora(ext.IndexCamp(QStringLiteral("DataFi")));
        for (const QString& v : c.valors) {
            if (v == QLatin1String("DataFi@3")) {  // a date in DataFi's pair
                ext.PosarDataHora(0, "20260105", 1);
                continue;
            }
            const int i = ext.IndexCamp(v.section('=', 0, 0));
            ASSERT_GE(i, 0) << v.toStdString();
            ext.PosarValor(i, v.section('=', 1));
        }
        int index = 99;
        QString missatge;
        const bool ok = ext.ComprovarObligatoris(index, missatge);
        if (QString(c.falla).isEmpty()) {
            EXPECT_TRUE(ok) << missatge.toStdString();
            EXPECT_EQ(index, -1);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(index, ext.IndexCamp(c.falla));
        QString esperat = TextLiteral(c.literal);
        if (c.literal == 29038) {
            const TCBas* d = ext.Definicio(index);
            esperat += ' ' + (QString(c.etiqueta).isEmpty() ? d->Titol : QString(c.etiqueta));
        }
        EXPECT_EQ(missatge, esperat);
    }
}

// The duplicate-name check per name rule of the module, with the name bound.
TEST_P(RegExtBdProva, FindsARepeatedNameByTheModulesRule) {
    struct Cas {
        const char* nom;
        int registre;
        int pare;
        QChar regla;
        const char* valor;
        bool repetit;
    };
    const Cas casos[] = {
        {"new record, name of an active record", 0, 0, 'M', "Prova dos", true},
        {"new record, free names", 0, 0, 'L', "Prova dos", false},
        {"new record, a name nobody has", 0, 0, 'M', "Prova tres", false},
        {"a quote in the name is bound, not SQL", 0, 0, 'M', "Prova' OR '1'='1", false},
        {"per parent: another parent", 0, 0, 'A', "Fill", false},
        {"per parent: same parent", 0, fitxa::RegProvaDos, 'A', "Fill", true},
        {"own record renamed to another's name", fitxa::RegProvaU, 0, 'M', "Prova dos", true},
        {"a deactivated record does not count", 0, 0, 'M', "Prova retirada", false},
    };
    TRegExt ext(QStringLiteral("TRegProva01"));
    const int nom = ext.IndexCamp(QStringLiteral("EditNom"));
    EXPECT_FALSE(ext.NomRepetit(nom));  // no element, no value
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        TDefElement e;
        e.RegId = c.registre;
        e.Modul = fitxa::ModulProva;
        e.RegPare = c.pare;
        e.ModRep = c.regla;
        ext.SetElement(&e);
        ext.PosarValor(nom, QString::fromUtf8(c.valor));
        EXPECT_EQ(ext.NomRepetit(nom), c.repetit);
    }
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();

    // The "O" flag turns a repeated name into the mandatory check's message.
    TDefElement e;
    e.Modul = fitxa::ModulProva;
    e.ModRep = 'M';
    ext.SetElement(&e);
    ext.PosarValor(nom, QStringLiteral("Prova dos"));
    ext.PosarValor(ext.IndexCamp(QStringLiteral("ComboLlista")), QStringLiteral("3990001"));
    int index = -1;
    QString missatge;
    EXPECT_FALSE(ext.ComprovarObligatoris(index, missatge));
    EXPECT_EQ(index, nom);
    EXPECT_EQ(missatge, TextLiteral(23037));
}

// The record's own name, unchanged (in any case), asks the database nothing.
TEST_P(RegExtBdProva, AnUnchangedNameQueriesNothing) {
    ASSERT_TRUE(marc_.llistaReg->Registre(fitxa::RegProvaDos));  // the card's load caches the row
    exec({"ALTER TABLE reg RENAME TO reg_amagada"});
    TRegExt ext(QStringLiteral("TRegProva01"));
    TDefElement e;
    e.RegId = fitxa::RegProvaDos;
    e.Modul = fitxa::ModulProva;
    e.ModRep = 'M';
    ext.SetElement(&e);
    const int nom = ext.IndexCamp(QStringLiteral("EditNom"));
    ext.PosarValor(nom, QStringLiteral("PROVA DOS"));
    EXPECT_FALSE(ext.NomRepetit(nom));
    EXPECT_TRUE(informes_.linies.isEmpty()) << informes_.linies.join('\n').toStdString();
    // A changed name does ask (and the failing statement is reported, answering no repeat).
    ext.PosarValor(nom, QStringLiteral("Prova u"));
    EXPECT_FALSE(ext.NomRepetit(nom));
    EXPECT_FALSE(informes_.linies.isEmpty());
    exec({"ALTER TABLE reg_amagada RENAME TO reg"});
}

INSTANTIATE_TEST_SUITE_P(Bd, RegExtProva, testing::Values(int(BD_SQLITE)), testdb::kindName);
INSTANTIATE_TEST_SUITE_P(Bd, ObligatorisProva, testing::Values(int(BD_SQLITE)), testdb::kindName);
MORV_PROVA_FITXA(RegExtBdProva);

}  // namespace
