/*
 * Builds a short update script as a list of text lines, together with the set of those lines that
 * are expected to fail. The two are tied by exact text: the error-free variant is the full script
 * minus the lines whose whole text is in the set. A failing line edited in one place must
 * therefore be edited in the other too, or it stays in the error-free script. Line order carries
 * meaning: tables come before their column lists, column lists before the rows, and rows before
 * the links and tree placement that look them up.
 */
#pragma once
// A small whole update script: schema, metadata rows, records with detail
// rows, a record with specific information and a link, a place copy, links
// and tree placement, with some lines that fail on purpose.

#include <QSet>
#include <QStringList>

namespace prova {

// The lines of ScriptPetit that fail on purpose.
inline const QSet<QString>& LiniesErronies() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // entries differ in why they fail: @13 gets no detpro row, the detpro row of @14 has three
    // values where COLSTAU lists two columns, 999 is no record of the script, 7777 is not among
    // the xfi rows (5000 and 5001), and no ProNom equals 'cap'. Renumbering or renaming a good row
    // so that it supplies one of these would turn an expected failure into a success.
    static const QSet<QString> linies = {
        "INSERT INTO reg VALUES (@20, 31, 0, 'Mòdul nou', '20240101000000', '20240101000000');",
        "INSERT INTO detstr VALUES (@20, 3100, 'L', 'N', 0, 'N', 'S', 'S', 'N');",
        "INSERT INTO reg VALUES (@13, 3000, 0, 'Sense detall', '20240101000000', '20240101000000');",
        "INSERT INTO reg VALUES (@14, 3000, 0, 'Detall dolent', '20240101000000', '20240101000000');",
        "INSERT INTO detpro VALUES (@14, 'x', 'massa');",
        "COPIALLOC (999,@ID=ESP1);",
        "# NOUXNO (2,5001,>,{ProId=@10})",
        "# NOUXNO (2,5001,?,3,0,,,0)",
        "# NOUXNO (2,7777,>,3,0,,,0)",
        "# NOUXNO ({ProNom='cap'},5001,>,3,0,detpro,,0)",
        "# ELEMENT (@10,detpro,ProId,PARE{ProNom='cap'})",
        // Elements the script does not define (or whose lines failed).
        "# ELEMENT (@20,detstr,StrId,PARE{})",
        "# ELEMENT (@99,detpro,ProId,PARE{})",
    };
    return linies;
}

// With ambErrors false, without the lines that fail.
inline QStringList ScriptPetit(bool ambErrors = true) {
    // Adjacent literals with no comma between them join into one script line, so a whole CREAR
    // TAULA is a single list entry; a comma lost at the end of an entry would silently merge two
    // lines. The VALUES are positional and follow COLSTAU, not CREAR TAULA: reg has 22 columns,
    // but its COLSTAU names six and each reg row gives six values. Lines such as "# NOUXNO" and "#
    // ELEMENT" start like the headings, yet they are instructions, some of which are expected to
    // fail. The link from 'fill u' to 'fill dos' appears twice on purpose: repeating it does not
    // count as an error.
    QStringList linies = {
        "# Small update script",
        "CREAR TAULA reg CAMPS (RegId,INT,11,,,,AUTO_INCREMENT) (RegStr,INT,11,,,0,) (RegTip,INT,11,,,0,) "
        "(RegNum,INT,11,,,0,) (RegBase,INT,11,,,0,) (RegEst,CHAR,1,,,A,) (RegNom,VARCHAR,255,,,,) "
        "(RegCre,DATETIME,,YES,,,) (RegMod,DATETIME,,YES,,,) (RegPare,INT,11,,,0,) (RegFill,INT,11,,,0,) "
        "(RegDarrer,INT,11,,,0,) (RegGran,INT,11,,,0,) (RegPetit,INT,11,,,0,) (RegAnt,INT,11,,,0,) "
        "(RegPos,INT,11,,,0,) (RegBlo,CHAR,1,,,D,) (RegUlt,INT,11,,,0,) (RegUMo,INT,11,,,0,) "
        "(RegPrf,VARCHAR,6,,,,) (RegSuf,VARCHAR,6,,,,) (RegTan,INT,11,,,0,) INDEXOS (S,PRIMARY,RegId) "
        "(N,ix_reg_num,RegStr;RegBase;RegNum)",
        "CREAR TAULA xno CAMPS (XnoId,INT,11,,,,AUTO_INCREMENT) (XnoXfi,INT,11,,,0,) (XnoOri,INT,11,,,0,) "
        "(XnoOrd,INT,11,,,0,) (XnoDst,INT,11,,,0,) (XnoAtr,INT,11,,,0,) (XnoEst,INT,11,,,0,) "
        "(XnoDat,DATETIME,,YES,,,) (XnoDt1,DATETIME,,YES,,,) (XnoFix,INT,11,,,0,) INDEXOS (S,PRIMARY,XnoId)",
        "CREAR TAULA xfi CAMPS (XfiId,INT,11,,,0,) (XfiOtn,INT,11,,,0,) (XfiOst,INT,11,,,0,) (XfiDtn,INT,11,,,0,) "
        "(XfiDst,INT,11,,,0,) (XfiOrd,INT,11,,,0,) (XfiCla,VARCHAR,50,,,,) (XfiCon,VARCHAR,50,,,,) "
        "(XfiSel,INT,11,,,0,) (XfiNum,INT,11,,,0,) (XfiInv,INT,11,,,0,) (XfiHer,INT,11,,,0,) "
        "(XfiRev,INT,11,,,0,) (XfiDt1,INT,11,,,0,) INDEXOS (S,PRIMARY,XfiId)",
        "CREAR TAULA detstr CAMPS (StrId,INT,11,,,0,) (StrStr,INT,11,,,0,) (StrEst,CHAR,1,,,,) (StrNum,CHAR,1,,,,) "
        "(StrBas,INT,11,,,0,) (StrUni,CHAR,1,,,,) (StrEli,CHAR,1,,,,) (StrCan,CHAR,1,,,,) (StrRep,CHAR,1,,,,) "
        "INDEXOS (S,PRIMARY,StrId)",
        "CREAR TAULA dettau CAMPS (TauId,INT,11,,,0,) (TauNom,VARCHAR,50,,,,) (TauCla,VARCHAR,50,,,,) "
        "(TauRegNom,VARCHAR,50,,,,) (TauColAct,VARCHAR,50,,,,) (TauReg,INT,11,,,0,) INDEXOS (S,PRIMARY,TauId)",
        "CREAR TAULA detloc CAMPS (LocId,INT,11,,,0,) (LocAdrTxt,VARCHAR,255,,,,) (LocAdrNum1,VARCHAR,10,,,,) "
        "(LocAlt,DATETIME,,YES,,,) INDEXOS (S,PRIMARY,LocId)",
        "CREAR TAULA detpro CAMPS (ProId,INT,11,,,0,) (ProNom,VARCHAR,50,,,,) INDEXOS (S,PRIMARY,ProId)",
        "COLSTAU reg (RegId,RegStr,RegTip,RegNom,RegCre,RegMod)",
        "COLSTAU detstr (StrId,StrStr,StrEst,StrNum,StrBas,StrUni,StrEli,StrCan,StrRep)",
        "COLSTAU dettau (TauId,TauNom,TauCla,TauRegNom,TauColAct,TauReg)",
        "COLSTAU xfi (XfiId,XfiOst,XfiDst,XfiCla)",
        "COLSTAU detloc (LocId,LocAdrTxt,LocAdrNum1,LocAlt)",
        "COLSTAU detpro (ProId,ProNom)",
        "",
        "# Metadata rows: the modules and their records, a table description, link types",
        "INSERT INTO reg VALUES (1, 31, 0, 'Mòduls', '20240101000000', '20240101000000');",
        "INSERT INTO reg VALUES (2, 31, 0, 'Proves', '20240101000000', '20240101000000');",
        "INSERT INTO detstr VALUES (1, 31, 'L', 'N', 0, 'N', 'S', 'S', 'N');",
        "INSERT INTO detstr VALUES (2, 3000, 'A', 'N', 0, 'N', 'S', 'S', 'N');",
        "INSERT INTO dettau VALUES (1, 'detpro', 'ProId', 'ProNom', '', 1);",
        "INSERT INTO xfi VALUES (5000, 3000, 31, 'TProva');",
        "INSERT INTO xfi VALUES (5001, 3000, 3000, 'TProvaGerma');",
        "INSERT INTO detloc VALUES (2, 'Carrer Major', '7', '20240315093000');",
        "",
        "# Elements numbered in the script",
        "INSERT INTO reg VALUES (@10, 3000, 0, 'Arrel', '20240101000000', '20240102000000');",
        "INSERT INTO detpro VALUES (@10, 'arrel');",
        "INSERT INTO reg VALUES (@11, 3000, 0, 'Fill u', '20240101000000', '20240101000000');",
        "INSERT INTO detpro VALUES (@11, 'fill u');",
        "INSERT INTO reg VALUES (@12, 3000, 0, 'Fill dos', '20240101000000', '20240101000000');",
        "INSERT INTO detpro VALUES (@12, 'fill dos');",
        "INSERT INTO reg VALUES (@20, 31, 0, 'Mòdul nou', '20240101000000', '20240101000000');",
        "INSERT INTO detstr VALUES (@20, 3100, 'L', 'N', 0, 'N', 'S', 'S', 'N');",
        "INSERT INTO reg VALUES (@13, 3000, 0, 'Sense detall', '20240101000000', '20240101000000');",
        "INSERT INTO reg VALUES (@14, 3000, 0, 'Detall dolent', '20240101000000', '20240101000000');",
        "INSERT INTO detpro VALUES (@14, 'x', 'massa');",
        "",
        "# A record with specific information and a link to module record 2",
        "NOUREG detpro (3000, RegNom='Especial', ProNom='esp', @ID=ESP1, ->(5000)=2);",
        "COPIALLOC (2,@ID=ESP1);",
        "COPIALLOC (999,@ID=ESP1);",
        "",
        "# Links",
        "# NOUXNO ({ProNom='fill u'},5001,>,{ProNom='fill dos'},0,detpro,detpro,1)",
        "# NOUXNO ({ProNom='fill u'},5001,>,{ProNom='fill dos'},0,detpro,detpro,1)",
        "# NOUXNO (2,5001,>,{ProId=@10},3,,detpro,0)",
        "# NOUXNO (2,5001,>,{ProId=@10})",
        "# NOUXNO (2,5001,?,3,0,,,0)",
        "# NOUXNO (2,7777,>,3,0,,,0)",
        "# NOUXNO ({ProNom='cap'},5001,>,3,0,detpro,,0)",
        "",
        "# Tree placement",
        "# ELEMENT (@10,detpro,ProId,PARE{})",
        "# ELEMENT (@11,detpro,ProId,PARE{ProNom='arrel'})",
        "# ELEMENT (@12,detpro,ProId,PARE{ProNom='arrel'})",
        "# ELEMENT (@10,detpro,ProId,PARE{ProNom='cap'})",
        "# ELEMENT (@20,detstr,StrId,PARE{})",
        "# ELEMENT (@99,detpro,ProId,PARE{})",
    };
    // Removal compares whole lines and keeps the order of the rest. Headings and blank lines stay,
    // and so do the elements @10, @11 and @12 with their details, links and placement; @13, @14,
    // @20 and @99 disappear entirely, so no remaining line refers to an element that was dropped.
    if (!ambErrors) linies.removeIf([](const QString& l) { return LiniesErronies().contains(l); });
    return linies;
}

}  // namespace prova
