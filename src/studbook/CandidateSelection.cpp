/*
 * Narrows one file's records to those that pass every part given in a selection. Each part builds
 * its own flags by record and KeepOnly joins them to the flags so far, so the order of the parts
 * doesn't affect the outcome. An empty selection gives the default set, which passes every horse.
 */
#include "CandidateSelection.h"

#include "Lines.h"

namespace {

// The stallions of a sire line tree, by record.
std::vector<bool> StallionsOfLine(const CHorseDatabase& database, HorseRef root)
{
    std::vector<bool> inLine(database.RecordCount(Category::stallion), false);
    for (const FamilyNode& node : SireLineTree(database, root).nodes)
        if (node.horse.category == Category::stallion && node.horse.record < inLine.size())
            inLine[node.horse.record] = true;
    return inLine;
}

// A record beyond the end of passing counts as failing.
void KeepOnly(std::vector<bool>& kept, const std::vector<bool>& passing)
{
    for (std::size_t record = 0; record < kept.size(); ++record)
        kept[record] = kept[record] && record < passing.size() && passing[record];
}

}  // namespace

CCandidateSet SelectCandidates(const CHorseDatabase& database, Category file, const CandidateSelection& selection)
{
    if (selection.empty())
        return {};
    const std::uint32_t count = database.RecordCount(file);
    std::vector<bool> kept(count, true);
    kept[0] = false;  // the unknown horse is nobody's candidate
    if (selection.only) {
        std::vector<bool> listed(count, false);
        // The category is compared too, as the same record number in another file is another
        // horse.
        for (const HorseRef horse : *selection.only)
            if (horse.category == file && horse.record < count)
                listed[horse.record] = true;
        KeepOnly(kept, listed);
    }
    if (selection.sireLine) {
        // With sameFounder the root moves up to the last horse of the stallion's sire line, and
        // the tree is grown down from there.
        HorseRef root = selection.sireLine->stallion;
        if (selection.sireLine->rule == SireLineRule::sameFounder)
            root = TailLine(database, root, LineSide::sire).back();
        const std::vector<bool> line = StallionsOfLine(database, root);
        std::vector<bool> passing(count, false);
        for (std::uint32_t record = 1; record < count; ++record) {
            // A stallion is of his own line; a broodmare of her sire's.
            const HorseRef horse{file, record};
            const HorseRef stallion = file == Category::stallion ? horse : database.Parents(horse).first;
            passing[record] = !stallion.IsUnknown() && stallion.record < line.size() && line[stallion.record];
        }
        KeepOnly(kept, passing);
    }
    if (selection.carrying) {
        // A copy, so the caller's query stays as it was. With only the candidates' file switched
        // on, a carrier's record can index the flags directly.
        CarrierQuery query = *selection.carrying;
        query.files = {false, false, false};
        query.files[static_cast<std::size_t>(CategoryIndex(file))] = true;
        std::vector<bool> carriers(count, false);
        for (const CarrierHorse& carrier : FindCarriers(database, query))
            if (carrier.horse.record < count)
                carriers[carrier.horse.record] = true;
        KeepOnly(kept, carriers);
    }
    return CCandidateSet(file, std::move(kept));
}
