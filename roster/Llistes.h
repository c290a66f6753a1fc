#pragma once
// The roster model's own literal and value-list services: the literals of
// the roster's language, and the elements of whole value lists loaded on
// demand from "lid", each named by its LidNom or, when that is empty, by its
// literal.

#include <QHash>
#include <QList>
#include <QString>

class TConnexioBD;

class TLiterals {
public:
    // Loads every literal of the language at once.
    TLiterals(int idioma, TConnexioBD* connexio);
    // The text of a number with "&euro" as the euro sign; "" when missing.
    QString Text(int numero) const { return textos_.value(numero); }
    int idioma() const { return idioma_; }

private:
    int idioma_;
    QHash<int, QString> textos_;
};

class TLlistes {
public:
    struct TComboElem {
        int id = 0;          // LidId
        QString alternatiu;  // LidAlt
        QString nom;         // LidNom, or the literal's text when empty
        int literal = 0;     // LidLit when the name came from it, else 0
    };

    TLlistes(int idioma, TConnexioBD* connexio);
    // Loads, in one statement, the lists not loaded yet. A list without
    // elements stays unloaded, so a later call asks for it again.
    void Carregar(const QList<int>& ids);
    // The alternative code (LidAlt) of an element; the list is loaded when
    // missing; "" when the list or the element is missing.
    QString TextElement(int llista, int element);
    // The id of the list's first element whose alternative code is alt; the
    // list is loaded when missing; -1 when the list or the element is missing.
    int IdPerAlt(int llista, const QString& alt);
    const QList<TComboElem>* Elements(int llista) const {
        auto it = llistes_.find(llista);
        return it == llistes_.end() ? nullptr : &*it;
    }

private:
    TConnexioBD* connexio_;
    TLiterals literals_;
    QHash<int, QList<TComboElem>> llistes_;
};
