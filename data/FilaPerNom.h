#pragma once
// Metadata rows filled from a result row by column name. Every column of the
// result whose name matches (without regard to case) a field of the row class
// stores its value there, integer fields as integers, text fields as text and
// one-letter flags as the first character of the text; any other column is
// ignored, so a statement may select "*" and a table may carry columns the
// program does not keep. The column layout of a result is mapped once, then
// each row is read through the map.

#include "common/Consulta.h"

#include <QChar>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

// Values as the metadata rows take them.
int enterDeValor(const QVariant& valor);      // NULL and non-integers give 0
QString textDeValor(const QVariant& valor);   // NULL gives ""
QChar lletraDeValor(const QVariant& valor);   // first character, QChar() when empty

// Key of a name compared without case.
inline QString clauNom(const QString& nom) { return nom.toLower(); }

// Text key of an integer written with at least six digits ("%.6d"), so that
// keys of non-negative numbers sort as the numbers do.
QString clauSisXifres(int numero);

// One field of a row class, with the typed routines that read and write it.
template <class T>
struct CampFila {
    QString nom;
    void (*posar)(T&, const QVariant&);  // stores a column's value
    int (*enter)(const T&);              // integer fields only, else nullptr
    QString (*text)(const T&);           // text fields and flags only, else nullptr
    void (*posarEnter)(T&, int);         // integer fields only, else nullptr
};

template <class P>
struct MembreDe;
template <class C, class V>
struct MembreDe<V C::*> {
    using Classe = C;
    using Valor = V;
};

// The field of a member (int, QString or a QChar flag) under a column name.
template <auto Membre>
CampFila<typename MembreDe<decltype(Membre)>::Classe> campFila(const char* nom) {
    using T = typename MembreDe<decltype(Membre)>::Classe;
    using V = typename MembreDe<decltype(Membre)>::Valor;
    CampFila<T> c{QLatin1String(nom), nullptr, nullptr, nullptr, nullptr};
    if constexpr (std::is_same_v<V, int>) {
        c.posar = [](T& f, const QVariant& v) { f.*Membre = enterDeValor(v); };
        c.enter = [](const T& f) { return f.*Membre; };
        c.posarEnter = [](T& f, int v) { f.*Membre = v; };
    } else if constexpr (std::is_same_v<V, QString>) {
        c.posar = [](T& f, const QVariant& v) { f.*Membre = textDeValor(v); };
        c.text = [](const T& f) { return f.*Membre; };
    } else {
        static_assert(std::is_same_v<V, QChar>, "fields are int, QString or QChar");
        c.posar = [](T& f, const QVariant& v) { f.*Membre = lletraDeValor(v); };
        c.text = [](const T& f) { return (f.*Membre).isNull() ? QString() : QString(f.*Membre); };
    }
    return c;
}

// A field named as its member, which is named as its column.
#define MORV_CAMP(Classe, membre) campFila<&Classe::membre>(#membre)

// The named fields of a row class, found by name without case.
template <class T>
class CampsFila {
public:
    CampsFila(std::initializer_list<CampFila<T>> camps) : camps_(camps) {
        for (int i = 0; i < int(camps_.size()); ++i) perNom_.insert(clauNom(camps_[i].nom), i);
    }

    const CampFila<T>* camp(const QString& nom) const {
        const auto it = perNom_.constFind(clauNom(nom));
        return it == perNom_.cend() ? nullptr : &camps_[*it];
    }

    // An integer field's value; 0 for any other name.
    int enter(const T& fila, const QString& nom) const {
        const CampFila<T>* c = camp(nom);
        return c && c->enter ? c->enter(fila) : 0;
    }

    // A text field's value or a flag as a one-character text (empty when the
    // flag has no character); "" for any other name.
    QString text(const T& fila, const QString& nom) const {
        const CampFila<T>* c = camp(nom);
        return c && c->text ? c->text(fila) : QString();
    }

    // Sets an integer field; false for any other name.
    bool posarEnter(T& fila, const QString& nom, int valor) const {
        const CampFila<T>* c = camp(nom);
        if (!c || !c->posarEnter) return false;
        c->posarEnter(fila, valor);
        return true;
    }

    // Fields of the class that a result does not have.
    QStringList absents(const QSqlRecord& estructura) const {
        QStringList noms;
        for (const CampFila<T>& c : camps_)
            if (estructura.indexOf(c.nom) < 0) noms.append(c.nom);
        return noms;
    }

    // The column map of one result. A column named twice stores twice, the
    // later one standing, as when the columns are walked in result order.
    class Lector {
    public:
        // Fills a row from the current row of a result.
        void omplir(T& fila, const TResultat& r) const {
            for (const auto& [i, c] : columnes_) c->posar(fila, r.Valor(i));
        }

    private:
        friend class CampsFila;
        std::vector<std::pair<int, const CampFila<T>*>> columnes_;
    };

    Lector lector(const QSqlRecord& estructura) const {
        Lector l;
        for (int i = 0; i < estructura.count(); ++i)
            if (const CampFila<T>* c = camp(estructura.fieldName(i))) l.columnes_.emplace_back(i, c);
        return l;
    }

private:
    std::vector<CampFila<T>> camps_;
    QHash<QString, int> perNom_;
};

// False, with the missing names in *error, when a table's result lacks a
// field of the row class (tables whose every column must be there).
template <class T>
bool teTotesLesColumnes(const CampsFila<T>& camps, const TResultat& resultat, const QString& taula,
                        QString* error) {
    const QStringList absents = camps.absents(resultat.Registre());
    if (absents.isEmpty()) return true;
    if (error) *error = QStringLiteral("missing columns in %1: %2").arg(taula, absents.join(QLatin1Char(',')));
    return false;
}
