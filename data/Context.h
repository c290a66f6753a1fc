#pragma once
// The shared state of the main program: connection, language, literal tables,
// metadata caches and the user-interface hooks. One context is reached through
// marc(); the program installs its own at start-up and tests install theirs.
// Until one is installed, marc() gives an empty built-in context.

#include <QString>
#include <memory>

class TConnexioBD;
class TInterficieUsuari;
class TLit;
class TLiteralsNucli;
class TEstructModuls;
class TLlistaXfi;
class TLlistesDesp;
class TTaulaPag;
class TCmp;
class TTaulaMeta;
class TCol;
class TRec;
class TCampsOblig;
class TVinclesOblig;

class TContextMarc {
public:
    TContextMarc();
    ~TContextMarc();
    TContextMarc(const TContextMarc&) = delete;
    TContextMarc& operator=(const TContextMarc&) = delete;

    // Language in use: 1 Catalan, 2 Spanish, 3 French, 4 Galician, 9 English.
    int idioma = 2;
    // The main connection; every data routine not given another one uses it.
    std::unique_ptr<TConnexioBD> connexio;

    // Built-in start-up literals (never null) and the literal table of the
    // language, null until the loader hands it over.
    std::unique_ptr<TLiteralsNucli> literalsNucli;
    std::unique_ptr<TLit> literals;

    // Metadata caches, null until loaded.
    std::unique_ptr<TEstructModuls> estructModuls;
    std::unique_ptr<TLlistaXfi> llistaXfi;
    std::unique_ptr<TLlistesDesp> llistesDesp;
    std::unique_ptr<TTaulaPag> taulaPag;
    std::unique_ptr<TCmp> cmp;
    std::unique_ptr<TTaulaMeta> taulaMeta;
    std::unique_ptr<TCol> col;
    std::unique_ptr<TRec> rec;
    std::unique_ptr<TCampsOblig> campsOblig;
    std::unique_ptr<TVinclesOblig> vinclesOblig;

    // The user interface (not owned); the silent default when none is set.
    TInterficieUsuari& ui() const;
    void posarUi(TInterficieUsuari* ui) { ui_ = ui; }

    // Busy count: the busy cursor shows while it is above 0; at 0 or below
    // the normal cursor comes back and the count restarts from 0.
    void Ocupat(int canvi);
    int ocupat() const { return ocupat_; }

private:
    TInterficieUsuari* ui_ = nullptr;
    int ocupat_ = 0;
};

// The installed context.
TContextMarc& marc();
// The connection given, or the main connection when none is given.
TConnexioBD* connexioDe(TConnexioBD* connexio);
// Installs a context (not owned; nullptr goes back to the built-in one) and
// returns the one installed before.
TContextMarc* instalarMarc(TContextMarc* context);
