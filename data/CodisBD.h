#pragma once
// Database sign-in codes, kept scrambled in two places: the code file
// "cdcts.kvr" in the program's folder (user code and password of the first
// connection) and table "csy" (the database user and its password on server
// databases). A stored code is a text of decimal character codes joined by
// "#"; the characters are the code scrambled with a pseudo-random sequence
// started from a seed.
//
// The scrambling only hides the codes from a casual look: the code file must
// be readable by its owner alone, and a file that other users can read is
// refused. Neither the file's contents nor the codes are ever logged or shown.

#include <QString>
#include <QStringList>

class TConnexioBD;

// Name of the code file in the program's folder.
inline constexpr char NomFitxerCodis[] = "cdcts.kvr";

// The seed text the codes are scrambled with: the INI [Config] setting
// "LlavorCodis" when the configuration list (name=value lines) has it, else
// the program's base name in lower case.
QString LlavorCodisConfigurada(const QStringList& configuracio);

class TCodisBDComuns {
public:
    // The seed becomes a number computed from the characters of the text.
    void SetLlavorCodis(const QString& nom);

    // Reads the first line of the code file in the program's folder: two
    // fields separated by blanks, the stored user code and the stored
    // password. False, with both empty and the reason in error(), when the
    // file is missing, cannot be read, can be read by other users, or its
    // first line has fewer than two fields.
    bool LlegirFitxerCodis(const QString& nomFitxer = QString::fromLatin1(NomFitxerCodis));
    // Why the last read or write failed (never the file's contents).
    const QString& error() const { return error_; }
    enum class Fallada { Cap, NoHiEs, NoPrivat, Illegible, SenseCodis };
    Fallada fallada() const { return fallada_; }

    // The code file's user code and password, unscrambled.
    QString GetCodiUsuari() const { return Desxifrar(codiUsuari_); }
    QString GetClauUsuari() const { return Desxifrar(clauUsuari_); }
    // The database user (column Cd) and its password (Cts) of the first row
    // of "csy", unscrambled; "" when the statement fails or has no row.
    QString GetCodiBD(TConnexioBD* connexio = nullptr) const { return llegirCsy(QStringLiteral("Cd"), connexio); }
    QString GetClauBD(TConnexioBD* connexio = nullptr) const { return llegirCsy(QStringLiteral("Cts"), connexio); }
    // Both at once, and what the table held: a row, no row, or a statement
    // that failed (no table, no right to read it).
    enum class EstatCsy { Llegida, Buida, Illegible };
    EstatCsy LlegirCsy(TConnexioBD* connexio, QString& usuari, QString& clau) const;

    // What an installer writes, in the stored form the readers above take.
    // The code file in the program's folder: both codes on its first line,
    // private to its owner (0600). It is written beside and then put in place,
    // so that a failure leaves the file there was. False, with the reason in
    // error(), for an empty user or password or a file that cannot be written.
    bool EscriureFitxerCodis(const QString& usuari, const QString& clau,
                             const QString& nomFitxer = QString::fromLatin1(NomFitxerCodis));
    // The user and password as the only row of "csy", in one change. False,
    // with the driver's reason in error(), when it cannot be written.
    bool EscriureCsy(TConnexioBD* connexio, const QString& usuari, const QString& clau);

    // A stored code back to text, and a text to its stored form, under this
    // seed. A stored form with a piece that is not a character code gives "".
    QString Desxifrar(const QString& desat) const;
    QString Xifrar(const QString& text) const;

private:
    QString llegirCsy(const QString& columna, TConnexioBD* connexio) const;

    quint32 llavor_ = 0;
    QString codiUsuari_;
    QString clauUsuari_;
    QString error_;
    Fallada fallada_ = Fallada::Cap;
};
