// Small stud books for the analyses' tests: a closed population bred from a
// few popular sires over some generations, a full-sibling line of any depth,
// and a document over what was written.
#pragma once

#include "ClosedPopulation.h"
#include "DocumentFixture.h"
#include "Kinship.h"

#include <string>

// Layers of perLayer stallions and as many broodmares, bred among themselves
// from a few popular sires (now and then one of two layers back), some dams
// unknown. Names "s<layer>.<i>" and "m<layer>.<i>"; each file ends with a
// record "zz" that stands for the name chain's end.
inline HorseDatabase ClosedPopulation(int layers, int perLayer, unsigned seed)
{
    const CClosedPopulation bred({.layers = layers, .perLayer = perLayer, .seed = seed});
    HorseDatabase database;
    for (const BredHorse& horse : bred.Horses())
        database.Add(horse.category, horse.name, horse.sire, horse.dam);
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
