/*
 * Looks up texts by number, asks questions through the context's interface, and computes the size
 * and positions of the question box. The layout is pure arithmetic on measured sizes: button width
 * first, then window width, text height and button positions, each built on the one before.
 */
#include "data/Literals.h"

#include "data/Context.h"
#include "data/InterficieUsuari.h"
#include "data/Lit.h"

#include <algorithm>

QString TextLiteral(const TContextMarc& context, int numero) {
    if (numero <= 0) return {};
    const TLit* lit = context.literals.get();
    return lit ? lit->Text(numero) : QString();
}

QString TextLiteral(int numero) { return TextLiteral(marc(), numero); }

QString TextLiteralNucli(const TContextMarc& context, int numero) { return context.literalsNucli->text(numero); }

QString TextLiteralNucli(int numero) { return TextLiteralNucli(marc(), numero); }

qint16 PreguntaBotons(const QString& titol, const QString& pregunta, const QStringList& botons) {
    const int n = int(botons.size());
    if (n == 0) return 0;
    const int r = marc().ui().pregunta(titol, pregunta, botons);
    // An answer outside 1 to n becomes the last button: with two captions, a closed box (0) gives
    // 2.
    return qint16(r >= 1 && r <= n ? r : n);
}

TDisposicioPregunta DisposicioPregunta(int amplePregunta, const QList<int>& amplesBotons,
                                       int alcadaLinia, int marcAmple, int marcAlt) {
    TDisposicioPregunta d;
    const int n = int(amplesBotons.size());
    d.ampleFinestra = 450;
    const int mesAmple = n ? *std::max_element(amplesBotons.begin(), amplesBotons.end()) : 0;
    d.ampleBoto = std::max(mesAmple + 10, 75);
    // Counts n buttons and n + 1 gaps of 10. Two buttons of 75 take 180 and fit in 450; five of
    // 100 take 560 and widen the window.
    const int fila = n * d.ampleBoto + (n + 1) * 10;
    if (fila > d.ampleFinestra) d.ampleFinestra = fila;

    const int ampleClient = d.ampleFinestra - marcAmple;
    const int h = alcadaLinia;
    // A text 1000 wide in a client width of 450 gets 1000 / 450 + 5 = 7 lines. The test for a
    // positive width also prevents a division by zero.
    const int area = amplePregunta > ampleClient && ampleClient > 0
                         ? (amplePregunta / ampleClient + 5) * h
                         : 3 * h;
    d.alcadaFinestra = area + 4 * h + 22;
    d.areaPregunta = QRect(10, 10, ampleClient - 20, area);

    d.dalt = d.alcadaFinestra - marcAlt - 35;
    // Centres the row: for two buttons of 75 in 450, the lefts are 145 and 230.
    for (int i = 0; i < n; ++i)
        d.esquerraBotons.append((d.ampleFinestra - fila) / 2 + 10 + i * (d.ampleBoto + 10));
    return d;
}
