/*
 * Loads, checks and stores display preferences, and reads the saved column layouts. Two fields
 * come as pairs, the current value and the one last read or stored; CarregarPreferencies sets both
 * alike, and DesarPreferencies writes just the pairs that differ. The zebra flag goes its own way:
 * CanviarZebra stores it at once and ZebraDesada reads it back when the outcome is in doubt.
 * Colour names are checked on reading, so a refused name does not replace the default.
 */
#include "app/PreferenciesMarc.h"

#include "common/Consulta.h"
#include "data/Context.h"
#include "data/TaulaCfg.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A colour name the colour box knows, else nothing.
bool nomConegut(const QString& nom) {
    // The colour found is thrown away: only whether the name was found matters here, as the
    // preferences keep the name itself.
    TColor c = 0;
    return ColorPerNom(nom.trimmed(), &c);
}
}  // namespace

TColor TPreferencies::color(const QString& nom, TColor perDefecte) {
    // The result of ColorPerNom is ignored on purpose of the start value: c already holds the
    // default, which stands unless the call writes another colour.
    TColor c = perDefecte;
    ColorPerNom(nom, &c);
    return c;
}

void TPreferencies::LlegirColorsNavegador(const TTaulaCfg& cfg) {
    const QString fons = cfg.Valor(Grup, QStringLiteral("COLOR_FONS")).trimmed();
    colorFons = nomConegut(fons) ? fons : QStringLiteral("clInfoBk");
    // Just "1", with or without blanks around it, switches the setting on; "0", "S" or an empty
    // text gives false.
    noms3002 = cfg.Valor(3002, QStringLiteral("NOMS")).trimmed() == QLatin1String("1");
    noms3008 = cfg.Valor(3008, QStringLiteral("NOMS")).trimmed() == QLatin1String("1");
}

bool TPreferencies::CarregarPreferencies(const QString& usuari, TConnexioBD* connexio) {
    zebra = false;
    colorParell = QStringLiteral("clBtnHighlight");
    colorSenar = QStringLiteral("clBtnShadow");
    midaFont = 0;
    midaFontLlegida = 0;
    // The folder is not reset with the others. Marking the current one as read means that, with no
    // stored row, DesarPreferencies sees no difference and writes nothing.
    darrerCamiLlegit = darrerCami;
    auto q = ObrirConfUsuari(Grup, usuari, QString(), connexio);
    if (!q) return false;
    for (TResultat* r = q->Resultat(); !r->Eof(); r->Next()) {
        // Upper-casing the key is what lets the row saved as "DarrerCami" match "DARRERCAMI"
        // below.
        const QString clau = r->Text(QStringLiteral("CfgExtAcc")).trimmed().toUpper();
        const QString titol = r->Text(QStringLiteral("CfgExtTit")).trimmed();
        if (clau == QLatin1String("COLOR_FIL_PAR")) {
            if (nomConegut(titol)) colorParell = titol;
        } else if (clau == QLatin1String("COLOR_FIL_SEN")) {
            if (nomConegut(titol)) colorSenar = titol;
        } else if (clau == QLatin1String("ZEBRA")) {
            zebra = titol == QLatin1String("1");
        } else if (clau == QLatin1String("MIDA_FONT")) {
            bool ok = false;
            const int mida = titol.toInt(&ok);
            // "12" gives 12, while "abc" and "-3" give 0. The corrected size also becomes the size
            // read, so the stored text stays untouched until the size is changed.
            midaFont = ok && mida >= 0 ? mida : 0;
            midaFontLlegida = midaFont;
        } else if (clau == QLatin1String("DARRERCAMI")) {
            const QString cami = r->Text(QStringLiteral("CfgExtTxt"));
            // A stored path that is not a folder now, such as one on an unplugged drive, becomes
            // empty in both fields, so the row keeps its path unless another folder is chosen.
            darrerCami = !cami.isEmpty() && QFileInfo(cami).isDir() ? cami : QString();
            darrerCamiLlegit = darrerCami;
        }
    }
    return true;
}

bool TPreferencies::DesarPreferencies(const QString& usuari, TConnexioBD* connexio) {
    bool ok = true;
    // The two writes are independent: a failure of the first does not stop the second. A "read"
    // value moves on only after a confirmed store, so a failed one still differs and is tried
    // again at the next call.
    if (midaFont != midaFontLlegida) {
        if (DesarConfUsuari(Grup, QStringLiteral("MIDA_FONT"), usuari, QString::number(midaFont), QString(), connexio) ==
            TResultatCanvi::Desat)
            midaFontLlegida = midaFont;
        else
            ok = false;
    }
    if (darrerCami != darrerCamiLlegit) {
        if (DesarConfUsuari(Grup, QStringLiteral("DarrerCami"), usuari, QString(), darrerCami, connexio) ==
            TResultatCanvi::Desat)
            darrerCamiLlegit = darrerCami;
        else
            ok = false;
    }
    return ok;
}

std::optional<bool> TPreferencies::ZebraDesada(const QString& usuari, TConnexioBD* connexio) {
    auto q = ObrirConfUsuari(Grup, usuari, QStringLiteral("ZEBRA"), connexio);
    // A failed read gives no value, but a read that finds no row gives false, the default.
    // CanviarZebra needs the two kept apart.
    if (!q || !q->Resultat()) return std::nullopt;
    return !q->Resultat()->Eof() && q->Resultat()->Text(QStringLiteral("CfgExtTit")).trimmed() == QLatin1String("1");
}

TResultatCanvi TPreferencies::CanviarZebra(const QString& usuari, TConnexioBD* connexio,
                                           std::function<void(bool zebra)> rellegit, const QString& noDesat) {
    const bool nova = !zebra;
    // Should the COMMIT get no reply: the stored flag, read back; the
    // lists then show it.
    TRelectura relectura(
        [usuari, connexio, nova, rellegit] {
            const std::optional<bool> desada = ZebraDesada(usuari, connexio);
            if (!desada) return TResultatCanvi::Incert;
            if (rellegit) rellegit(*desada);
            return *desada == nova ? TResultatCanvi::Desat : TResultatCanvi::NoDesat;
        },
        noDesat);
    const TResultatCanvi r = DesarConfUsuari(Grup, QStringLiteral("ZEBRA"), usuari,
                                             nova ? QStringLiteral("1") : QStringLiteral("0"), QString(), connexio,
                                             relectura);
    // Not stored (or not known yet), the flag stays as it is stored.
    if (r == TResultatCanvi::Desat) zebra = nova;
    return r;
}

QList<QPair<int, QString>> CarregarColumnes(TConnexioBD* connexio) {
    QList<QPair<int, QString>> r;
    TConsulta q(connexioDe(connexio));
    q.Param.Camps = {QStringLiteral("CfgExtId"), QStringLiteral("CfgExtTxt")};
    q.Param.Taules = {QStringLiteral("cfgext")};
    // The key is the text "Cols%" itself, compared as a value, not a pattern.
    q.Param.Condicions = {QStringLiteral("CfgExtAcc=:_Acc")};
    q.Param.Ordre = {QStringLiteral("CfgExtId")};
    q.AfegirParametre(QStringLiteral("_Acc"), QStringLiteral("Cols%"), QLatin1Char('S'));
    if (!q.Executar()) return r;
    for (TResultat* f = q.Resultat(); !f->Eof(); f->Next()) {
        const int id = f->Enter(QStringLiteral("CfgExtId"));
        // The order by id puts rows of one id next to each other, so comparing with the last pair
        // is enough: ids 5, 5, 8 give two pairs, and 5 keeps its first text. Changing the order
        // would let duplicates through.
        if (!r.isEmpty() && r.last().first == id) continue;
        r.append({id, f->Text(QStringLiteral("CfgExtTxt"))});
    }
    return r;
}
