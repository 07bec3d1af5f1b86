// Wright's coefficient of inbreeding of one horse, exact: every term of it is
// a power of two, so the value is kept as a binary fraction as wide as the
// deepest line of the ancestry needs. Reads nothing itself: the parents of
// each ancestor come from a function the caller gives.
#pragma once

#include "Ancestry.h"
#include "BinaryFraction.h"
#include "StopRequest.h"

#include <cstdint>
#include <optional>

class CInbreeding {
public:
    static constexpr int kMaxGenerations = 30;
    // How deep a cut the computation itself takes: none, the whole ancestry.
    // A foal's coefficient over one generation more than its parents' is
    // their kinship, and over every generation it reaches as deep as the
    // lines go.
    static constexpr int kMaxCutGenerations = 1 << 30;

    // How the value is found (see InbreedingMethods.h). The first three give
    // the same exact value where no line of the ancestry runs deeper than 126
    // generations; beyond, commonAncestors, the window's method, sums in
    // 128-bit fixed point as fixedPoint does at any depth.
    enum class Method { commonAncestors, everyAncestor, pairwise, fixedPoint };

    using ParentReader = ::ParentReader;

    // The coefficient of a horse whose parents are sire and dam (record 0
    // for unknown) over generations (1 to kMaxCutGenerations): the horse is generation 0.
    // self is the horse's own identity, nothing for a horse without a record
    // (a trial mating's foal), which then can be no one's ancestor.
    // commonAncestors and fixedPoint throw CStopped once stop asks them to
    // (within some milliseconds); the other two, the baselines, run to their end.
    CInbreeding(std::optional<HorseRef> self, HorseRef sire, HorseRef dam, int generations,
                const ParentReader& readParents, Method method = Method::commonAncestors,
                const StopRequest& stop = {});

    // Empty when a horse of the ancestry is its own ancestor.
    const std::optional<CBinaryFraction>& Coefficient() const { return m_coefficient; }
    // The horse that is its own ancestor, when there is one.
    const std::optional<HorseRef>& OwnAncestor() const { return m_ownAncestor; }
    // Distinct horses of the cut ancestry, the horse itself included.
    std::size_t AncestryCount() const { return m_ancestryCount; }

private:
    std::optional<CBinaryFraction> m_coefficient;
    std::optional<HorseRef> m_ownAncestor;
    std::size_t m_ancestryCount = 0;
};
