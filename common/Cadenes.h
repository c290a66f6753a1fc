#pragma once
// Text and list routines shared by the whole program: splitting at separators
// (flat or outside brackets), cutting at a bracketed part, joining, replacing
// and locating substrings, whole-word search, search keys without accents,
// and XML character escaping. Positions count from 1; 0 means not found.

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// The text without blanks and control characters (code 32 and below) at
// either end.
QString Retallar(const QString& text);

// The longest head of the text made of whole characters as a reader sees
// them (grapheme clusters: a surrogate pair, a letter with its combining
// marks) that takes at most the given number of UTF-16 units, so that it
// fits a field or a column of that length; the whole text when it fits, ""
// for a length of 0 or less.
QString TallarCaracters(const QString& text, qsizetype unitats);

// Splits the text at any of the separator characters. With retallar the text
// and every piece are trimmed; with mantenirBuits empty pieces are kept (and a
// text ending in the separators, read backwards, gets a last piece). Without
// mantenirBuits empty pieces between separators are dropped, but a last piece
// with no separator after it is always kept.
QStringList Trossejar(const QString& text, const QString& separadors, bool retallar,
                      bool mantenirBuits);
// As Trossejar, with the whole text always trimmed first (retallar still
// trims each piece).
QStringList TrossejarTrim(const QString& text, const QString& separadors, bool retallar,
                          bool mantenirBuits);

// Splits at the separator where it stands outside brackets opened by obre and
// closed by tanca (both may be the same character, as with quotes). A text
// without the separator is one piece; a text ending in it gives no empty last
// piece.
QStringList SepararNivell(const QString& text, QChar separador, QChar obre, QChar tanca);

// Cuts "cap ( interior ) cua" at the first "(" and the ")" that matches it.
// Without "(" the head is the whole text. When no ")" matches, the tail is
// the whole text and the inner part empty.
void SepararParentesis(const QString& text, QString& cap, QString& cua, QString& interior);
// As SepararParentesis with the two characters of parell as brackets; when
// they are equal the closing one is the next occurrence after the opening one.
void SepararParells(const QString& text, QString& cap, QString& cua, QString& interior,
                    const QString& parell);

// Items primer..darrer joined with the separator. primer below 0 counts as 0;
// darrer below primer stands for the last item; darrer past the end is cut.
QString Ajuntar(const QStringList& llista, const QString& separador, int primer, int darrer);
QString AjuntarLlista(const QStringList& llista, const QString& separador);
QString AjuntarEnters(const QList<int>& enters, const QString& separador);

// Positions of the part's occurrences, left to right, without overlap.
QList<int> PosicionsText(const QString& text, const QString& part);
// Every occurrence of vella replaced by nova (case-sensitive).
QString SubstituirTot(const QString& text, const QString& vella, const QString& nova);
// Position of the first occurrence of the word that stands as a whole word
// (no identifier character right before or after it); 0 when none.
int PosParaula(const QString& paraula, const QString& text);
// A-Z, a-z and "_" (digits are not identifier characters here).
bool EsCaracterIdent(QChar c);

// Upper case for name search keys: every letter upper-cased, then the grave,
// acute and diaeresis vowels of Catalan and Spanish without their accent
// (Ä, Â, Ñ, Ç and the like stay).
QString MajusculesSenseAccents(const QString& text);
// The accented Latin letters of the Western European code page (grave,
// acute, circumflex, diaeresis, tilde and ring vowels, "ae", "o" with
// stroke, c cedilla, n tilde, y acute and diaeresis) folded to their plain
// letter, keeping their case; every other character stays (sharp s, eth).
QString TreureAccents(const QString& text);

// The five XML special characters to and from their entities. Unescaping
// leaves any other entity, and an "&" without a ";" after it, unchanged.
QString XmlEscapar(const QString& text);
QString XmlDesescapar(const QString& text);

void AfegirTextos(QStringList& llista, std::initializer_list<QString> textos);

// Lists that own objects: a container of owning pointers (QList<T*>,
// std::vector<T*>, or the values of a QMap/QHash of T*). Frees every object,
// first entry first, and leaves the container empty. Containers themselves are
// values in this program, so there is nothing else to free.
template <class Llista>
void AlliberarLlista(Llista& llista) {
    Llista objectes;
    objectes.swap(llista);
    for (auto* objecte : objectes) delete objecte;
}
template <class Llista>
void AlliberarObjectesLlista(Llista& llista) {
    AlliberarLlista(llista);
}
