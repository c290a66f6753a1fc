#pragma once
// The user interface of a test: keeps the messages shown, answers every
// question with one fixed button and shows no cursor or progress.

#include "data/InterficieUsuari.h"

#include <QStringList>

namespace testdb {

class UiRegistrada : public TInterficieUsuari {
public:
    explicit UiRegistrada(int resposta = 0) : resposta(resposta) {}
    void cursorOcupat(bool) override {}
    int pregunta(const QString&, const QString&, const QStringList&) override { return resposta; }
    void missatge(const QString& text) override { missatges << text; }
    void progres(const QString&, int) override {}
    int resposta;
    QStringList missatges;
};

}  // namespace testdb
