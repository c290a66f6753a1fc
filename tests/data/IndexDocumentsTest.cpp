// The persons by document number that the persons list keeps: numbers read
// from documents as typed, and an index that follows every change of the list.

#include "data/IndexDocuments.h"
#include "data/MemoriaMetadades.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(IndexDocuments, SegueixLaLlistaDePersones) {
    for (const auto& [text, numero] : {std::pair{"12.345.678-Z", 12345678}, std::pair{"X", -1}, std::pair{"", -1},
                                       std::pair{"00012", 12}, std::pair{"99999999999", -1},
                                       std::pair{"Y-1234567-L", 1234567}})
        EXPECT_EQ(TIndexDocuments::NumeroDocument(QLatin1String(text)), numero) << text;
    TLlistaNoms llista;
    llista.afegir(QStringLiteral("12345678Z"), 1);
    EXPECT_EQ(llista.Numeros(), nullptr);
    // Entries there before the index counts, and every change after it.
    llista.IndexarNumeros();
    llista.afegir(QStringLiteral("12.345.678-A"), 2);
    llista.afegir(QStringLiteral("X1234567L"), 3);
    llista.ordenar();
    const TIndexDocuments& index = *llista.Numeros();
    EXPECT_EQ(index.Persones(12345678), (QList<int>{1, 2}));
    EXPECT_EQ(index.Persones(1234567), QList<int>{3});
    EXPECT_TRUE(index.Persones(7).isEmpty());
    llista.treureValor(2);
    EXPECT_EQ(index.Persones(12345678), QList<int>{1});
    llista.afegir(QStringLiteral("00000007R"), 4);
    EXPECT_EQ(index.Persones(7), QList<int>{4});
    llista.treureValor(1);
    EXPECT_TRUE(index.Persones(12345678).isEmpty());
    // The loader's memory keeps the persons' numbers.
    TMemoriaMetadades m;
    m.persones.afegir(QStringLiteral("38007919M"), 9);
    ASSERT_NE(m.persones.Numeros(), nullptr);
    EXPECT_EQ(m.persones.Numeros()->Persones(38007919), QList<int>{9});
}

}  // namespace
