#pragma once
// A program folder for the main window's tests: its INI file, a copy of the
// shipped database (SQLite) or a MariaDB database with the sign-in codes, and
// a user interface that answers questions from a list.
#include "app/Marc.h"
#include "common/ConnexioBD.h"
#include "common/EntornPrograma.h"
#include "data/CodisBD.h"
#include "data/InterficieUsuari.h"
#include "support/BaseProva.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

struct UiRespostes : TInterficieUsuari {
    QStringList missatges;
    QList<int> respostes;  // one per question; 0 (closed) when none is left
    int preguntes = 0;
    QStringList textosPreguntes;
    QStringList esperes;  // the notices of waits for another connection's lock
    std::function<void()> alEsperar;  // called at each of those notices
    void cursorOcupat(bool) override {}
    void espera(const QString& t) override {
        if (t.isEmpty()) return;
        esperes << t;
        if (alEsperar) alEsperar();
    }
    int pregunta(const QString&, const QString& text, const QStringList&) override {
        ++preguntes;
        textosPreguntes << text;
        return respostes.isEmpty() ? 0 : respostes.takeFirst();
    }
    void missatge(const QString& t) override { missatges << t; }
    void progres(const QString&, int) override {}
};

class ProgramaProva {
public:
    // On the shared test server, or on the MariaDB server given.
    explicit ProgramaProva(int tipus, const testdb::MariaDbServer* servidor = nullptr) : base_(tipus, {}, servidor) {}
    ~ProgramaProva() {
        EstablirCarpetaPrograma(QString());
        EstablirNomBasePrograma(QString());
    }
    bool ok() const { return base_.ok(); }
    QString error() const { return base_.error(); }
    QString cami(const QString& nom) const { return dir_.filePath(nom); }
    static QString valor(const QStringList& p, const QString& nom) {
        for (const QString& l : p)
            if (l.startsWith(nom + "=")) return l.mid(nom.size() + 1);
        return {};
    }
    // The folder, the INI file and the database of the kind word (BDSQLite,
    // BDZeos or BDMySQL).
    void preparar(const QByteArray& paraula = "BDSQLite") {
        QFile ini(cami("carvmorvalitren.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (base_.tipus() == BD_SQLITE) {
            ASSERT_TRUE(QFile::copy(base_.sqlitePath(), cami("Morvalitren.db3")));
            QFile::setPermissions(cami("Morvalitren.db3"), QFile::ReadOwner | QFile::WriteOwner);
            ini.write("[Config]\nNomBDSQLite=Morvalitren.db3\n[Ent]\nn1=Morvalitren\nt1=" + paraula + "\n");
            return;
        }
        const QStringList p = base_.parameters();
        ini.write("[Config]\nServidor=" + valor(p, "SERV").toUtf8() + "\nPort=" + valor(p, "PORT").toUtf8() +
                  "\n[Ent]\nn1=" + valor(p, "BASE").toUtf8() + "\nt1=" + paraula + "\n");
        const QString usuari = valor(p, "CODI"), clau = valor(p, "CLAU");
        QFile codis(cami("cdcts.kvr"));
        ASSERT_TRUE(codis.open(QIODevice::WriteOnly | QIODevice::Truncate));
        codis.write((xifrat(usuari) + " " + xifrat(clau) + "\n").toUtf8());
        codis.close();
        codis.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto c = connectar();
        QSqlQuery q(c->bd());
        ASSERT_TRUE(q.exec("DELETE FROM csy"));
        q.prepare("INSERT INTO csy (Cd, Cts) VALUES (?, ?)");
        q.addBindValue(xifrat(usuari));
        q.addBindValue(xifrat(clau));
        ASSERT_TRUE(q.exec());
    }
    static QString xifrat(const QString& text) {
        TCodisBDComuns codis;
        codis.SetLlavorCodis("morvalitren");
        return codis.Xifrar(text);
    }
    // A connection of the test's own to the program's database.
    std::unique_ptr<TConnexioBD> connectar() const {
        if (base_.tipus() != BD_SQLITE) return base_.connect();
        QStringList p{"BASE=Morvalitren.db3", "CAMI=" + dir_.path() + "/"};
        return std::make_unique<TConnexioBD>(BD_SQLITE, &p, nullptr);
    }
    TOpcionsMarc opcions() {
        TOpcionsMarc o;
        o.carpetaPrograma = dir_.path();
        o.nomFitxer = "Morvalitren";
        o.ui = &ui;
        o.benvinguda = [](TMarc&) {};
        return o;
    }
    UiRespostes ui;

private:
    testdb::BaseProva base_;
    QTemporaryDir dir_;
};
