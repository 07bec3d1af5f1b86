// Small stud books for the analyses' tests: a closed population bred from a
// few popular sires over some generations, a full-sibling line of any depth,
// and a document over what was written.
#pragma once

#include "DocumentFixture.h"
#include "Kinship.h"

#include <random>
#include <string>

// Layers of perLayer stallions and as many broodmares, bred among themselves
// from a few popular sires (now and then one of two layers back), some dams
// unknown. Names "s<layer>.<i>" and "m<layer>.<i>"; each file ends with a
// record "zz" that stands for the name chain's end.
inline HorseDatabase ClosedPopulation(int layers, int perLayer, unsigned seed)
{
    std::mt19937 random(seed);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto name = [](char kind, int layer, int i) { return std::string(1, kind) + std::to_string(layer) + "." + std::to_string(i); };
    HorseDatabase database;
    for (int layer = 0; layer < layers; ++layer)
        for (int category = 0; category < 2; ++category)
            for (int i = 0; i < perLayer; ++i) {
                std::string sire, dam;
                if (layer > 0) {
                    const int sireLayer = layer > 1 && below(5) == 0 ? layer - 2 : layer - 1;
                    sire = name('s', sireLayer, below(below(perLayer) + 1));  // the first ones most often
                    if (below(10) != 0)
                        dam = name('m', layer - 1, below(perLayer));
                }
                database.Add(category, name(category == 0 ? 's' : 'm', layer, i), sire, dam);
            }
    return database;
}

inline void AddChainEnds(HorseDatabase& database)
{
    database.AddChainEnd(0);
    database.AddChainEnd(1);
}

// Stallions s0 ... and mares m0 ..., s<g> and m<g> both by s<g-1> out of m<g-1>.
inline void AddFullSiblingLine(HorseDatabase& database, int depth)
{
    for (int g = 0; g < depth; ++g) {
        const std::string sire = g == 0 ? "" : "s" + std::to_string(g - 1);
        const std::string dam = g == 0 ? "" : "m" + std::to_string(g - 1);
        database.Add(0, "s" + std::to_string(g), sire, dam);
        database.Add(1, "m" + std::to_string(g), sire, dam);
    }
}

inline HorseRef RefAt(int category, long offset)
{
    return HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset));
}

// The coefficient of the foal of sire and dam as the trial mating finds it.
inline CInbreeding FoalInbreeding(const CHorseDatabase& database, HorseRef sire, HorseRef dam, int generations,
                                  CInbreeding::Method method = CInbreeding::Method::commonAncestors)
{
    return CInbreeding(std::nullopt, sire, dam, generations,
                       [&database](const HorseRef& horse) { return database.Parents(horse); },
                       method);
}
