/*
 * Turns a query object into the lines of one SQL statement for a given database kind. TextSQL
 * settles the statement letter, fixes the schema prefix, checks the names and then gathers lines
 * by letter; a SELECT passes through linesSelect, which calls liniesFrom and liniesWhere in the
 * order the clauses need. The static pieces (macros, concatenation, conditions, date functions)
 * depend on their arguments alone and feed the text that those methods join. The first refusal is
 * kept in refus_ and makes TextSQL return an empty list, while obertes_ tells liniesWhere whether
 * a WHERE is already open. Rendering rewrites parts of p_ itself, such as the letter, the Access
 * table names and the SELECT fields.
 */
#include "common/RenderSQL.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include "common/ConnexioBD.h"
#include "common/DataHora.h"

namespace {

// Guards fontInstalada, which establirFontColumnes may replace while another thread renders an
// INSERT.
QMutex mutexFont;
TFontColumnes fontInstalada;

// Gives out a copy made under the lock, so that comprovarAmplades calls the source with the mutex
// already released.
TFontColumnes fontColumnes() {
    QMutexLocker lock(&mutexFont);
    return fontInstalada;
}

// Text scanning that never looks inside single-quoted literals ('' inside a
// literal toggles twice, so it needs no special case).

int buscarFora(const QString& s, QChar c, int des = 0) {
    bool dins = false;
    // The scan starts at 0 even when des is greater, because whether des lies inside a literal
    // depends on the quotes before it. In "'a)' )" with des 2, the ")" at 2 is still quoted and
    // the result is 5.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\''))
            dins = !dins;
        else if (!dins && i >= des && s[i] == c)
            return i;
    }
    return -1;
}

// The ")" that closes the "(" at obre, or -1.
int parentesiTancat(const QString& s, int obre) {
    // The quote state starts as "outside", so obre must be the position of a "(" that is not in a
    // literal. For "f(a,')',(b))" and obre 1 the result is 11: the quoted ")" is skipped and the
    // one at 10 only closes the inner level.
    bool dins = false;
    int nivell = 0;
    for (int i = obre; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == QLatin1Char('\''))
            dins = !dins;
        else if (dins)
            continue;
        else if (ch == QLatin1Char('('))
            ++nivell;
        else if (ch == QLatin1Char(')') && --nivell == 0)
            return i;
    }
    return -1;
}

// Splits at sep outside literals (and, when asked, outside parentheses); the
// parts are trimmed, empty ones kept only when asked.
QStringList trossejar(const QString& s, QChar sep, bool foraParentesis, bool ambBuits = false) {
    // "a, 'x,y', f(b,c)" cut at "," gives three parts when parentheses are respected, and four
    // ("a", "'x,y'", "f(b", "c)") when they are not.
    QStringList r;
    QString act;
    bool dins = false;
    int nivell = 0;
    auto tancar = [&] {
        const QString t = act.trimmed();
        if (ambBuits || !t.isEmpty()) r << t;
        act.clear();
    };
    for (const QChar ch : s) {
        if (ch == QLatin1Char('\'')) dins = !dins;
        if (!dins) {
            if (ch == QLatin1Char('('))
                ++nivell;
            else if (ch == QLatin1Char(')'))
                --nivell;
            else if (ch == sep && (!foraParentesis || nivell <= 0)) {
                // The separator is dropped here. A stray ")" takes nivell below zero, which still
                // counts as outside parentheses.
                tancar();
                continue;
            }
        }
        act += ch;
    }
    // The last part has no separator behind it. With ambBuits an empty text therefore gives one
    // empty part, without it an empty list.
    tancar();
    return r;
}

// "#B" (either case) becomes a quoted blank and "#/" a quoted slash.
QString substituirSimples(const QString& s) {
    QString r;
    bool dins = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == QLatin1Char('\'')) dins = !dins;
        // A "#" at the very end has no letter and is copied as it is; other "#letter" pairs are
        // also left, for expandirPeca. The quotes written to r do not touch dins, which follows s
        // alone: "a,#B,b" becomes "a,' ',b".
        if (!dins && ch == QLatin1Char('#') && i + 1 < s.size()) {
            const QChar seg = s[i + 1];
            if (seg == QLatin1Char('B') || seg == QLatin1Char('b')) {
                r += QStringLiteral("' '");
                ++i;
                continue;
            }
            if (seg == QLatin1Char('/')) {
                r += QStringLiteral("'/'");
                ++i;
                continue;
            }
        }
        r += ch;
    }
    return r;
}

// Replaces each c outside literals by per, adding no blanks around it: "x & y" needs its own
// blanks to become "x AND y". The inserted text is not scanned again.
QString substituirFora(const QString& s, QChar c, const QString& per) {
    QString r;
    bool dins = false;
    for (const QChar ch : s) {
        if (ch == QLatin1Char('\'')) dins = !dins;
        if (!dins && ch == c)
            r += per;
        else
            r += ch;
    }
    return r;
}

// ASCII only, unlike QChar::isLetter, so an accented letter neither names a macro nor extends a
// word.
bool esLletraAscii(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
// Digits are not counted. In ambIfNull "MAX2(x)" is passed over all the same, because no "("
// follows the name directly.
bool esLletraParaula(QChar c) { return esLletraAscii(c) || c == QLatin1Char('_'); }
// Looks at the two ends only; the size test keeps a lone quote from counting as both of them.
bool esLiteral(const QString& p) {
    return p.size() >= 2 && p.startsWith(QLatin1Char('\'')) && p.endsWith(QLatin1Char('\''));
}
// An expression cast to text in the dialect of a kind.
QString textDe(int tipus, const QString& e) {
    switch (tipus) {
        case BD_ORACLE: return QStringLiteral("TO_NCHAR(") + e + QLatin1Char(')');
        case BD_SQLSERVER: return QStringLiteral("CAST(") + e + QStringLiteral(" AS NVARCHAR(4000))");
        case BD_ACCESS: return QStringLiteral("CStr(") + e + QLatin1Char(')');
        case BD_SQLITE: return QStringLiteral("CAST(") + e + QStringLiteral(" AS TEXT)");
        // The MySQL kinds end here; their CAST takes CHAR, not VARCHAR, as the text type.
        default: return QStringLiteral("CAST(") + e + QStringLiteral(" AS CHAR)");
    }
}

// A prefix letter of a join reference: anything but a digit, "-", backspace, CR.
bool esPrefix(QChar c) { return !(c.isDigit() || c == QLatin1Char('-') || c == QChar(8) || c == QChar(13)); }

// qualified name (a, a.b, a.b.c) or a bracketed one ("[two words]").
bool nomQualificat(const QString& s) {
    // Ends in \z because "$" would also accept a line break after the name. The bracketed form
    // admits no "]" inside, so it cannot be closed early, and up to two dotted names may follow
    // either form.
    static const QRegularExpression re(
        QStringLiteral("^(\\[[A-Za-z0-9_ ]+\\]|[A-Za-z_][A-Za-z0-9_]*)(\\.[A-Za-z_][A-Za-z0-9_]*){0,2}\\z"));
    return re.match(s).hasMatch();
}
// An ORDER BY term: an expression the program builds from names, numbers,
// quoted literals, calls, operators and the words of CASE, COLLATE and the
// sort direction ("COALESCE(a,b)", "CASE WHEN x=1 THEN 0 ELSE 1 END",
// "RegNom COLLATE NOCASE DESC"). Refused: anything that could end the
// statement or open another one (";", comments, a subquery, unbalanced
// parentheses or quotes, other keywords).
bool termeOrdre(const QString& s) {
    // \G ties each match to the current position, so no character can be skipped between two
    // tokens. Group 2 is a name and group 5 an operator, both examined below; a ";" fits no group
    // and fails the match.
    static const QRegularExpression testimoni(QStringLiteral(
        "\\G\\s*(?:('(?:[^']|'')*')|([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*){0,2})|"
        "(\\[[A-Za-z0-9_ ]+\\])|([0-9]+(?:\\.[0-9]+)?)|(<>|<=|>=|\\|\\||[-+*/%(),=<>]))"));
    // This also refuses the empty pieces that validarNoms keeps when it cuts "a,,b".
    if (s.trimmed().isEmpty()) return false;
    // No comment may hide the rest of the statement.
    QString fora;
    bool dins = false;
    for (const QChar ch : s) {
        if (ch == QLatin1Char('\'')) dins = !dins;
        else if (!dins) fora += ch;
    }
    if (fora.contains(QLatin1String("--")) || fora.contains(QLatin1String("/*"))) return false;
    int nivell = 0;
    int pos = 0;
    while (pos < s.size()) {
        // The pattern needs a token after its blanks, so trailing blanks must end the loop here or
        // they would be refused.
        if (s.mid(pos).trimmed().isEmpty()) break;
        const QRegularExpressionMatch m = testimoni.match(s, pos);
        if (!m.hasMatch() || m.capturedLength() == 0) return false;
        pos = int(m.capturedEnd());
        const QString nom = m.captured(2);
        static const QStringList prohibides = {
            QStringLiteral("SELECT"), QStringLiteral("UNION"),  QStringLiteral("FROM"),   QStringLiteral("INSERT"),
            QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("DROP"),   QStringLiteral("EXEC"),
            QStringLiteral("EXECUTE"), QStringLiteral("INTO"),  QStringLiteral("WHERE"),  QStringLiteral("LIMIT")};
        // The whole name is compared, in either case, so a column such as FromDate passes.
        if (prohibides.contains(m.captured(2), Qt::CaseInsensitive)) return false;
        const QString op = m.captured(5);
        // The level may not drop below zero at any point: "a)(b" is refused at its first ")"
        // although the counts match at the end.
        if (op == QLatin1String("("))
            ++nivell;
        else if (op == QLatin1String(")") && --nivell < 0)
            return false;
    }
    return nivell == 0;
}

// SQLite: the first whole-word call of nom (same case) outside literals is
// wrapped in IFNULL(..., 0), then its arguments and the rest of the text.
QString ambIfNull(const QString& text, const QString& nom) {
    // Example: "MAX(a)+1" with nom MAX gives " IFNULL(MAX(a), 0)+1".
    bool dins = false;
    for (int i = 0; i + nom.size() <= text.size(); ++i) {
        if (text[i] == QLatin1Char('\'')) {
            dins = !dins;
            continue;
        }
        if (dins || !QStringView(text).mid(i).startsWith(nom)) continue;
        const int fi = i + int(nom.size());
        // Whole words only: the MAX in "CLIMAX(" or "MAXIM(" is left alone.
        if ((i > 0 && esLletraParaula(text[i - 1])) || (fi < text.size() && esLletraParaula(text[fi])))
            continue;
        int obre = fi;
        while (obre < text.size() && text[obre] == QLatin1Char(' ')) ++obre;
        if (obre >= text.size() || text[obre] != QLatin1Char('(')) continue;  // not a call
        const int tanca = parentesiTancat(text, obre);
        // Without its closing parenthesis the call cannot be wrapped, and the text is returned
        // unchanged.
        if (tanca < 0) return text;
        // Only the arguments and the text after the call are scanned again, so the name just
        // wrapped is not met twice and the recursion ends. Both cuts lie outside literals, which
        // lets each inner scan start with its quote state off.
        return text.left(i) + QStringLiteral(" IFNULL(") + text.mid(i, obre - i) + QLatin1Char('(') +
               ambIfNull(text.mid(obre + 1, tanca - obre - 1), nom) + QStringLiteral("), 0)") +
               ambIfNull(text.mid(tanca + 1), nom);
    }
    return text;
}

// One piece of an item (no comma outside literals at the start): every
// "#letter" from the first on, until none is left or one is not a macro.
QString expandirPeca(int tipus, QString peca) {
    // The count bounds the loop, whatever a replacement puts back into the text.
    for (int volta = 0; volta < 1000; ++volta) {
        const int p = buscarFora(peca, QLatin1Char('#'));
        // A final "#" or one before a non-letter ends the expansion; it and what follows stay as
        // written.
        if (p < 0 || p + 1 >= peca.size() || !esLletraAscii(peca[p + 1])) break;
        const QChar lletra = peca[p + 1];
        const QString cap = peca.left(p);
        const QString resta = peca.mid(p + 2);
        // The text between the first "(" of t and its ")", and what follows.
        auto arguments = [](const QString& t, QString& dins, QString& despres) {
            // Fails when there is no "(" or it is never closed. The macro cases then return an
            // empty text, and ExpandirMacros leaves out the whole piece, including what stood
            // before the macro.
            const int obre = buscarFora(t, QLatin1Char('('));
            const int tanca = obre < 0 ? -1 : parentesiTancat(t, obre);
            if (tanca < 0) return false;
            dins = t.mid(obre + 1, tanca - obre - 1);
            despres = t.mid(tanca + 1);
            return true;
        };
        QString dins, despres;
        switch (lletra.unicode()) {
            case 'D': peca = cap + QLatin1Char(',') + TRenderSQL::ExpandirMacros(tipus, resta); break;
            case 'S': peca = cap + QStringLiteral("','") + TRenderSQL::ExpandirMacros(tipus, resta); break;
            case 'C':
                // The rest is expanded first, so the ";" cut sees finished arguments. MySQL and
                // Oracle results come back with "#D" between arguments, which the next rounds turn
                // into commas: "#C(a;'x')" becomes "CONCAT(COALESCE(a,'')#D'x')" and then
                // "CONCAT(COALESCE(a,''),'x')".
                if (!arguments(TRenderSQL::ExpandirMacros(tipus, resta), dins, despres)) return {};
                peca =
                    cap + TRenderSQL::Concatenar(tipus, trossejar(dins, QLatin1Char(';'), false)) + despres;
                break;
            case 'I': {
                if (!arguments(TRenderSQL::ExpandirMacros(tipus, resta), dins, despres)) return {};
                // The arguments are written with "#D", because ExpandirMacros cuts at real commas
                // before this point. "#I(a>b#Da#Db)" has its rest expanded to "(a>b,a,b)", and
                // SQLite gets "CASE WHEN a>b THEN a ELSE b END".
                const QStringList parts = trossejar(dins, QLatin1Char(','), true, true);
                // Empty parts were kept above so that they count: "(c,,b)" still has three
                // arguments, with an empty middle one.
                if (parts.size() != 3) return {};
                peca = cap + TRenderSQL::Condicional(tipus, parts[0], parts[1], parts[2]) + despres;
                break;
            }
            case 'F':
            case 'M':
            case 'Q':
            case 'W':
            case 'X':
            case 'Y':
                // The rest is not expanded beforehand here; macros still present in the text are
                // left to the next rounds.
                if (!arguments(resta, dins, despres)) return {};
                peca = cap + TRenderSQL::FuncioData(tipus, lletra, dins) + despres;
                break;
            // An unknown letter stops the work at once, so macros after it in the same piece stay
            // unexpanded too.
            default: return peca;
        }
        peca = substituirSimples(peca);
    }
    return peca;
}

}  // namespace

// Replaces the source that comprovarAmplades asks for column widths; an empty one turns that check
// off. A check already running on another thread works with its own copy and may still call the
// old source after this returns.
void establirFontColumnes(TFontColumnes font) {
    QMutexLocker lock(&mutexFont);
    fontInstalada = std::move(font);
}

// ---- pieces ----------------------------------------------------------------

bool TRenderSQL::NomValid(const QString& nom) {
    // [A-Za-z_][A-Za-z0-9_]*, ASCII only.
    if (nom.isEmpty()) return false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        const bool lletra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        // A digit is accepted from the second character on: "a1" is valid, "1a" is not.
        if (!lletra && (i == 0 || c < u'0' || c > u'9')) return false;
    }
    return true;
}

// Accepts a name or "table.column". "a.b.c" fails because the part after the first dot still holds
// one, and ".a" or "a." because one side is empty.
bool TRenderSQL::NomColumnaValid(const QString& nom) {
    const qsizetype punt = nom.indexOf(QLatin1Char('.'));
    if (punt < 0) return NomValid(nom);
    return NomValid(nom.left(punt)) && NomValid(nom.mid(punt + 1));
}

// A text without "#" outside literals comes back untouched, blanks included. Otherwise, if macros
// remain after the simple ones, the pieces are trimmed, expanded one by one and joined again: "a ,
// #Y(d)" gives "a,YEAR(d)" on MySQL.
QString TRenderSQL::ExpandirMacros(int tipus, const QString& item) {
    if (buscarFora(item, QLatin1Char('#')) < 0) return item;
    const QString simple = substituirSimples(item);
    if (buscarFora(simple, QLatin1Char('#')) < 0) return simple;
    QStringList peces;
    // The cut ignores parentheses, so a comma inside a macro's arguments has to be written "#D" or
    // the macro would be split in two.
    for (const QString& peca : trossejar(simple, QLatin1Char(','), false)) {
        const QString expandida = expandirPeca(tipus, peca);
        if (!expandida.isEmpty()) peces << expandida;
    }
    return peces.join(QLatin1Char(','));
}

// The prefix carries its dot, ready to stand before a table name. It is empty for kinds other than
// Oracle and SQL Server; validarNoms relies on that to skip a schema that never reaches the text.
QString TRenderSQL::PrefixEsquema(int tipus, const QString& esquema) {
    if ((tipus != BD_ORACLE && tipus != BD_SQLSERVER) || esquema.isEmpty()) return {};
    // On SQL Server the sa login works as the user dbo, so its tables are found under that schema.
    if (tipus == BD_SQLSERVER && esquema == QLatin1String("sa")) return QStringLiteral("dbo.");
    return esquema + QLatin1Char('.');
}

// Joins parts as text, turning NULL columns into '' so that one of them does not empty the whole
// result. Fewer than two parts come back as given, with no cast. The MySQL and Oracle forms hold
// "#D" for their commas, so the caller must still expand the result.
QString TRenderSQL::Concatenar(int tipus, const QStringList& parts) {
    if (parts.size() < 2) return parts.join(QLatin1Char(';'));
    auto coalesce = [](const QString& p) { return QStringLiteral("COALESCE(") + p + QStringLiteral(",'')"); };
    QStringList r;
    switch (tipus) {
        case BD_MYSQL_ODBC:
        case BD_MYSQL:
            for (const QString& p : parts) {
                // A part that still begins with a macro goes in unwrapped and is resolved when the
                // caller expands the result.
                const bool macro =
                    p.size() > 1 && p[0] == QLatin1Char('#') && QStringLiteral("BCDFIMSXY").contains(p[1]);
                r << (esLiteral(p) || macro ? p : coalesce(p));
            }
            return QStringLiteral("CONCAT(") + r.join(QStringLiteral("#D")) + QLatin1Char(')');
        case BD_ACCESS:
            for (const QString& p : parts)
                r << (esLiteral(p) ? p
                                   : QStringLiteral("Iif(") + p + QStringLiteral(" IS NULL,'',") + p +
                                         QLatin1Char(')'));
            return r.join(QStringLiteral(" & "));
        case BD_ORACLE: {
            // Oracle's CONCAT takes two arguments, so the calls are nested, with one closing
            // parenthesis for each part but the last. For a, b and 'x' the result is
            // "CONCAT(COALESCE(a,'')#DCONCAT(COALESCE(b,'')#D'x'))".
            for (int i = 0; i + 1 < parts.size(); ++i) {
                const QString& p = parts[i];
                const QString maj = p.toUpper();
                const bool tal =
                    esLiteral(p) || maj == QLatin1String("REGNUM") || maj == QLatin1String("REGBASE");
                r << QStringLiteral("CONCAT(") + (tal ? p : coalesce(p));
            }
            return r.join(QStringLiteral("#D")) + QStringLiteral("#D") + parts.last() +
                   QString(parts.size() - 1, QLatin1Char(')'));
        }
        case BD_SQLSERVER:
            // "+" adds when one side is a number: every column goes to text first.
            for (const QString& p : parts)
                r << (esLiteral(p) ? p : coalesce(QStringLiteral("CAST(") + p + QStringLiteral(" AS NVARCHAR(4000))")));
            return r.join(QStringLiteral("+"));
        case BD_SQLITE:
            for (const QString& p : parts) r << (esLiteral(p) ? p : coalesce(p));
            return r.join(QStringLiteral(" || "));
        default: return {};
    }
}

// The pieces go in as they are, and c must be a condition, since it lands after WHEN or as the
// first argument of IF. For "a>b", 1 and 0 Access gets "IIF(a>b,1,0)".
QString TRenderSQL::Condicional(int tipus, const QString& c, const QString& a, const QString& b) {
    const QChar coma = QLatin1Char(',');
    switch (tipus) {
        case BD_ACCESS: return QStringLiteral("IIF(") + c + coma + a + coma + b + QLatin1Char(')');
        case BD_ORACLE:     // a comparison is no value in Oracle SQL (no DECODE of it)
        case BD_SQLITE:
        case BD_SQLSERVER:  // SQL Server has no IF() function
            return QStringLiteral("CASE WHEN ") + c + QStringLiteral(" THEN ") + a +
                   QStringLiteral(" ELSE ") + b + QStringLiteral(" END");
        default: return QStringLiteral("IF (") + c + coma + a + coma + b + QLatin1Char(')');
    }
}

// Week and weekday give MySQL's numbers on every kind: WEEK(e,1) (weeks from
// Monday, week 1 the first with four days in the year, 0 before it, 53 for
// the last days that ISO counts in the next year's week 1), WEEKDAY 0 Monday
// - 6 Sunday. Oracle counts the weekday from the Monday of the ISO week
// (TRUNC(e,'IW')), which no session setting moves.
QString TRenderSQL::FuncioData(int tipus, QChar lletra, const QString& e) {
    // Puts e in place of every "$" of a pattern. The week formulas use it more than once, so the
    // expression is repeated in the statement.
    auto f = [&e](const char* patro) { return QString::fromLatin1(patro).replace(QStringLiteral("$"), e); };
    switch (lletra.unicode()) {
        case 'F': return SqlFormatData(e, 2, tipus);
        case 'M':
            // TO_CHAR gives text, so March reads '03' on Oracle while the other kinds give the
            // number 3.
            if (tipus == BD_ORACLE) return f("TO_CHAR($,'MM')");
            if (tipus == BD_SQLITE) return f("CAST(STRFTIME('%m', $) AS INTEGER)");
            return f("MONTH($)");
        case 'Q':
            if (tipus == BD_ORACLE) return f("TO_CHAR($,'Q')");
            // Integer division makes the quarter: May gives (5 - 1) / 3 + 1 = 2.
            if (tipus == BD_SQLITE) return f("((CAST(STRFTIME('%m', $) AS 'INT') - 1) / 3) + 1");
            if (tipus == BD_SQLSERVER) return f("DATEPART(quarter, $)");
            if (tipus == BD_ACCESS) return f("DatePart('q', $)");
            return f("QUARTER($)");
        // The formulas compute (day of year - weekday + 9) / 7 in whole numbers, Monday being 0.
        // With 1 January on a Thursday that is (1 - 3 + 9) / 7 = 1; on a Friday it is (1 - 4 + 9)
        // / 7 = 0, as only three days of that week fall in the year.
        case 'W':
            if (tipus == BD_ORACLE)
                return f("TRUNC((TO_NUMBER(TO_CHAR($,'DDD')) - (TRUNC($) - TRUNC($,'IW')) + 9) / 7)");
            if (tipus == BD_SQLITE)
                return f(
                    "((CAST(STRFTIME('%j', $) AS INTEGER) - (CAST(STRFTIME('%w', $) AS INTEGER) + 6) % 7 + "
                    "9) / 7)");
            // Adding @@DATEFIRST cancels the session's first day of the week. A Monday is weekday
            // 2 with DATEFIRST 7 and weekday 1 with DATEFIRST 1; (2 + 7 + 5) % 7 and (1 + 1 + 5) %
            // 7 are both 0.
            if (tipus == BD_SQLSERVER)
                return f("((DATEPART(dayofyear, $) - (DATEPART(weekday, $) + @@DATEFIRST + 5) % 7 + 9) / 7)");
            // Weekday(..., 2) counts Monday as 1, hence 10 where the other formulas add 9; "\" is
            // Access's whole-number division.
            if (tipus == BD_ACCESS) return f("((DatePart('y', $) - Weekday($, 2) + 10) \\ 7)");
            return f("WEEK($,1)");
        case 'X':
            if (tipus == BD_ORACLE) return f("(TRUNC($) - TRUNC($,'IW'))");
            // %w counts Sunday as 0, so adding 6 modulo 7 moves Monday to 0 and Sunday to 6.
            if (tipus == BD_SQLITE) return f("((CAST(STRFTIME('%w', $) AS INTEGER) + 6) % 7)");
            if (tipus == BD_SQLSERVER) return f("((DATEPART(weekday, $) + @@DATEFIRST + 5) % 7)");
            if (tipus == BD_ACCESS) return f("(Weekday($, 2) - 1)");
            return f("WEEKDAY($)");
        case 'Y':
            if (tipus == BD_ORACLE) return f("TO_CHAR($,'YYYY')");
            if (tipus == BD_SQLITE) return f("CAST(STRFTIME('%Y', $) AS INTEGER)");
            return f("YEAR($)");
        default: return {};
    }
}

// An aggregate over no rows is NULL; the wrapping makes it read 0. Lines are treated one at a
// time, so a call must open and close on the same line to be wrapped. The text added holds none of
// the four names, so a later pass does not wrap an earlier one's work.
QStringList TRenderSQL::AdaptarSqlite(const QStringList& linies) {
    QStringList r = linies;
    for (const char* nom : {"MAX", "MIN", "SUM", "AVG"})
        for (QString& l : r) l = ambIfNull(l, QLatin1String(nom));
    return r;
}

// Puts AS between an expression and its alias in each comma-separated piece: "f(a, b) t" becomes
// "f(a, b) AS t". The pieces are trimmed and joined with bare commas.
QString TRenderSQL::AliesAccess(const QString& item) {
    QStringList peces = trossejar(item, QLatin1Char(','), true, true);
    for (QString& peca : peces) {
        QStringList paraules;
        QString act;
        bool cometes = false;
        int claudators = 0;
        int parentesis = 0;
        // The added blank closes the last word, which would otherwise never reach paraules.
        for (const QChar ch : peca + QLatin1Char(' ')) {
            if (ch == QLatin1Char('\''))
                cometes = !cometes;
            else if (!cometes && ch == QLatin1Char('['))
                ++claudators;
            else if (!cometes && ch == QLatin1Char(']'))
                --claudators;
            else if (!cometes && ch == QLatin1Char('('))
                ++parentesis;
            else if (!cometes && ch == QLatin1Char(')'))
                --parentesis;
            // Blanks inside quotes, brackets or parentheses belong to the word, so "[two words] t"
            // counts as two words.
            if (ch == QLatin1Char(' ') && !cometes && claudators <= 0 && parentesis <= 0) {
                if (!act.isEmpty()) paraules << act;
                act.clear();
            } else {
                act += ch;
            }
        }
        // Exactly two words mean expression and alias. "a AS b" already has three and stays, which
        // also makes a second pass harmless, and "DISTINCT a" has no alias.
        if (paraules.size() == 2 && paraules[0].compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) != 0)
            peca = paraules[0] + QStringLiteral(" AS ") + paraules[1];
    }
    return peces.join(QLatin1Char(','));
}

// ---- rendering -------------------------------------------------------------

struct TRenderSQL::TRefUnio {
    // Zero-based positions in Taules and CampsUnio. A -1, which the dotted reading also gives for
    // an unreadable number, makes referencia return nothing.
    int taula = -1;
    int camp = -1;
    QChar prefix;
};

TRenderSQL::TRenderSQL(int tipusBD, TParamConsulta& p, const TVariantConsulta& variant)
    : tipus_(tipusBD), p_(p), variant_(variant) {}

// Keeps the first refusal until the next TextSQL, so later ones do not hide the cause. It always
// returns false, which lets a check end with "return refusar(...)".
bool TRenderSQL::refusar(const QString& rutina, const QString& codi, const QString& detall) {
    if (!refus_) refus_ = TRefusSQL{rutina, codi, detall};
    return false;
}

// Checks the names that go into the text unquoted, before any line is built. Camps is examined for
// an INSERT only, where it must hold plain column names; elsewhere it may hold expressions and
// macros.
bool TRenderSQL::validarNoms() {
    auto noValid = [this](const QString& nom) {
        return refusar(QStringLiteral("TextSQL"), QStringLiteral("C00003"),
                       QStringLiteral("Nom no vàlid:[") + nom + QLatin1Char(']'));
    };
    // Needs prefix_ already computed: an empty prefix means that the schema will not appear in the
    // statement.
    if (!prefix_.isEmpty() && !NomValid(p_.Esquema)) return noValid(p_.Esquema);
    for (const QString& t : p_.Taules)
        if (!nomQualificat(t)) return noValid(t);
    for (const QString& a : p_.Alies)
        if (!a.isEmpty() && !NomValid(a)) return noValid(a);
    for (const QString& c : p_.CampsUnio)
        if (!nomQualificat(c)) return noValid(c);
    // One entry may hold several terms. The cut respects parentheses, so "COALESCE(a,b)" stays one
    // term, and empty terms are kept so that termeOrdre refuses them.
    for (const QString& o : p_.Ordre)
        for (const QString& terme : trossejar(o, QLatin1Char(','), true, true))
            if (!termeOrdre(terme)) return noValid(o);
    if (p_.Tipus == QLatin1Char('I'))
        for (const QString& c : p_.Camps)
            for (const QString& nom : trossejar(c, QLatin1Char(','), false, true))
                if (!nomQualificat(nom)) return noValid(c);
    return true;
}

// Returns the statement's lines, or an empty list when it is refused or there is nothing to
// render. State from an earlier call is reset first, but changes made to p_ remain.
QStringList TRenderSQL::TextSQL() {
    refus_.reset();
    obertes_ = false;
    // Kind letter.
    if (!p_.Sets.isEmpty())
        p_.Tipus = QLatin1Char('U');
    else if (!p_.Valors.isEmpty())
        p_.Tipus = QLatin1Char('I');
    else if (p_.Tipus.isNull())
        p_.Tipus = QLatin1Char('S');
    // Must come before validarNoms, which accepts a blank in a table name only within brackets.
    if (tipus_ == BD_ACCESS)
        for (QString& t : p_.Taules) {
            t = t.trimmed();
            if (t.contains(QLatin1Char(' ')) && !t.contains(QLatin1Char('[')))
                t = QLatin1Char('[') + t + QLatin1Char(']');
        }
    // Must be set before validarNoms, which uses it to decide whether the schema is checked.
    prefix_ = PrefixEsquema(tipus_, p_.Esquema);
    if (!validarNoms()) return {};

    // Read only after the letter is settled: filled Sets force U, otherwise filled Valors force I,
    // whatever letter was given, and a null letter becomes S.
    const QChar tipus = p_.Tipus;
    const bool ambTaula = tipus == QLatin1Char('D') || tipus == QLatin1Char('I') || tipus == QLatin1Char('U');
    // These three kinds read Taules[0] directly, so an empty list must be stopped here.
    if (ambTaula && p_.Taules.isEmpty()) {
        refusar(QStringLiteral("TextSQL"), QStringLiteral("C00003"), QStringLiteral("Sense taula"));
        return {};
    }
    QStringList l;
    switch (tipus.unicode()) {
        case 'D':
            l << QStringLiteral("DELETE FROM ") + prefix_ + p_.Taules[0];
            // With no conditions no WHERE line is added, and the DELETE then reaches every row of
            // the table.
            liniesWhere(l);
            break;
        case 'I':
            if (p_.Valors.isEmpty()) {
                refusar(QStringLiteral("TextSQL"), QStringLiteral("C00003"), QStringLiteral("Sense valors"));
                return {};
            }
            // A false result has already recorded its refusal, so nothing more is reported here.
            if (tipus_ == BD_ORACLE && variant_.comprovarAmplades && !comprovarAmplades()) return {};
            if (tipus_ == BD_SQLITE && variant_.insercioSubstitueix)
                l << QStringLiteral("INSERT OR REPLACE INTO ") + p_.Taules[0];
            else
                l << QStringLiteral("INSERT INTO ") + prefix_ + p_.Taules[0];
            // Without column names the values follow the table's own column order.
            l << (p_.Camps.isEmpty()
                      ? QString()
                      : QLatin1Char('(') + p_.Camps.join(QLatin1Char(',')) + QLatin1Char(')')) +
                     QStringLiteral(" VALUES ");
            l << QLatin1Char('(') + p_.Valors.join(QLatin1Char(',')) + QLatin1Char(')');
            break;
        case 'U':
            l << QStringLiteral("UPDATE ") + prefix_ + p_.Taules[0];
            if (p_.Sets.isEmpty()) break;
            l << QStringLiteral("SET ") + p_.Sets[0];
            for (int k = 1; k < p_.Sets.size(); ++k) l << QStringLiteral(" , ") + p_.Sets[k];
            liniesWhere(l);
            break;
        case 'T':
            // When the variant does not allow this letter the list stays empty and no refusal is
            // recorded.
            if (!variant_.tipusT) break;
            if (!p_.TextInicial.isEmpty()) l << p_.TextInicial;
            [[fallthrough]];
        case 'S':
        case 'K': l += linesSelect(); break;
        case 'E':
        case 'O':
            // Nothing to write is no error: the empty list comes without a refusal.
            if (p_.TextInicial.isEmpty() && p_.Camps.isEmpty()) return {};
            if (!p_.TextInicial.isEmpty()) l << p_.TextInicial;
            for (int k = 0; k < p_.Camps.size(); ++k)
                l << (k ? QStringLiteral(",") : QString()) + p_.Camps[k];
            liniesWhere(l);
            if (!p_.TextFinal.isEmpty()) l << p_.TextFinal;
            break;
        default: break;
    }
    // A join refused in linesSelect arrives here; whatever lines were gathered are thrown away.
    if (refus_) return {};
    return tipus_ == BD_SQLITE ? AdaptarSqlite(l) : l;
}

QStringList TRenderSQL::linesSelect() {
    // Zero or a negative number means no limit: the limit branches below ask for n > 0 or n >= 1.
    const int n = p_.Limit;
    const QString limit = QString::number(n);
    QString select = QStringLiteral("SELECT ");
    for (QString& item : p_.Camps) {
        // The alias has to be found before the macros are expanded. "#C(a;b) n" is two words now,
        // but its expansion holds " & " outside parentheses and would no longer look like an
        // expression with an alias.
        if (tipus_ == BD_ACCESS) item = AliesAccess(item);
        item = ExpandirMacros(tipus_, item);
    }
    QString items = p_.Camps.isEmpty() ? QStringLiteral("*") : p_.Camps.join(QLatin1Char(','));
    // DISTINCT comes before TOP, and Oracle must count rows after it.
    static const QRegularExpression distinct(QStringLiteral("^\\s*DISTINCT\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only the start of the joined fields is looked at, so DISTINCT must open the first field.
    const bool esDistinct = distinct.match(items).hasMatch();
    if ((tipus_ == BD_ACCESS || tipus_ == BD_SQLSERVER) && n > 0) {
        if (esDistinct) {
            // DISTINCT is taken out of the fields and written again before TOP: "DISTINCT a,b"
            // with limit 5 becomes "SELECT DISTINCT TOP 5 a,b".
            items.remove(distinct);
            select += QStringLiteral("DISTINCT");
        }
        select += QStringLiteral(" TOP ") + limit + QLatin1Char(' ');
    }
    select += items;
    QStringList l{select};
    if (!p_.Taules.isEmpty() && !liniesFrom(l)) return {};
    // Oracle limits rows with ROWNUM, which counts before ORDER BY and GROUP
    // BY: such statements are wrapped so that the limit applies to their result.
    const bool embolcall =
        tipus_ == BD_ORACLE && n > 0 &&
        (esDistinct || !p_.Ordre.isEmpty() || !p_.Grup.isEmpty() || !p_.Having.isEmpty());
    // The ROWNUM test takes the WHERE for itself, and obertes_ makes liniesWhere go on with AND:
    // "WHERE (ROWNUM <=5)" and then " AND (a=1)".
    if (tipus_ == BD_ORACLE && n > 0 && !embolcall) {
        l << QStringLiteral("WHERE (ROWNUM <=") + limit + QLatin1Char(')');
        obertes_ = true;
    }
    liniesWhere(l);
    // Works on copies, so unlike Camps these lists stay in p_ as the caller wrote them.
    auto expandides = [this](const QStringList& items) {
        QStringList r;
        for (const QString& i : items) r << ExpandirMacros(tipus_, i);
        return r.join(QLatin1Char(','));
    };
    if (!p_.Grup.isEmpty()) l << QStringLiteral("GROUP BY ") + expandides(p_.Grup);
    if (!p_.Having.isEmpty()) l << QStringLiteral("HAVING ") + expandides(p_.Having);
    if (!p_.Ordre.isEmpty()) {
        QStringList items;
        // Direccions runs parallel to Ordre. A missing entry or a letter other than D adds
        // nothing, which leaves the direction to the term itself or to SQL's ascending default.
        for (int k = 0; k < p_.Ordre.size(); ++k)
            items << p_.Ordre[k] + (k < p_.Direccions.size() && p_.Direccions[k] == QLatin1Char('D')
                                        ? QStringLiteral(" DESC")
                                        : QString());
        l << QStringLiteral("ORDER BY ") + items.join(QLatin1Char(','));
    }
    if ((tipus_ == BD_MYSQL_ODBC || tipus_ == BD_MYSQL || tipus_ == BD_SQLITE) && n >= 1)
        l << QStringLiteral("LIMIT ") + limit;
    // With limit 10 the finished statement ends up between "SELECT * FROM (" and ") WHERE (ROWNUM
    // <=10)", so rows are counted once they are grouped and sorted.
    if (embolcall) {
        l.prepend(QStringLiteral("SELECT * FROM ("));
        l << QStringLiteral(") WHERE (ROWNUM <=") + limit + QLatin1Char(')');
    }
    return l;
}

// Each condition gets its own parentheses, so an OR inside one cannot mix with its neighbours.
// "a=1" and "b=2" with connector O give "WHERE (a=1)" and " OR (b=2)".
void TRenderSQL::liniesWhere(QStringList& l) {
    for (int k = 0; k < p_.Condicions.size(); ++k) {
        const QString c = QLatin1Char('(') + ExpandirMacros(tipus_, p_.Condicions[k]) + QLatin1Char(')');
        if (k == 0) {
            l << (obertes_ ? QStringLiteral(" AND ") : QStringLiteral("WHERE ")) + c;
            continue;
        }
        // Connector k - 1 stands between conditions k - 1 and k; when the list is too short, A is
        // assumed.
        const QChar connector = k - 1 < p_.Connectors.size() ? p_.Connectors[k - 1] : QLatin1Char('A');
        if (connector == QLatin1Char('A') || connector == QLatin1Char('B'))
            l << QStringLiteral(" AND ") + c;
        else if (connector == QLatin1Char('O'))
            l << QStringLiteral(" OR ") + c;
    }
}

// A position beyond the list yields no alias. AS is written for Access only, since Oracle does not
// accept it before a table alias.
QString TRenderSQL::textAlies(int t) const {
    const QString a = p_.Alies.value(t);
    if (a.isEmpty()) return {};
    return (tipus_ == BD_ACCESS ? QStringLiteral(" AS ") : QStringLiteral(" ")) + a;
}

// Turns table and column positions into "table.column", or nothing when either is out of range.
// When aliases are given at all, the list must reach the table referred to; an empty alias in it
// falls back to the prefixed table name.
std::optional<QString> TRenderSQL::referencia(const TRefUnio& r) {
    const bool aliesCurt = !p_.Alies.isEmpty() && r.taula >= p_.Alies.size();
    if (r.taula < 0 || r.taula >= p_.Taules.size() || r.camp < 0 || r.camp >= p_.CampsUnio.size() ||
        aliesCurt)
        return std::nullopt;
    const QString a = p_.Alies.value(r.taula);
    const QString base = a.isEmpty() ? prefix_ + p_.Taules[r.taula]
                                     : (tipus_ == BD_ORACLE ? QString() : QStringLiteral(" ")) + a;
    return base + QLatin1Char('.') + p_.CampsUnio[r.camp];
}

namespace {

// Reads "[P]t[.]c" references: dotted when the text holds ".", else one digit each.
struct LectorUnio {
    // Each read moves pos on, so the calls must follow the text: prefix, table, column. The dotted
    // form is the one that can carry positions above 9.
    QString text;
    int pos = 0;
    bool puntejat = false;

    QChar prefix() {
        // Returns a null QChar and leaves pos alone when the reference starts with its number.
        if (pos < text.size() && esPrefix(text[pos]) && text[pos] != QLatin1Char('.')) return text[pos++];
        return {};
    }
    int numero() {
        // In the one-digit form another character, or the end of the text, reads as 0.
        if (!puntejat) {
            const QChar c = pos < text.size() ? text[pos++] : QChar();
            return c.isDigit() ? c.digitValue() : 0;
        }
        // Reads up to the next dot or the end and steps over the dot. "0.12.A1.3" thus yields 0
        // and 12, then the prefix A, then 1 and 3.
        const int fi = text.indexOf(QLatin1Char('.'), pos);
        const QString tros = text.mid(pos, fi < 0 ? -1 : fi - pos);
        pos = fi < 0 ? int(text.size()) : fi + 1;
        bool ok = false;
        const int n = tros.toInt(&ok);
        return ok ? n : -1;
    }
};

}  // namespace

// Rewrites the extra terms of a join, replacing references and copying the rest. With table 1
// vendes and column 0 id, " & 10=#5" becomes " & vendes.id=5"; liniesFrom later turns the "&" into
// AND. Returns nothing if a reference is out of range.
std::optional<QString> TRenderSQL::termesExtra(const QString& text) {
    QString r, pendent;
    bool ok = true;
    auto escriure = [&] {
        // A single gathered character is too short for a reference and is not written. As A and S
        // are gathered as prefixes, words that contain them have to go behind "$".
        if (pendent.size() > 1) {
            LectorUnio lector{pendent, 0, pendent.contains(QLatin1Char('.'))};
            TRefUnio ref;
            ref.prefix = lector.prefix();
            ref.taula = lector.numero();
            ref.camp = lector.numero();
            const auto t = referencia(ref);
            if (!t)
                ok = false;
            else
                r += ref.prefix == QLatin1Char('A') ? QStringLiteral("ABS(") + *t + QLatin1Char(')') : *t;
        }
        pendent.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('#')) {
            escriure();
            // Copies a number as a constant instead of reading it as a reference. The character
            // that ends it is copied too, whatever it is.
            while (++i < text.size()) {
                r += text[i];
                if (!text[i].isDigit()) break;
            }
        } else if (ch == QLatin1Char('$')) {
            escriure();
            // "$" copies text unread up to and including the next ")" outside literals, or to the
            // end when there is none.
            const int obre = i + 1;
            const int tanca = buscarFora(text, QLatin1Char(')'), obre);
            const int fi = tanca < 0 ? int(text.size()) - 1 : tanca;
            r += text.mid(obre, fi - obre + 1);
            i = fi;
        } else if (ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('A') ||
                   ch == QLatin1Char('S')) {
            pendent += ch;
        } else {
            escriure();
            r += ch;
        }
    }
    // A reference at the very end has no following character to flush it.
    escriure();
    if (!ok) return std::nullopt;
    return r;
}

// Writes FROM and one line for each join. Taules must not be empty, and false means that the
// refusal is already recorded.
bool TRenderSQL::liniesFrom(QStringList& l) {
    if (p_.Taules.size() == 1 || p_.Unions.isEmpty()) {
        l << QStringLiteral("FROM ") + prefix_ + p_.Taules[0] + textAlies(0);
        return true;
    }
    // Opens one parenthesis per join, and each join line closes one, so two joins start with "FROM
    // ((". Access requires joins to be nested this way.
    l << QStringLiteral("FROM ") + QString(p_.Unions.size(), QLatin1Char('(')) + prefix_ + p_.Taules[0] +
             textAlies(0);
    for (const QString& unio : p_.Unions) {
        auto malament = [&] {
            return refusar(QStringLiteral("TextSQL"), QStringLiteral("C00003"),
                           QStringLiteral("Unió no vàlida:[") + unio + QLatin1Char(']'));
        };
        const int blanc = unio.indexOf(QLatin1Char(' '));
        const QString principal = blanc < 0 ? unio : unio.left(blanc);
        QString paraules;
        switch (principal.isEmpty() ? 0 : principal[0].unicode()) {
            case 'I': paraules = QStringLiteral(" INNER JOIN "); break;
            case 'L': paraules = QStringLiteral(" LEFT JOIN "); break;
            case 'R': paraules = QStringLiteral(" RIGHT JOIN "); break;
            default: return malament();
        }
        // With tables clients and vendes and join columns id and client, "L0011" reads as table 0
        // column 0 and table 1 column 1, giving " LEFT JOIN vendes ON (clients.id =
        // vendes.client))".
        LectorUnio lector{principal.mid(1), 0, principal.contains(QLatin1Char('.'))};
        TRefUnio r1, r2;
        r1.prefix = lector.prefix();
        r1.taula = lector.numero();
        r1.camp = lector.numero();
        r2.prefix = lector.prefix();
        r2.taula = lector.numero();
        r2.camp = lector.numero();
        const auto t1 = referencia(r1);
        const auto t2 = referencia(r2);
        // The blank is passed along with the extra terms, so they stay separated from the first
        // comparison.
        const auto extra = blanc < 0 ? std::optional<QString>(QString()) : termesExtra(unio.mid(blanc));
        if (!t1 || !t2 || !extra) return malament();
        QString esquerra = *t1, dreta = *t2;
        // An A prefix compares absolute values on either side; S casts to text on the right side
        // only.
        if (r1.prefix == QLatin1Char('A')) esquerra = QStringLiteral("ABS(") + esquerra + QLatin1Char(')');
        if (r2.prefix == QLatin1Char('A'))
            dreta = QStringLiteral("ABS(") + dreta + QLatin1Char(')');
        else if (r2.prefix == QLatin1Char('S'))
            dreta = textDe(tipus_, dreta);
        // The table joined is that of the second reference, so each join has to name its new table
        // there.
        QString linia = paraules + prefix_ + p_.Taules[r2.taula] + textAlies(r2.taula) +
                        QStringLiteral(" ON (") + esquerra + QStringLiteral(" = ") + dreta + *extra +
                        QStringLiteral("))");
        // Runs over the assembled line, so "&" and "|" outside literals become words wherever they
        // stand in it.
        linia = substituirFora(substituirFora(linia, QLatin1Char('&'), QStringLiteral("AND")),
                               QLatin1Char('|'), QStringLiteral("OR"));
        l << linia;
    }
    return true;
}

// Refuses an INSERT whose text would not fit its column, before the database sees it. With no
// source installed, or none of its data for the table, there is nothing to compare and the INSERT
// goes on.
bool TRenderSQL::comprovarAmplades() {
    const TFontColumnes font = fontColumnes();
    if (!font) return true;
    const auto meta = font(p_.Taules[0]);
    if (!meta) return true;
    QStringList columnes;
    for (const QString& c : trossejar(p_.Camps.join(QLatin1Char(',')), QLatin1Char(','), false))
        columnes << c.toUpper();
    const QStringList valors = trossejar(p_.Valors.join(QLatin1Char(',')), QLatin1Char(','), false);
    auto comprovar = [&](const QString& valor, const TColumnaMeta& col) {
        // Only character columns with a known width are compared.
        if (col.mida <= 0 || !col.tipus.toUpper().contains(QLatin1String("CHAR"))) return true;
        QString text;
        // A parameter's text comes from valorParametre and a literal's from between its quotes, so
        // 'l''any' counts as 5. Other values, or parameters when no function is set, leave text
        // empty and pass.
        if (valor.startsWith(QLatin1Char(':')) && valorParametre)
            text = valorParametre(valor.mid(1));
        else if (esLiteral(valor))
            text = valor.mid(1, valor.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (text.size() <= col.mida) return true;
        // The detail names the table and the column but not the value.
        return refusar(QStringLiteral("ComprovacioInsertColsTexte"), QStringLiteral("C00004"),
                       QStringLiteral("[Taula: ") + p_.Taules[0] + QStringLiteral("; Columna: ") + col.nom +
                           QLatin1Char(']'));
    };
    // Widths are compared only when names and values pair up one to one. The pairing goes by name
    // in upper case, and table columns that the INSERT does not mention are skipped.
    if (!columnes.isEmpty() && columnes.size() == valors.size()) {
        for (const TColumnaMeta& col : *meta) {
            const int k = int(columnes.indexOf(col.nom.toUpper()));
            if (k >= 0 && !comprovar(valors[k], col)) return false;
        }
    } else if (columnes.isEmpty() && valors.size() == meta->size()) {
        // Without a column list each value is compared with the table column in the same position.
        for (int k = 0; k < valors.size(); ++k)
            if (!comprovar(valors[k], meta->at(k))) return false;
    }
    return true;
}
