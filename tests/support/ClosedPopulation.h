// A closed population for the analyses' tests: layers of stallions and
// broodmares bred among themselves from a few popular sires of the layer
// before (now and then of two before), some dams unknown, so that ancestors
// stand on both sides and more than once. Deterministic from its seed; the
// names are "s<layer>.<i>" and "m<layer>.<i>".
#pragma once

#include <random>
#include <string>
#include <vector>

struct BredHorse {
    int category = 0;  // 0 stallion, 1 broodmare, 2 active horse
    std::string name;
    std::string sire;  // empty: unknown
    std::string dam;
};

struct ClosedPopulationShape {
    int layers = 1;
    int perLayer = 1;
    unsigned seed = 0;
    // One sire in this many comes from two layers back.
    int twoLayersBackOneIn = 5;
    // One dam in this many is unknown; 0 for none.
    int damUnknownOneIn = 10;
    // Whether a sire's layer is drawn before his place in it; each order
    // gives a population of its own from one seed.
    bool sireLayerFirst = true;
};

class CClosedPopulation {
public:
    explicit CClosedPopulation(const ClosedPopulationShape& shape) : m_shape(shape), m_random(shape.seed)
    {
        for (int layer = 0; layer < shape.layers; ++layer)
            for (int category = 0; category < 2; ++category)
                for (int i = 0; i < shape.perLayer; ++i) {
                    BredHorse horse{category, Name(category == 0 ? 's' : 'm', layer, i), {}, {}};
                    if (layer > 0) {
                        bool twoBack = shape.sireLayerFirst && TwoLayersBack(layer);
                        // The first ones of a layer most often.
                        const int place = Below(Below(shape.perLayer) + 1);
                        twoBack = shape.sireLayerFirst ? twoBack : TwoLayersBack(layer);
                        horse.sire = Name('s', twoBack ? layer - 2 : layer - 1, place);
                        if (shape.damUnknownOneIn == 0 || Below(shape.damUnknownOneIn) != 0)
                            horse.dam = Name('m', layer - 1, Below(shape.perLayer));
                    }
                    m_horses.push_back(std::move(horse));
                }
    }

    const std::vector<BredHorse>& Horses() const { return m_horses; }
    static std::string Name(char kind, int layer, int i)
    {
        return std::string(1, kind) + std::to_string(layer) + "." + std::to_string(i);
    }
    // The next draw of the population's random numbers, 0 to n - 1, for
    // horses a test breeds from it afterwards.
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

private:
    bool TwoLayersBack(int layer) { return layer > 1 && Below(m_shape.twoLayersBackOneIn) == 0; }

    ClosedPopulationShape m_shape;
    std::mt19937 m_random;
    std::vector<BredHorse> m_horses;
};
