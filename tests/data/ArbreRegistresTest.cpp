// The record tree: hanging, inserting, taking out, substituting and moving
// up records, with the tree's invariants checked after each step, on the
// database built from the shipped script.
#include "BaseRegistres.h"

#include <QHash>
#include <QSet>

#include "data/ArbreRegistres.h"

namespace {

struct Fila {
    int pare = 0, fill = 0, darrer = 0, gran = 0, petit = 0;
    QString est;
};

class Arbre : public ProvaRegistres {
protected:
    void SetUp() override {
        ProvaRegistres::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Groups: a top-level chain 80011 -> 80012 (deactivated) -> 80013.
        // Agents: 80000 with the children 80001 -> 80002 (deactivated) -> 80003,
        // hanging under 80030 after its child 80031. Free: 80020 (a group),
        // 80021 to 80023 and 80040 (agents).
        exec({"DELETE FROM reg WHERE RegStr=3030"});
        nou(80011, 3030, "A", 0, 0, 80012);
        nou(80012, 3030, "D", 0, 80011, 80013);
        nou(80013, 3030, "A", 0, 80012, 0);
        nou(80030, 3028, "A", 0, 0, 0, 80031, 80000);
        nou(80031, 3028, "A", 80030, 0, 80000);
        nou(80000, 3028, "A", 80030, 80031, 0, 80001, 80003);
        nou(80001, 3028, "A", 80000, 0, 80002);
        nou(80002, 3028, "D", 80000, 80001, 80003);
        nou(80003, 3028, "A", 80000, 80002, 0);
        for (int id : {80021, 80022, 80023, 80040}) nou(id, 3028, "A");
        nou(80050, 31, "A");
        nou(80051, 32, "A");
        nou(80020, 3030, "A");
        ASSERT_EQ(invariants(), "");
    }

    void nou(int id, int modul, const QString& est, int pare = 0, int gran = 0, int petit = 0, int fill = 0,
             int darrer = 0) {
        exec({QStringLiteral("INSERT INTO reg (RegId, RegStr, RegEst, RegPare, RegGran, RegPetit, RegFill, RegDarrer) "
                             "VALUES (%1, %2, '%3', %4, %5, %6, %7, %8)")
                  .arg(id).arg(modul).arg(est).arg(pare).arg(gran).arg(petit).arg(fill).arg(darrer)});
    }

    QHash<int, Fila> arbre() const {
        QHash<int, Fila> r;
        for (const QString& l : files("SELECT RegId, RegPare, RegFill, RegDarrer, RegGran, RegPetit, RegEst FROM reg")) {
            const QStringList c = l.split('|');
            r.insert(c[0].toInt(), Fila{c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt(), c[5].toInt(), c[6]});
        }
        return r;
    }
    QString instantania() const {
        return files("SELECT RegId, RegPare, RegFill, RegDarrer, RegGran, RegPetit FROM reg ORDER BY RegId").join(';');
    }
    // Every parent's chain runs from RegFill to RegDarrer through exactly its
    // children; neighbours point at each other; no chain loops.
    QString invariants() const {
        const QHash<int, Fila> a = arbre();
        QHash<int, QSet<int>> fills;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it->pare != 0) fills[it->pare].insert(it.key());
        for (auto it = a.begin(); it != a.end(); ++it) {
            const int id = it.key();
            const Fila& f = *it;
            if (f.petit && (!a.contains(f.petit) || a[f.petit].gran != id || a[f.petit].pare != f.pare))
                return QStringLiteral("%1 -> petit %2").arg(id).arg(f.petit);
            if (f.gran && (!a.contains(f.gran) || a[f.gran].petit != id || a[f.gran].pare != f.pare))
                return QStringLiteral("%1 -> gran %2").arg(id).arg(f.gran);
            const QSet<int> esperats = fills.value(id);
            QSet<int> vistos;
            int darrer = 0;
            for (int c = f.fill; c != 0; c = a.value(c).petit) {
                if (vistos.contains(c) || !a.contains(c)) return QStringLiteral("chain of %1 loops or breaks").arg(id);
                if (c == f.fill && a[c].gran != 0) return QStringLiteral("first child of %1 has an elder").arg(id);
                vistos.insert(c);
                darrer = c;
            }
            if (vistos != esperats) return QStringLiteral("children of %1 are not its chain").arg(id);
            if (darrer != f.darrer) return QStringLiteral("RegDarrer of %1").arg(id);
        }
        return QString();
    }
    QString fila(int id) const {
        const Fila f = arbre().value(id);
        return QStringLiteral("%1 %2 %3 %4 %5").arg(f.pare).arg(f.fill).arg(f.darrer).arg(f.gran).arg(f.petit);
    }
};

TEST_P(Arbre, MovesKeepTheTreeWholeAcrossInactiveSiblings) {
    struct Pas {
        const char* nom;
        std::function<int()> fer;
        int esperat;
        QList<QPair<int, QString>> files;  // id, "pare fill darrer gran petit"
    };
    const QList<Pas> passos{
        // The top-level chain of groups is followed to its real end, past the
        // deactivated 80012.
        {"group at the top", [] { return int(AfegirRegistreArbre(80020, 0)); }, 1,
         {{80020, "0 0 0 80013 0"}, {80013, "0 0 0 80012 80020"}}},
        // Modules and profiles chain at the top too (after 3224 and 90001).
        {"module at the top", [] { return int(AfegirRegistreArbre(80050, 0)); }, 1,
         {{80050, "0 0 0 3224 0"}, {3224, "0 0 0 3223 80050"}}},
        {"profile at the top", [] { return int(AfegirRegistreArbre(80051, 0)); }, 1,
         {{80051, "0 0 0 90001 0"}, {90001, "0 0 0 0 80051"}}},
        // Agents at the top get no elder sibling and touch no other row.
        {"agent at the top", [] { return int(AfegirRegistreArbre(80023, 0)); }, 1, {{80023, "0 0 0 0 0"}}},
        {"last child", [] { return int(AfegirRegistreArbre(80021, 80000)); }, 1,
         {{80021, "80000 0 0 80003 0"}, {80000, "80030 80001 80021 80031 0"}}},
        // The younger neighbour is deactivated, and still linked.
        {"after a child", [] { return InserirGermaRegistre(80022, 80001, true); }, 80002,
         {{80022, "80000 0 0 80001 80002"}, {80002, "80000 0 0 80022 80003"}}},
        {"out again", [] { return int(TreureRegistreArbre(80022, false)); }, 1,
         {{80022, "0 0 0 0 0"}, {80001, "80000 0 0 0 80002"}}},
        {"before the first child", [] { return InserirGermaRegistre(80022, 80001, false); }, 0,
         {{80000, "80030 80022 80021 80031 0"}, {80022, "80000 0 0 0 80001"}}},
        {"last child out", [] { return int(TreureRegistreArbre(80021, false)); }, 1,
         {{80000, "80030 80022 80003 80031 0"}, {80003, "80000 0 0 80002 0"}}},
        // A record cannot hang under its own child.
        {"under a descendant", [] { return int(AfegirRegistreArbre(80030, 80001)); }, 0, {{80030, "0 80031 80000 0 0"}}},
        {"substitute", [] { return int(SubstituirRegistreArbre(80040, 80001)); }, 1,
         {{80040, "80000 0 0 80022 80002"}, {80001, "0 0 0 0 0"}}},
        // The four children go after 80000, in their order; 80000 keeps none.
        {"move children up", [] { return int(PujarFillsRegistre(80000)); }, 1,
         {{80030, "0 80031 80003 0 0"}, {80000, "80030 0 0 80031 80022"}, {80022, "80030 0 0 80000 80040"},
          {80003, "80030 0 0 80002 0"}}},
        {"a child with its own children out", [] { return int(TreureRegistreArbre(80030, false)); }, 1,
         {{80030, "0 80031 80003 0 0"}}},
        {"only child out", [] { return int(TreureRegistreArbre(80013, true)); }, 1, {{80020, "0 0 0 80012 0"}}},
        {"missing sibling", [] { return InserirGermaRegistre(80021, 99999999, true); }, 0, {}},
        {"missing record", [] { return int(TreureRegistreArbre(99999999, false)); }, 0, {}},
    };
    for (const Pas& p : passos) {
        EXPECT_EQ(p.fer(), p.esperat) << p.nom;
        for (const auto& [id, esperada] : p.files) EXPECT_EQ(fila(id), esperada) << p.nom << " " << id;
        EXPECT_EQ(invariants(), "") << p.nom;
    }
    EXPECT_EQ(PrimerRegistreArrel(3030, 0), 80011);
    EXPECT_EQ(PrimerRegistreArrel(3030, 80011), 0);
    EXPECT_EQ(DarrerGermaActiu(80011), 80020);
    EXPECT_EQ(ObtRegPare(80003), 80030);
    EXPECT_EQ(ObtRegPare(99999999), 0);
}

TEST_P(Arbre, AFailedStepOrALoopLeavesTheTreeAsItWas) {
    // The last update of an insertion (the younger neighbour) fails.
    exec({GetParam() == BD_SQLITE
              ? "CREATE TRIGGER falla BEFORE UPDATE ON reg WHEN NEW.RegId=80002 BEGIN SELECT RAISE(ABORT, 'prova'); END"
              : "CREATE TRIGGER falla BEFORE UPDATE ON reg FOR EACH ROW BEGIN IF NEW.RegId=80002 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prova'; END IF; END"});
    const QString abans = instantania();
    EXPECT_EQ(InserirGermaRegistre(80022, 80001, true), -1);
    EXPECT_EQ(instantania(), abans);
    EXPECT_FALSE(PujarFillsRegistre(80000));
    EXPECT_EQ(instantania(), abans);
    EXPECT_FALSE(informes().isEmpty());
    exec({"DROP TRIGGER falla"});

    // A loop in the chain of groups: the walk stops and reports it.
    exec({"UPDATE reg SET RegPetit=80011 WHERE RegId=80013"});
    const QString ambCicle = instantania();
    const int informesAbans = errors_.informes.size();
    EXPECT_EQ(DarrerGermaActiu(80011), -1);
    EXPECT_FALSE(AfegirRegistreArbre(80020, 0));
    EXPECT_EQ(instantania(), ambCicle);
    EXPECT_GT(errors_.informes.size(), informesAbans);
    // A loop of parents refuses a move under it.
    exec({"UPDATE reg SET RegPetit=0 WHERE RegId=80013", "UPDATE reg SET RegPare=80001 WHERE RegId=80030"});
    const QString ambPares = instantania();
    EXPECT_FALSE(AfegirRegistreArbre(80021, 80030));
    EXPECT_EQ(instantania(), ambPares);
}

MORV_PROVA_REGISTRES(Arbre);

}  // namespace
