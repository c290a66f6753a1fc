#pragma once
// The user interface of a test: keeps the messages shown, answers every
// question with one fixed button and shows no cursor or progress.

#include "data/InterficieUsuari.h"
#include "data/Literals.h"
#include "data/Transaccio.h"

#include <QRegularExpression>
#include <QStringList>

namespace testdb {

// A verdict told after another action: "Change of <hh:mm:ss>: " and the
// verdict (veredicte; found stored, LiteralIntentDesat). Whether the text is
// such a message.
inline bool EsVeredicteIntent(const QString& text, const QString& veredicte) {
    QString patro = QRegularExpression::escape(TextLiteral(LiteralIntentCanvi));
    patro.replace(QStringLiteral("\\%1"), QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    return QRegularExpression(QStringLiteral("^") + patro + QStringLiteral(": ") +
                              QRegularExpression::escape(veredicte) + QStringLiteral("$"))
        .match(text)
        .hasMatch();
}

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
