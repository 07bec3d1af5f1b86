#include "CliCommand.h"
#include "CliDatabase.h"
#include "RecordLayout.h"

#include <algorithm>

namespace {

// The offset of the stallion (category 0) or broodmare (1) that
// --<side>-number or --<side>-name names; 0 when a name has no exact match,
// its candidates then in list.
long SelectParent(CCliDatabase& db, const CCliArgs& args, const std::string& side, int category, CItemList& list)
{
    const std::string number = side + "-number";
    const std::string name = side + "-name";
    if (args.OneOf({number, name}) == name)
        return db.FindHorse(category, *args.Option(name), list);
    const long n = *args.IntOption(number, 1, 32767);
    const long offset = db.Doc().RecordOffsetIn(category, n);
    if (offset == 0)
        throw CUsageError(std::string(record_layout::kRecordFileNames[category]) + " holds no horse numbered " +
                          std::to_string(n));
    return offset;
}

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "sire-number", "sire-name", "dam-number", "dam-name", "generations"},
                        {"crosses", "coi"});
    args.Positionals(0, "");
    if (args.Flag("crosses") && args.Flag("coi"))
        throw CUsageError("give at most one of --crosses, --coi");
    // The coefficient reaches as deep as coi's; the foal's pedigree is built
    // at most seven generations deep.
    const bool coi = args.Flag("coi");
    const int generations =
        coi ? static_cast<int>(args.IntOption("generations", 1, CInbreeding::kMaxGenerations).value_or(5))
            : GenerationsOption(args, 2);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    CItemList sireCandidates, damCandidates;
    const long sire = SelectParent(db, args, "sire", 0, sireCandidates);
    const long dam = SelectParent(db, args, "dam", 1, damCandidates);
    if (sire == 0 || dam == 0) {
        PrintCandidates(sireCandidates);
        PrintCandidates(damCandidates);
        return 1;
    }
    CPedigreeDoc& doc = db.Doc();
    doc.OpenTrialMating(sire, dam, std::clamp(generations, 2, CPedigreeDoc::kMaxGenerations));
    if (coi)
        PrintInbreeding(doc, doc.TopicInbreeding(generations), generations);
    else if (args.Flag("crosses"))
        PrintCrosses(doc);
    else
        PrintPedigree(doc);
    return 0;
}

}  // namespace

const CliCommand kMatingCommand{
    "mating",
    "mating [--data DIR] (--sire-number N | --sire-name NAME) (--dam-number N | --dam-name NAME)\n"
    "             [--generations G] [--crosses | --coi]",
    "  The foal of a stallion and a broodmare, G generations deep (2 to 7, default\n"
    "  5): its pedigree as pedigree prints one (slot 0 is the foal, number 0), or\n"
    "  with --crosses its crosses as crosses prints them, or with --coi its line\n"
    "  COI<TAB>G<TAB>F as coi prints it, G then 1 to 30 as for coi. Names look up\n"
    "  as find does and need an exact match (exit status 1 with the candidates\n"
    "  otherwise).",
    Run,
};
