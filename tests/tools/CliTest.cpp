// zenkora-cli run as a program: its output, its exit status and that it never
// writes the user's profile.
#include "Illustration.h"
#include "MakeDatabase.h"
#include "RunProgram.h"
#include "TestFiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <sstream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The chart command draws with the window's chart library: a build without
// the GUI has a tool without it, which the manual still describes.
constexpr bool kHasChart = ZENKORA_CLI_HAS_CHART;
// The skip message shared by the two tests that need the chart command. Without them skipped, a
// build that lacks the command would fail on its status or message although the tool does what
// that build can do.
constexpr const char* kNoChart = "zenkora-cli is built without the chart command";

// What one run of the tool left behind. The status starts at -1, which no process can return as
// its exit status (0 to 255), so an unfilled result cannot pass for a run that ended.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Splits at line feeds, so a count of lines can be checked directly: "a\nb\n" gives two entries,
// as does "a\nb", and an empty text gives none. An empty line in the middle stays as an empty
// string, and a carriage return would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fixture behind both suites here. The sample database is built once per suite and shared by
// its tests, while m_home is new for each test. A test that wants damaged data copies the sample
// into m_home, or writes records of its own there, and leaves the shared folder as it is;
// otherwise the tests that run after it would read the damage.
class CliTest : public testing::Test {
protected:
    // Called by the test framework before the first test of a suite. CliUsage inherits it, so that
    // suite builds a sample of its own in the same static pointer after this suite has given its
    // sample up.
    static void SetUpTestSuite()
    {
        // Held by a plain pointer because the folder must live across many fixture objects and go
        // at a known moment: its destructor removes the files from disk, and TearDownTestSuite
        // decides when that happens.
        s_sample = new TempFolder;
        const MakeDatabaseReport report = MakeDatabase(ZENKORA_SAMPLE_CSV, s_sample->Path() / "dat");
        // An error here means that the sample CSV itself did not build. The tests compare against
        // names and numbers of that CSV, so their failures would say little without this one.
        ASSERT_TRUE(report.errors.empty());
    }
    static void TearDownTestSuite()
    {
        // Deleting the TempFolder removes the sample from disk.
        delete s_sample;
        // The next suite to use the fixture stores a new folder in the same pointer; null in
        // between keeps a stale address from being taken for a live sample.
        s_sample = nullptr;
    }

    // Runs the tool in m_home with XDG_CONFIG_HOME pointing into it.
    CliRun Run(std::vector<std::string> args)
    {
        // Each call starts a new process with m_home as its current directory, so relative
        // arguments such as "dat" or "text" land there, and one run can hand something to the next
        // only through files. The configuration folder is pointed into m_home as well, so the
        // profile of whoever runs the tests neither changes the results nor gets touched.
        const ProgramRun run =
            RunProgram(ZENKORA_CLI, std::move(args), m_home.Path(), {{"XDG_CONFIG_HOME", (m_home / "config").string()}});
        return {run.status, run.out, run.err};
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it reads through s_sample. That
    // is why the table of usage cases cannot call it and holds the word DATA instead.
    static std::string Data() { return (s_sample->Path() / "dat").string(); }

    // The offset that find prints for an exact match.
    long Offset(const std::string& category, const std::string& name)
    {
        // The lookup goes through the tool itself, not through the library, so the offsets fed to
        // other commands are the ones a user would copy from find.
        const CliRun run = Run({"find", "--data", Data(), "--category", category, name});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // "found" and its tab take 6 characters, and stol stops at the first character after the
        // digits, so "found\t80" followed by another tab gives 80. Without a match the result is
        // -1, which is no record's offset; the status check above has then already failed the
        // test.
        return run.out.starts_with("found\t") ? std::stol(run.out.substr(6)) : -1;
    }

    // The framework makes a new fixture object for each test, so this folder starts empty each
    // time and is removed with the object.
    TempFolder m_home;
    // Static because the suite's set-up and tear-down run without a fixture object.
    static inline TempFolder* s_sample = nullptr;
};

// Checks the numbering of the slots as well as their number. Slot 0 is the horse, and slot n has
// its sire at 2n+1 and its dam at 2n+2. So slot 3 is the sire's sire and slot 5 the dam's sire.
TEST_F(CliTest, PedigreePrintsOneLinePerSlot)
{
    const CliRun run = Run({"pedigree", "--data", Data(), "--category", "2", "--offset",
                            std::to_string(Offset("2", "lantern of the moor"))});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // The default is five generations: 1+2+4+8+16+32 = 63 slots, the horse included. ASSERT rather
    // than EXPECT, since the lines are indexed next.
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "0\tLantern of the Moor\t2021\t0");
    EXPECT_EQ(lines[3], "3\tNorth Ember II\t2003\t0");
    EXPECT_EQ(lines[5], "5\t\xef\xbe\x8a\xef\xbe\x94\xef\xbe\x83\xef\xbd\xb8\xef\xbe\x97\xef\xbd\xb3\xef\xbe\x9d II\t2004\t0");
    // The last column marks an ancestor that stands in more than one slot. Copper Falcon is in
    // slot 9, in the third generation (slots 7 to 14), and in slot 27, in the fourth (slots 15 to
    // 30), so both lines carry 1. This is the cross that the crosses command prints as 3X4.
    EXPECT_EQ(lines[9], "9\tCopper Falcon\t1993\t1");
    EXPECT_EQ(lines[27], "27\tCopper Falcon\t1993\t1");

    const CliRun seven = Run({"pedigree", "--data", Data(), "--category", "2", "--number", "2", "--generations", "2"});
    // Two generations give 1+2+4 = 7 slots.
    EXPECT_EQ(Lines(seven.out).size(), 7u);

    // Nine generations, as the deep chart builds them: the chart's slots first.
    const CliRun nine = Run({"pedigree", "--data", Data(), "--category", "2", "--offset",
                             std::to_string(Offset("2", "lantern of the moor")), "--generations", "9"});
    ASSERT_EQ(nine.status, 0) << nine.err;
    const std::vector<std::string> deep = Lines(nine.out);
    // Nine generations fill 2^10 - 1 = 1023 slots, numbered 0 to 1022.
    ASSERT_EQ(deep.size(), 1023u);
    // The shallow pedigree must be the beginning of the deep one. The comparison stops at the last
    // tab and so leaves the repeat mark out: an ancestor that stands once within five generations
    // may stand again in the sixth to ninth, which turns its mark from 0 to 1.
    for (std::size_t slot = 0; slot < lines.size(); ++slot)
        EXPECT_EQ(deep[slot].substr(0, deep[slot].rfind('\t')), lines[slot].substr(0, lines[slot].rfind('\t'))) << slot;
    EXPECT_TRUE(deep[1022].starts_with("1022\t")) << deep[1022];

    // The unknown horse bears number 1 at offset 0, the offset that also means "none found".
    for (const char* category : {"0", "1", "2"}) {
        // A command that took offset 0 for a miss would refuse number 1. Equal output by number
        // and by offset shows that the two ways reach the same record in each of the three files.
        const CliRun first = Run({"pedigree", "--data", Data(), "--category", category, "--number", "1"});
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.out, Run({"pedigree", "--data", Data(), "--category", category, "--offset", "0"}).out);
    }
}

TEST_F(CliTest, FindPrintsTheMatchOrTheCandidates)
{
    // Greater than 0 rules out both odd answers: -1, which Offset gives without a match, and 0,
    // which is the unknown horse.
    EXPECT_GT(Offset("0", "st. wendel"), 0);

    // This name is also the beginning of "north ember ii". The exact match wins, so the status is
    // 0 and no list of candidates stands in the way.
    const CliRun near = Run({"find", "--data", Data(), "--category", "0", "north ember"});
    EXPECT_EQ(near.status, 0);
    // Every name that begins with the key, in name order: north ember before north ember ii.
    const CliRun prefix = Run({"find", "--data", Data(), "--category", "0", "north"});
    // Status 1 stands for a valid request that found no single horse; status 2 is kept for errors
    // in the request or the files. Scripts can tell the two apart, so the tests check the number
    // and not just that it differs from 0.
    EXPECT_EQ(prefix.status, 1);
    std::vector<std::string> names;
    for (const std::string& line : Lines(prefix.out)) {
        EXPECT_TRUE(line.starts_with("candidate\t")) << line;
        // The name is the last column, so what follows the last tab is the whole name, blanks
        // included.
        names.push_back(line.substr(line.rfind('\t') + 1));
    }
    // At least two, as the next lines read both; the sample may hold further names that begin the
    // same way.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "North Ember");
    EXPECT_EQ(names[1], "North Ember II");
    for (const std::string& name : names)
        EXPECT_TRUE(name.starts_with("North")) << name;

    // With no candidate either, the status is the same 1 and standard output stays empty. The
    // empty output is what tells this case from the one above.
    const CliRun none = Run({"find", "--data", Data(), "--category", "0", "zzz"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

// Names as input methods give them find the stored names, in find and in
// report --name; the length counts the stored form.
TEST_F(CliTest, FullWidthNamesAreLookedUpInStoredForm)
{
    // Offset checks the status of each lookup, so two failed lookups, which would both give -1 and
    // compare equal, still fail the test.
    EXPECT_EQ(Offset("2", "モミジメロディ"), Offset("2", "ﾓﾐｼﾞﾒﾛﾃﾞｨ"));
    // Full-width Latin letters and the wide blank fold to their ASCII forms in the same way as the
    // kana.
    EXPECT_EQ(Offset("2", "ｌａｎｔｅｒｎ　ｏｆ　ｔｈｅ　ｍｏｏｒ"), Offset("2", "lantern of the moor"));

    const CliRun report = Run({"report", "--data", Data(), "--out", ".", "--category", "2", "--name", "はやてまーち"});
    EXPECT_EQ(report.status, 0) << report.err;
    // The cut takes off the line feed after the printed path. The test process does not run in
    // m_home, so the file is found here only if the tool prints the full path although it was
    // given "." as the folder.
    EXPECT_TRUE(fs::exists(report.out.substr(0, report.out.size() - 1))) << report.out;

    // 26 bytes as typed, 13 once half-width: looked up, not refused.
    const CliRun thirteen = Run({"find", "--data", Data(), "--category", "2", "ハヤテハヤテハヤテハヤテハ"});
    // Status 1 is a plain miss: the key was accepted and looked up. Had the typed 26 bytes been
    // counted, the status would be 2.
    EXPECT_EQ(thirteen.status, 1) << thirteen.err;
    // Also 13 characters as typed, but each voiced kana becomes two half-width ones, the letter
    // and its sound mark: 13 x 2 = 26 bytes in the stored form. In the layout that RecordBytes
    // writes, 25 bytes lie between the start of the name (byte 3) and the sire field (byte 28), so
    // 26 is the first length that has no room.
    const CliRun tooLong = Run({"find", "--data", Data(), "--category", "2", "ガガガガガガガガガガガガガ"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.err.find("is 26"), std::string::npos) << tooLong.err;
}

// pedigree, crosses and offspring find the horse by --name as report and coi do.
TEST_F(CliTest, PedigreeCrossesAndOffspringTakeAName)
{
    // Found once and used as the reference for the three commands below.
    const std::string lantern = std::to_string(Offset("2", "lantern of the moor"));
    for (const std::string command : {"pedigree", "crosses", "offspring"}) {
        SCOPED_TRACE(command);
        const CliRun byName = Run({command, "--data", Data(), "--category", "2", "--name", "lantern of the moor"});
        ASSERT_EQ(byName.status, 0) << byName.err;
        // The output by name must equal the output by offset to the byte, so the name may change
        // how the horse is found but nothing in what is printed.
        EXPECT_EQ(byName.out, Run({command, "--data", Data(), "--category", "2", "--offset", lantern}).out);
        // The beginning of a name is not enough: the command lists candidates with status 1, as
        // find does, and does not pick one itself, even where one horse alone would fit.
        const CliRun near = Run({command, "--data", Data(), "--category", "2", "--name", "lantern"});
        EXPECT_EQ(near.status, 1);
        EXPECT_TRUE(near.out.starts_with("candidate\t")) << near.out;
    }
}

TEST_F(CliTest, CrossesAndOffspring)
{
    const CliRun crosses = Run({"crosses", "--data", Data(), "--category", "2", "--offset",
                                std::to_string(Offset("2", "lantern of the moor"))});
    ASSERT_EQ(crosses.status, 0) << crosses.err;
    const std::vector<std::string> lines = Lines(crosses.out);
    ASSERT_EQ(lines.size(), 7u);
    // The third column is the share of blood in hundredths of a percent. The third generation
    // gives 1/8 and the fourth 1/16, together 0.1875, printed as 1875.
    EXPECT_EQ(lines[0], "Copper Falcon\t1993\t1875\t3X4");
    // Twice in the fourth generation: 1/16 + 1/16 = 0.125, printed as 1250.
    EXPECT_EQ(lines[3], "Velvet Lily\t1986\t1250\t4-4");

    // st. morwen's offspring among the active horses, in file order, with the leading blank.
    const long morwen = Offset("0", "st. morwen");
    // The default mode looks for offspring among the active horses, so each line must begin with
    // category 2.
    const CliRun offspring = Run({"offspring", "--data", Data(), "--category", "0", "--offset",
                                  std::to_string(morwen)});
    ASSERT_EQ(offspring.status, 0) << offspring.err;
    const std::vector<std::string> children = Lines(offspring.out);
    ASSERT_GE(children.size(), 2u);
    for (const std::string& child : children)
        EXPECT_TRUE(child.starts_with("2\t")) << child;
    // The name is preceded by a tab and then a blank. The test fixes that blank, since anything
    // that reads these lines may count on the column as it stands.
    EXPECT_NE(offspring.out.find("\t Lantern of the Moor\n"), std::string::npos) << offspring.out;

    const CliRun stallionsOnly = Run({"offspring", "--data", Data(), "--category", "0", "--offset",
                                      std::to_string(morwen), "--jr-mode", "1"});
    EXPECT_EQ(stallionsOnly.status, 0);
    // With this mode the same stallion's active daughter or son drops out of the list. The status
    // is 0 in either case, so only the text shows that the option took effect.
    EXPECT_EQ(stallionsOnly.out.find("\t Lantern of the Moor\n"), std::string::npos);
}

// The columns are generation, category, record number and name. The line command walks back from
// one horse, by sires or with --female by dams, and family walks forward from an ancestor; the
// same horses turn up in both, which ties the two commands together.
TEST_F(CliTest, LineAndFamilyPrintOneLinePerHorse)
{
    const CliRun sire = Run({"line", "--data", Data(), "--category", "2", "--name", "lantern of the moor"});
    ASSERT_EQ(sire.status, 0) << sire.err;
    const std::vector<std::string> sires = Lines(sire.out);
    // Generations 0 to 11, the horse itself being generation 0, so an entry's index is also its
    // generation.
    ASSERT_EQ(sires.size(), 12u);
    EXPECT_EQ(sires[0], "0\t2\t2\tLantern of the Moor");
    EXPECT_EQ(sires[2], "2\t0\t93\tNorth Ember II");
    EXPECT_EQ(sires[11], "11\t0\t12\t\xef\xbd\xbb\xef\xbe\x82\xef\xbd\xb7\xef\xbe\x80\xef\xbd\xb2\xef\xbe\x8c\xef\xbd\xb0\xef\xbe\x9d");
    const CliRun dam = Run({"line", "--data", Data(), "--category", "2", "--number", "2", "--female"});
    const std::vector<std::string> dams = Lines(dam.out);
    // Ten steps of dams lead from Lantern of the Moor to Crimson Banner, broodmare number 3. The
    // family check below starts from that mare and must meet the same horse ten generations on.
    ASSERT_EQ(dams.size(), 11u);
    EXPECT_EQ(dams[4], "4\t1\t114\tVelvet Lily");
    EXPECT_EQ(dams[10], "10\t1\t3\tCrimson Banner");

    // The foundation mare's family: the whole of it, and one generation.
    const CliRun family = Run({"family", "--data", Data(), "--dam-number", "3"});
    ASSERT_EQ(family.status, 0) << family.err;
    const std::vector<std::string> members = Lines(family.out);
    EXPECT_EQ(members.size(), 89u);
    // Generation 10 again, now counted down from the mare. The leading line feed in the pattern
    // pins the number to the start of a line, so a longer number that ends in 10 could not match.
    EXPECT_NE(family.out.find("\n10\t2\t2\tLantern of the Moor\n"), std::string::npos);
    // Depth 1 holds the mare and her direct offspring, here two daughters; depth 0 would leave the
    // mare alone. The whole output is compared, so the order of the two is fixed as well.
    EXPECT_EQ(Run({"family", "--data", Data(), "--dam-name", "crimson banner", "--depth", "1"}).out,
              "0\t1\t3\tCrimson Banner\n1\t1\t21\t\xef\xbe\x95\xef\xbd\xb7\xef\xbe\x89\xef\xbd\xb5\xef\xbd\xb0\xef\xbe\x9b\xef\xbe\x97\n"
              "1\t1\t28\tCinder and Comet\n");
    const std::vector<std::string> line = Lines(Run({"family", "--data", Data(), "--sire-name", "amber voyager", "--depth", "2"}).out);
    ASSERT_GE(line.size(), 3u);
    EXPECT_EQ(line[0], "0\t0\t27\tAmber Voyager");
    EXPECT_EQ(line[1], "1\t0\t42\t\xef\xbe\x89\xef\xbd\xbf\xef\xbe\x9e\xef\xbe\x90\xef\xbe\x8c\xef\xbe\x9a\xef\xbd\xb1");
    // Two generations deep, so the first column may reach 2 and no further; the members of this
    // stallion's line within that depth are stallions, category 0.
    for (const std::string& horse : line)
        EXPECT_TRUE(horse.starts_with("0\t0\t") || horse.starts_with("1\t0\t") || horse.starts_with("2\t0\t")) << horse;

    // An unknown name is a miss with status 1, unlike a number that no horse bears, which the
    // usage table expects as status 2.
    const CliRun nobody = Run({"family", "--data", Data(), "--dam-name", "nobody"});
    EXPECT_EQ(nobody.status, 1);
}

// Checks the file name, the end of the header line and single cross lines, then the append option
// and a name without an exact match, in one report folder whose content is counted at the end.
TEST_F(CliTest, ReportByNameListsTheDeliberateCrosses)
{
    const fs::path text = m_home / "reports";
    fs::create_directory(text);
    const CliRun run = Run({"report", "--data", Data(), "--out", text.string(), "--category", "2",
                            "--name", "lantern of the moor"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The file name is the first six characters of the horse's name and the number of generations:
    // "Lanter" and 5. Where a blank or a full stop falls within the six, an underscore stands for
    // it, as in Amber_5.TXT and St__We5.TXT in the tests below.
    EXPECT_EQ(fs::path(Lines(run.out).at(0)), text / "Lanter5.TXT");
    const std::string report = ReadBytes(text / "Lanter5.TXT");
    // The two digits are the last characters of the header line, so the first line is 77
    // characters long and its line end takes bytes 77 and 78.
    EXPECT_EQ(report.substr(75, 4), "25\r\n");  // category 2, five generations
    for (const char* line : {"Copper Falcon            1993: 18.75%:3X4\r\n",
                             "Distant Heron            1983:  9.37%:4X5\r\n",
                             "Velvet Lily              1986: 12.50%:4-4\r\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
    // Each occurrence is cut to two decimals before the sum: the fifth generation gives 3.125%,
    // cut to 3.12, and twice that is 6.24 and not 6.25. The 9.37% of the 4X5 above agrees: 6.25 +
    // 3.12.
    EXPECT_NE(report.find(":  6.24%:5X5\r\n"), std::string::npos);
    EXPECT_NE(report.find(":  6.24%:5-5\r\n"), std::string::npos);

    // Appending twice to one file; no exact match writes nothing.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Run({"report", "--data", Data(), "--out", text.string(), "--category", "0",
                       "--name", "st. wendel", "--generations", "3", "--append", "PED.TXT"})
                      .status,
                  0);
    const std::string appended = ReadBytes(text / "PED.TXT");
    // An appended report opens with a line end of its own, even in a file that did not exist
    // before, so that the reports in a file are set apart by an empty line.
    EXPECT_TRUE(appended.starts_with("\r\n="));
    // The start of the second report: the end of the first one's last line, the empty line, and
    // the next header. The search begins at 10, past the opening of the file.
    EXPECT_NE(appended.find("\r\n\r\n=", 10), std::string::npos);

    const CliRun missing = Run({"report", "--data", Data(), "--out", text.string(), "--category", "0",
                                "--name", "north"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.starts_with("candidate\t")) << missing.out;
    // The two files are Lanter5.TXT and PED.TXT. The refused lookup added none, and NamesIn does
    // not count the writers' lock file.
    EXPECT_EQ(TempFolder::NamesIn(text).size(), 2u);
}

// Past a file-size limit, run as from a user's shell (SIGXFSZ with its default
// action): the append fails as on a full disk, with a message, and leaves the
// old report as it was and no temporary.
TEST_F(CliTest, AReportPastAFileSizeLimitFailsAsOnAFullDisk)
{
    const fs::path text = m_home / "reports";
    fs::create_directory(text);
    // The old report of 1000 bytes fits under the limit of 1100 given below, but the old text with
    // a report after it does not. So the failure comes while the new content is written and not
    // before.
    const std::string old(1000, 'o');
    WriteBytes(text / "PED.TXT", old);
    // Calls RunProgram itself because Run has no way to pass the limit, the last argument.
    const ProgramRun run = RunProgram(ZENKORA_CLI,
                                      {"report", "--data", Data(), "--out", text.string(), "--category", "0", "--name",
                                       "st. wendel", "--append", "PED.TXT"},
                                      m_home.Path(), {{"XDG_CONFIG_HOME", (m_home / "config").string()}}, 1100);
    // An exit status with a message shows that the tool handled the failed write. Killed by the
    // signal, it would have had no chance to print the line checked next.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zenkora-cli report: " + (text / "PED.TXT").string() + ": File too large\n");
    // The old bytes are still whole after the failure, so the longer text cannot have been written
    // straight over them.
    EXPECT_EQ(ReadBytes(text / "PED.TXT"), old);
    // The full set of names is compared, so a half-written temporary beside the report would fail
    // the test.
    EXPECT_EQ(TempFolder::NamesIn(text), std::set<std::string>{"PED.TXT"});
}

// The tool keeps its own settings in memory: run to its end or killed at any
// moment, it leaves nothing in $TMPDIR.
// Output that does not reach its file is an error, whichever command wrote
// it (the limit cuts standard output short and leaves room for the message).
TEST_F(CliTest, OutputCutShortByAFullDiskIsAnError)
{
    // Commands of different kinds, among them the help text, each printing more than the 200 bytes
    // allowed. The failure must be reported by whatever ends the program's output, not by one
    // command alone.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", "--data", Data()}, {"plan", "--data", Data(), "--sire-number", "2"},
          {"export", "--data", Data(), "--format", "json", "--all"}, {"--help"}}) {
        const ProgramRun run = RunProgram(ZENKORA_CLI, args, m_home.Path(),
                                          {{"XDG_CONFIG_HOME", (m_home / "config").string()}}, 200);
        // Without a check when the output is finished, a cut listing would end with status 0 and a
        // script would take it for complete.
        EXPECT_EQ(run.status, 2) << args.front();
        EXPECT_NE(run.err.find("cannot write standard output: "), std::string::npos) << args.front() << run.err;
    }
}

// A record file of 0 to 39 bytes holds not even the unknown horse: every
// command over the whole book refuses it by name instead of reading past it.
TEST_F(CliTest, WholeBookCommandsRefuseARecordFileWithoutARecord)
{
    // Each entry is a complete and valid call but for the data folder, which the loop adds. The
    // failures below can then come from the short file alone.
    const std::vector<std::vector<std::string>> commands = {
        {"plan", "--sire-number", "2"}, {"plan", "--dam-number", "2"}, {"carriers", "--sire-number", "2"},
        {"family", "--dam-number", "2"}, {"dump"}, {"export", "--format", "csv", "--all"}, {"check"},
        {"population"}, {"kinship", "--category", "0"}, {"grid", "--all-dams", "--sires", "2"}};
    for (const char* file : {"b0.pro", "b1.pro", "b2.pro"}) {
        // The two ends of the range: an empty file, and one that lacks a single byte of a 40-byte
        // record.
        for (const std::size_t size : {std::size_t{0}, std::size_t{39}}) {
            // A new copy for each round, as the previous round left another file cut short and the
            // message must name the one of this round.
            fs::remove_all(m_home / "short");
            fs::copy(s_sample->Path() / "dat", m_home / "short");
            WriteBytes(m_home / "short" / file, ReadBytes(s_sample->Path() / "dat" / file).substr(0, size));
            for (std::vector<std::string> args : commands) {
                if (file == std::string("b2.pro") && (args.front() == "plan" || args.front() == "grid"))
                    continue;  // the planner and the grid read no active horse
                // The folder goes after the command's other options, which also shows that the
                // order of the options does not matter.
                args.insert(args.end(), {"--data", (m_home / "short").string()});
                const CliRun run = Run(args);
                EXPECT_EQ(run.status, 2) << args.front() << " " << file << " " << size << run.err;
                // The name of the file matters as much as the refusal: three files are read
                // together, and the user has to know which one to replace.
                EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
                EXPECT_NE(run.err.find("shorter than one 40-byte record"), std::string::npos) << run.err;
            }
        }
    }
}

// Starts the tool by hand instead of through Run, because the test needs the process id to kill
// the program in mid-run.
TEST_F(CliTest, LeavesNothingInTheTemporaryFolderEvenWhenKilled)
{
    // Used as TMPDIR by the child alone, so whatever turns up in it was made by the tool and not
    // by another program on the machine.
    const fs::path tmp = m_home / "tmp";
    fs::create_directory(tmp);
    fs::create_directory(m_home / "text");
    const std::vector<std::string> args = {ZENKORA_CLI, "report", "--data", Data(), "--out", (m_home / "text").string(),
                                           "--category", "2", "--name", "lantern of the moor"};
    // Rounds 0 to 15 kill the tool after that many milliseconds, so the kill falls at different
    // stages of its work, from before it has properly begun. Round 16 lets it finish, which shows
    // that the arguments do describe a working call.
    for (int round = 0; round <= 16; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
            // The child's output goes nowhere, as the test looks at files and at the exit status
            // only.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // execv wants pointers to writable characters although it does not change them, hence
            // the cast. The pointers lead into args, which outlives the call.
            std::vector<char*> argv;
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the list by this null pointer. Should execv fail, _exit ends
            // the child at once with 127; a normal return would go on with the test in a second
            // process, whose destructors would remove m_home under the first.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (round < 16) {  // the last run goes to its end
            // Waits in the parent, while the child is already running.
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
            ::kill(pid, SIGKILL);
        }
        // Waits for the killed children too: each must be gone before the folder is looked at, and
        // none may be left as a zombie.
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (round == 16) {
            // The status is checked for the last round alone. In the others it depends on timing:
            // a quick run may have ended by itself before the signal came.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    // SIGKILL cannot be caught, so no clean-up code runs in a killed child. The folder can be
    // empty after those rounds only if the tool put nothing there in the first place.
    EXPECT_TRUE(TempFolder::NamesIn(tmp).empty());
}

// "amber voyager" and "amber tinker" both write Amber_5.TXT; the report folder
// and its parents are made for the first.
TEST_F(CliTest, ReportOfAnotherHorseUnderTheSameNameIsReplacedOnlyWithReplace)
{
    // Neither folder exists yet, so the first report has to make both.
    const fs::path text = m_home / "new" / "reports";
    // Runs the same call for another horse, with further options at the end, so the runs below
    // differ only in what the test is about.
    const auto report = [&](const char* name, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"report", "--data", Data(), "--out", text.string(), "--category", "0",
                                         "--name", name};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    };
    const fs::path file = text / "Amber_5.TXT";
    ASSERT_EQ(report("amber voyager").status, 0);
    const std::string voyager = ReadBytes(file);
    // The file is taken for this horse's own report, so a second run writes it again without
    // asking for --replace.
    EXPECT_EQ(report("amber voyager").status, 0) << "the same horse again";

    // The first six letters of both names are the same, and so is the number of generations, hence
    // one file name. Standard output stays empty, as it would otherwise give the path of a report
    // that was not written.
    const CliRun refused = report("amber tinker");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // The message gives the name and the year of the horse whose report is there, so the user can
    // judge whether to replace it.
    EXPECT_EQ(refused.err, "zenkora-cli report: " + file.string() +
                               " holds the report of Amber Voyager 1944; --replace replaces it\n");
    EXPECT_EQ(ReadBytes(file), voyager);

    const CliRun replaced = report("amber tinker", {"--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // The header is now that of the second horse and stands at the very start, so the old report
    // was replaced and not added to.
    EXPECT_TRUE(ReadBytes(file).starts_with("================================ Amber Tinker 1964 ")) << ReadBytes(file);
}

// Goes the whole way from a CSV through mkdb to the finished report, and compares the result with
// the text that the illustration's header supplies. The other report tests look for single lines;
// this one notices a changed blank or line end anywhere.
TEST_F(CliTest, ReportOfTheIllustrationByteForByte)
{
    WriteBytes(m_home / "illustration.csv", kIllustrationCsv);
    // The paths are relative to m_home, where Run starts the tool. ASSERT, since without the data
    // files the rest would only repeat the failure.
    ASSERT_EQ(Run({"mkdb", "illustration.csv", "dat"}).status, 0);
    fs::create_directory(m_home / "text");
    const CliRun run = Run({"report", "--data", "dat", "--out", "text", "--category", "0", "--name",
                            "sample star", "--generations", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::path(Lines(run.out).at(0)), m_home / "text" / "Sample3.TXT");
    EXPECT_EQ(ReadBytes(m_home / "text" / "Sample3.TXT"), IllustrationReport());
}

// The chart command must settle the name before it opens its output file; otherwise a misspelt
// name would leave an empty picture behind or overwrite an earlier one.
TEST_F(CliTest, ChartByNameWithoutAnExactMatchWritesNothing)
{
    if (!kHasChart)
        GTEST_SKIP() << kNoChart;
    const CliRun run = Run({"chart", "--data", Data(), "--category", "0", "--name", "north", "--out", "north.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with("candidate\t")) << run.out;
    // The candidates go to standard output and this remark to standard error, so a script can read
    // the list without it.
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(m_home / "north.png"));
}

// Runs the tool with a profile, then without the file, then without the whole configuration
// folder. Each time it must leave that folder as it found it.
TEST_F(CliTest, UsesTheProfileFoldersAndNeverWritesTheProfile)
{
    const fs::path ini = m_home / "config" / "zenkora" / "ZENKORA.INI";
    fs::create_directories(ini.parent_path());
    fs::create_directory(m_home / "text");
    // The report folder is written with a backslash and relative to the current directory. The
    // tool has to read it as m_home/text, where the report is looked for below.
    const std::string profile = "[Environ.]\nDir=" + Data() + "\nTxtDir=.\\text\nDataMode=4\n";
    WriteBytes(ini, profile);

    // Neither --data nor --out is given, so both folders have to come from the profile.
    const CliRun run = Run({"report", "--category", "0", "--name", "st. wendel"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(m_home / "text" / "St__We5.TXT")) << run.out;
    // Compared byte for byte: a profile that was read and saved again with the same settings could
    // still differ in order or line ends.
    EXPECT_EQ(ReadBytes(ini), profile);

    // Without a profile, the default folder .\dat does not exist here.
    fs::remove(ini);
    // Status 2 and not 1, although the name would have candidates in the sample: the data cannot
    // be opened, so nothing has been looked up.
    const CliRun defaults = Run({"find", "--category", "0", "north"});
    EXPECT_EQ(defaults.status, 2);
    EXPECT_FALSE(fs::exists(ini));
    fs::remove_all(m_home / "config");
    // With --data given no profile is needed, and its folder must not be made on the way.
    EXPECT_EQ(Run({"pedigree", "--data", Data(), "--category", "0", "--number", "2"}).status, 0);
    EXPECT_FALSE(fs::exists(m_home / "config"));
}

// Folders are paths: one that Shift-JIS cannot name serves for the data and the reports.
// A data folder setting with a NUL, or one of 64 KB: the message names the
// path (cut at the system's path limit) and gives the reason in full.
TEST_F(CliTest, MessagesOfOddDataFoldersEndInTheReason)
{
    const fs::path ini = m_home / "config" / "zenkora" / "ZENKORA.INI";
    fs::create_directories(ini.parent_path());
    // The length 6 is given because a string made from the literal alone would end at the NUL
    // after "/ab".
    WriteBytes(ini, "[Environ.]\nDir=" + m_home.Path().string() + std::string("/ab\0cd", 6) + "\n");
    const CliRun nul = Run({"find", "--category", "0", "x"});
    EXPECT_EQ(nul.status, 2);
    // The NUL is shown as U+FFFD, the replacement character, whose three UTF-8 bytes stand here.
    // The literal is split after them, since c and d are hexadecimal digits and would be read as
    // part of the last escape. A raw NUL in the text could have cut off the reason that follows.
    EXPECT_EQ(nul.err, "zenkora-cli find: data files missing: cannot open " + m_home.Path().string() +
                           "/ab\xEF\xBF\xBD" "cd/b0.pro: No such file or directory\n");

    std::string longDir;
    // 16000 times 4 characters make a path of 64000 bytes, far more than the system accepts.
    for (int i = 0; i < 16000; ++i)
        longDir += "\\abc";
    WriteBytes(ini, "[Environ.]\nDir=" + longDir + "\n");
    const CliRun tooLong = Run({"find", "--category", "0", "x"});
    EXPECT_EQ(tooLong.status, 2);
    // The dots of the cut path are followed by the reason, so the cut falls on the path and not on
    // the end of the message.
    EXPECT_TRUE(tooLong.err.ends_with("…: File name too long\n")) << tooLong.err.substr(tooLong.err.size() - 100);
    // Linux limits a path to 4096 bytes; the bound leaves about a hundred more for the words
    // around it. A message that repeated the whole setting would be 64000 bytes long.
    EXPECT_LT(tooLong.err.size(), 4200u);
}

// The accented letter has no Shift-JIS form. Horse names are kept in that encoding, but a path
// must pass through the tool as it was typed, on the way in as well as in the printed result.
TEST_F(CliTest, FoldersThatShiftJisCannotHoldAreUsed)
{
    fs::copy(Data(), m_home / "josé〜dat");
    fs::create_directory(m_home / "josé-out");
    const CliRun run = Run({"report", "--data", "josé〜dat", "--out", "josé-out", "--category", "0", "--number", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::path(Lines(run.out).at(0)).parent_path(), m_home / "josé-out");
    // The iterator counts hidden names too, which NamesIn would partly leave out, so the report is
    // the one entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_home / "josé-out"), {}), 1);
}

// The first build gives the files that the second, failing one must leave in place.
TEST_F(CliTest, MkdbBuildsOrListsTheErrors)
{
    WriteBytes(m_home / "good.csv", "category,name,sire,dam,number\n0,a,,,\n");
    EXPECT_EQ(Run({"mkdb", "good.csv", "dat"}).status, 0);
    EXPECT_EQ(fs::file_size(m_home / "dat" / "b0.pro"), 3 * 40u);

    WriteBytes(m_home / "bad.csv", "category,name,sire,dam,number\n0,b,x,,\n4,c,,,\n");
    const CliRun bad = Run({"mkdb", "bad.csv", "dat"});
    // Errors in the CSV give status 1. A wrong call of mkdb, such as one without the output
    // folder, gives 2.
    EXPECT_EQ(bad.status, 1);
    const std::vector<std::string> lines = Lines(bad.err);
    // One line for each of the two bad CSV lines and a closing line. Both are told in one run, so
    // the builder does not stop at the first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "bad.csv:2: unknown sire \"x\"");
    EXPECT_TRUE(lines[1].starts_with("bad.csv:3: the category")) << lines[1];
    // The record file of the first build is still there with its size after the failed one.
    EXPECT_EQ(fs::file_size(m_home / "dat" / "b0.pro"), 3 * 40u);
}

// A record file of 40-byte records: number, name and sire, the rest zero.
std::string RecordBytes(const std::vector<std::tuple<int, std::string, int>>& records)
{
    // Lets a test write record files that mkdb would refuse to make: loops, duplicate names and
    // numbers, or parents that do not exist. No name index is written with them, so the tests that
    // use these files find their horses by number or read the whole book.
    std::string bytes;
    for (const auto& [number, name, sire] : records) {
        // A zeroed record means an unknown dam and no further data. The length of 40 must hold for
        // each record, since offsets are computed as multiples of it.
        std::string record(40, '\0');
        // Only the low byte of the number is written, which is enough for the small numbers used
        // here. The entry {2, "loop", 3} puts 2 in byte 0, the length 4 in byte 2, the name in
        // bytes 3 to 6 and 3 in byte 28.
        record[0] = static_cast<char>(number);
        record[2] = static_cast<char>(name.size());
        // Replaces as many bytes as the name has, so the record keeps its length. A name of more
        // than 25 bytes would run into the sire field at byte 28.
        record.replace(3, name.size(), name);
        record[28] = static_cast<char>(sire);
        bytes += record;
    }
    return bytes;
}

TEST_F(CliTest, CoiPrintsTheCoefficientWithTenDecimals)
{
    // st. wendel: 2X2 over his sire's sire, whose ancestors cross again further back.
    const CliRun five = Run({"coi", "--data", Data(), "--category", "0", "--name", "st. wendel"});
    ASSERT_EQ(five.status, 0) << five.err;
    // The Fiddle at 2X2 gives (1/2)^(2+2-1) = 0.125. The remaining 0.052734375 comes from the
    // ancestors that meet further back.
    EXPECT_EQ(five.out, "COI\t5\t0.1777343750\n");
    const long offset = Offset("0", "st. wendel");
    const CliRun one = Run({"coi", "--data", Data(), "--category", "0", "--offset", std::to_string(offset),
                            "--generations", "1"});
    // With one generation there is only the sire and the dam, two different horses, so nothing can
    // meet and the coefficient is 0.
    EXPECT_EQ(one.out, "COI\t1\t0.0000000000\n");
    const CliRun thirty = Run({"coi", "--data", Data(), "--category", "0", "--offset", std::to_string(offset),
                               "--generations", "30"});
    ASSERT_EQ(thirty.status, 0) << thirty.err;
    // More generations can only add common ancestors, never take any away, so the five-generation
    // value is a lower bound. "COI", its tab, "30" and another tab make the 7 characters skipped.
    EXPECT_GE(std::stod(thirty.out.substr(7)), 0.1777343750);

    const CliRun near = Run({"coi", "--data", Data(), "--category", "0", "--name", "north"});
    EXPECT_EQ(near.status, 1);
    EXPECT_TRUE(near.out.starts_with("candidate\t")) << near.out;

    // Stallions "loop" and "back" are each other's sire.
    fs::create_directory(m_home / "loop");
    // Number 2 has 3 as its sire and number 3 has 2. An unguarded walk up the sires would go round
    // between the two without end.
    WriteBytes(m_home / "loop" / "b0.pro", RecordBytes({{1, "?", 0}, {2, "loop", 3}, {3, "back", 2}}));
    WriteBytes(m_home / "loop" / "b1.pro", RecordBytes({{1, "?", 0}}));
    WriteBytes(m_home / "loop" / "b2.pro", RecordBytes({{1, "?", 0}}));
    // By number and not by name, as this folder holds no index files.
    const CliRun loop = Run({"coi", "--data", "loop", "--category", "0", "--number", "2"});
    EXPECT_EQ(loop.status, 2);
    EXPECT_EQ(loop.out, "");
    // Offset 40 is the second record, counted from 0. The message gives the name with a capital
    // although the record holds it in lower case.
    EXPECT_NE(loop.err.find("\"Loop\" (offset 40 in b0.pro) is its own ancestor"), std::string::npos) << loop.err;
}

// The foal of a trial mating has no record, so its pedigree is checked against that of its sire,
// and its crosses and coefficient against known values.
TEST_F(CliTest, MatingPrintsTheFoalsPedigreeCrossesOrCoefficient)
{
    // The pair that the variants below copy and extend, so they differ only in what is printed.
    const std::vector<std::string> pair = {"mating", "--data", Data(), "--sire-name", "st. wendel", "--dam-name",
                                           "velvet lily"};
    const CliRun pedigree = Run(pair);
    ASSERT_EQ(pedigree.status, 0) << pedigree.err;
    const std::vector<std::string> lines = Lines(pedigree.out);
    ASSERT_EQ(lines.size(), 63u);
    // The two bytes before the dam's name are the multiplication sign in UTF-8. The foal has no
    // year, hence the 0.
    EXPECT_EQ(lines[0], "0\tSt. Wendel \xc3\x97 Velvet Lily\t0\t0");
    EXPECT_EQ(lines[1], "1\tSt. Wendel\t1996\t0");
    EXPECT_EQ(lines[2], "2\tVelvet Lily\t1986\t0");
    // The stallion's own pedigree, one generation further out (the repeated
    // marks differ: the foal's count both its parents' sides).
    const CliRun sire = Run({"pedigree", "--data", Data(), "--category", "0", "--offset",
                             std::to_string(Offset("0", "st. wendel")), "--generations", "4"});
    const std::vector<std::string> sireLines = Lines(sire.out);
    // Cuts out what lies between the first tab and the last, so the slot number and the repeat
    // mark drop out: "1\tSt. Wendel\t1996\t0" becomes the name and the year with a tab before
    // each.
    auto nameAndNumber = [](const std::string& line) {
        return line.substr(line.find('\t'), line.rfind('\t') - line.find('\t'));
    };
    // A slot of the sire's pedigree moves by the width of its generation: slot 1 by 2 to 3, slot 3
    // by 4 to 7, slot 8 by 8 to 16, slot 15 by 16 to 31. The pairs touch each of his four
    // generations once.
    for (const auto& [foalSlot, sireSlot] : {std::pair{3u, 1u}, std::pair{7u, 3u}, std::pair{16u, 8u}, std::pair{31u, 15u}})
        EXPECT_EQ(nameAndNumber(lines[foalSlot]), nameAndNumber(sireLines.at(sireSlot))) << foalSlot;

    std::vector<std::string> crosses = pair;
    crosses.push_back("--crosses");
    const CliRun crossRun = Run(crosses);
    ASSERT_EQ(crossRun.status, 0) << crossRun.err;
    // St. Wendel has The Fiddle twice in his second generation, so his foal has him twice in the
    // third: 1/8 + 1/8 = 25%, printed as 2500. The star marks a cross that lies wholly on the
    // sire's side.
    EXPECT_EQ(Lines(crossRun.out).at(0), "The Fiddle\t1973\t2500\t3*3");

    std::vector<std::string> coi = pair;
    for (const char* arg : {"--coi", "--generations", "3"})
        coi.push_back(arg);
    // Three generations is fewer than the default, and the number asked for comes back in the
    // second column.
    const CliRun coiRun = Run(coi);
    ASSERT_EQ(coiRun.status, 0) << coiRun.err;
    EXPECT_TRUE(coiRun.out.starts_with("COI\t3\t0.")) << coiRun.out;
    // Deeper than any pedigree, as coi goes.
    coi.back() = "30";
    const CliRun deep = Run(coi);
    ASSERT_EQ(deep.status, 0) << deep.err;
    EXPECT_TRUE(deep.out.starts_with("COI\t30\t0.")) << deep.out;
    coi.back() = "31";
    // 30 is the last depth accepted with --coi, so 31 is refused as a wrong call.
    EXPECT_EQ(Run(coi).status, 2);

    const CliRun near = Run({"mating", "--data", Data(), "--sire-number", "2", "--dam-name", "velvet"});
    EXPECT_EQ(near.status, 1);
    // Searched for anywhere in the output, since with two horses to find the list need not start
    // with the candidates.
    EXPECT_NE(near.out.find("candidate\t"), std::string::npos);
    EXPECT_NE(near.out.find("\tVelvet Lily\n"), std::string::npos) << near.out;

    // A broodmare's name for the stallion: no candidate, and standard error says so.
    const CliRun none = Run({"mating", "--data", Data(), "--sire-name", "velvet lily", "--dam-name", "velvet lily"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    // The sire is looked up among the stallions alone, so a mare's name finds nobody there.
    // Standard output would be the same for any miss without candidates; the message is what tells
    // the user which name was at fault.
    EXPECT_EQ(none.err, "zenkora-cli mating: no horse is named \"velvet lily\"; nothing written\n");
}

// Ties three commands together: carriers finds who holds an ancestor, and --ancestors of coi and
// mating splits a coefficient among the ancestors that cause it.
TEST_F(CliTest, CarriersOfAnAncestorAndTheSharesOfACoefficient)
{
    const CliRun carriers = Run({"carriers", "--data", Data(), "--sire-name", "the fiddle", "--cross", "--category", "0"});
    ASSERT_EQ(carriers.status, 0) << carriers.err;
    // Category, number, name, pattern and share of blood: twice in the second generation is 1/4 +
    // 1/4, half of his blood, printed as 5000.
    EXPECT_EQ(Lines(carriers.out).at(0), "0\t105\tSt. Wendel\t2X2\t5000");
    const CliRun all = Run({"carriers", "--data", Data(), "--sire-name", "the fiddle", "--generations", "7"});
    ASSERT_EQ(all.status, 0) << all.err;
    // Without --cross, single occurrences count too, and the other two files and more generations
    // are searched, so the list has to grow.
    EXPECT_GT(Lines(all.out).size(), Lines(carriers.out).size());
    // Leaving the category out means the same as "all".
    EXPECT_EQ(Run({"carriers", "--data", Data(), "--sire-name", "the fiddle", "--category", "all"}).out,
              Run({"carriers", "--data", Data(), "--sire-name", "the fiddle"}).out);

    // St. Wendel's 0.1777343750: The Fiddle 2X2, then the ancestors whose
    // lines meet first elsewhere.
    const CliRun shares = Run({"coi", "--data", Data(), "--category", "0", "--name", "st. wendel", "--ancestors"});
    ASSERT_EQ(shares.status, 0) << shares.err;
    const std::vector<std::string> lines = Lines(shares.out);
    // The coefficient and seven shares, the largest first.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "COI\t5\t0.1777343750");
    // The share of 0.125 is the 2X2 term worked out by itself: (1/2)^3.
    EXPECT_EQ(lines[1], "SHARE\t0\t85\tThe Fiddle\t0.1250000000");
    EXPECT_EQ(lines[4], "SHARE\t0\t26\tHidden Juniper\t0.0039062500");  // ties by category, then number
    EXPECT_EQ(lines[6], "SHARE\t1\t43\tNorthern Falcon\t0.0039062500");

    const CliRun foal = Run({"mating", "--data", Data(), "--sire-name", "st. wendel", "--dam-name", "velvet lily",
                             "--coi", "--generations", "6", "--ancestors"});
    ASSERT_EQ(foal.status, 0) << foal.err;
    EXPECT_TRUE(foal.out.starts_with("COI\t6\t0.")) << foal.out;
    // The Fiddle stands 3*3 on the sire's side alone: no pair of lines meets there.
    EXPECT_EQ(foal.out.find("\tThe Fiddle\t"), std::string::npos) << foal.out;
    // The foal's coefficient counts ancestors common to sire and dam, and this horse is one. What
    // is doubled within the sire's own pedigree adds nothing to it.
    EXPECT_NE(foal.out.find("\nSHARE\t0\t38\tWinter Fiddle\t0.0117187500\n"), std::string::npos) << foal.out;
}

// The kinship of two horses equals the coefficient of the foal they would have. The foal stands
// one generation below them, so 5 generations here must agree with 6 for the foal.
TEST_F(CliTest, RelationIsTheTrialMatingsFoalOneGenerationDeeper)
{
    const std::vector<std::string> pair = {"relation", "--data", Data(), "--category", "0", "--name", "st. wendel",
                                           "--with-category", "1", "--with-name", "velvet lily", "--generations", "5"};
    const CliRun relation = Run(pair);
    ASSERT_EQ(relation.status, 0) << relation.err;
    const CliRun foal = Run({"mating", "--data", Data(), "--sire-name", "st. wendel", "--dam-name", "velvet lily",
                             "--coi", "--generations", "6", "--ancestors"});
    const std::vector<std::string> lines = Lines(relation.out), foalLines = Lines(foal.out);
    ASSERT_GE(lines.size(), 3u);
    // The first 6 characters of the foal's line are "COI", a tab, "6" and a tab; what is left is
    // the bare value, which must agree to the last digit.
    EXPECT_EQ(lines[0], "KINSHIP\t" + foalLines.at(0).substr(6));
    EXPECT_EQ(lines[1], "RELATIONSHIP\t0.0807311364");
    // The relation has one line more at its head, the relationship, so its shares begin at index 2
    // and the foal's at 1.
    EXPECT_EQ(std::vector(lines.begin() + 2, lines.end()), std::vector(foalLines.begin() + 1, foalLines.end()));

    // With itself over every generation: (1 + F) / 2 and R = 1.
    const CliRun self = Run({"relation", "--data", Data(), "--category", "0", "--name", "st. wendel", "--with-category",
                             "0", "--with-offset", std::to_string(Offset("0", "st. wendel"))});
    ASSERT_EQ(self.status, 0) << self.err;
    // The value is (1 + F) / 2 and F is not negative, so it starts with 0.5 for an F as small as
    // this one.
    EXPECT_TRUE(self.out.starts_with("KINSHIP\t0.5")) << self.out;
    // The horse is its own nearest common ancestor and heads the shares with at least one half.
    EXPECT_NE(self.out.find("\nRELATIONSHIP\t1.0000000000\nSHARE\t0\t105\tSt. Wendel\t0.5"), std::string::npos)
        << self.out;

    // The first seven arguments end with the first horse's name, so the call lacks its second
    // horse and the generations.
    std::vector<std::string> noSecond(pair.begin(), pair.begin() + 7);
    EXPECT_EQ(Run(noSecond).status, 2);

    fs::create_directory(m_home / "loop");
    // Horse 4 stands outside the loop. The command asks for 4 with 2, so the loop has to be found
    // on the second horse's side, though the first is sound.
    WriteBytes(m_home / "loop" / "b0.pro", RecordBytes({{1, "?", 0}, {2, "loop", 3}, {3, "back", 2}, {4, "free", 0}}));
    WriteBytes(m_home / "loop" / "b1.pro", RecordBytes({{1, "?", 0}}));
    WriteBytes(m_home / "loop" / "b2.pro", RecordBytes({{1, "?", 0}}));
    const CliRun loop = Run({"relation", "--data", "loop", "--category", "0", "--number", "4", "--with-category", "0",
                             "--with-number", "2"});
    EXPECT_EQ(loop.status, 2);
    EXPECT_EQ(loop.out, "");
    EXPECT_NE(loop.err.find("is its own ancestor: no kinship"), std::string::npos) << loop.err;
}

// For each cross, --via names the offspring through which the ancestor comes down to the horse.
// The lines are added after the usual output, so a reader of the plain lines is not disturbed.
TEST_F(CliTest, CrossesViaTheirOffspringAndTheFullSiblings)
{
    const std::vector<std::string> horse = {"crosses", "--data", Data(), "--category", "2", "--name",
                                            "lantern of the moor"};
    std::vector<std::string> via = horse;
    via.push_back("--via");
    const CliRun plain = Run(horse), withVia = Run(via);
    ASSERT_EQ(withVia.status, 0) << withVia.err;
    // The cross lines as before, then the new ones.
    ASSERT_TRUE(withVia.out.starts_with(plain.out));
    // What remains after the plain output is removed from the front: the added lines alone.
    const std::vector<std::string> lines = Lines(withVia.out.substr(plain.out.size()));
    ASSERT_FALSE(lines.empty());
    // Copper Falcon 3X4: through a daughter on the sire's side and a son on the dam's.
    EXPECT_EQ(lines[0], "VIA\tCopper Falcon\t1993\tD\t\xe7\x99\xbd\xe9\x9b\xb2\xe5\xa7\xab\t2005");
    EXPECT_TRUE(lines[1].starts_with("VIA\tCopper Falcon\t1993\tS\t")) << lines[1];
    // The full siblings stand at the end, after the lines about the crosses.
    EXPECT_EQ(lines.back(), "SIBLINGS\tMerry Thistle\t1973\t5\tNoble Beacon\t1974\t5");

    const std::vector<std::string> mating = {"mating", "--data", Data(), "--sire-name", "st. wendel", "--dam-name",
                                             "velvet lily", "--crosses", "--via"};
    const CliRun foal = Run(mating);
    ASSERT_EQ(foal.status, 0) << foal.err;
    // The Fiddle's two occurrences, a son and a daughter, in one pattern with a line feed between
    // them, so the lines must also follow one another directly.
    EXPECT_NE(foal.out.find("\nVIA\tThe Fiddle\t1973\tS\tNorth Ember\t1987\nVIA\tThe Fiddle\t1973\tD\tIvory Countess\t1988\n"),
              std::string::npos)
        << foal.out;
    // Without --crosses there is nothing for --via to explain, and the call is refused instead of
    // the option being ignored.
    EXPECT_EQ(Run({"mating", "--data", Data(), "--sire-name", "st. wendel", "--dam-name", "velvet lily", "--via"}).status,
              2);
}

// Does not trust the plan's figures by themselves: the order is checked over the whole list, and
// single lines are compared with what mating prints for the same pair.
TEST_F(CliTest, PlanRanksEveryCandidateAsItsTrialMating)
{
    const CliRun plan = Run({"plan", "--data", Data(), "--dam-name", "velvet lily"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    const std::vector<std::string> lines = Lines(plan.out);
    // A long list makes the check of the order worth something.
    ASSERT_GT(lines.size(), 20u);
    // Splits a line at its tabs, so the columns can be compared one by one.
    auto fields = [](const std::string& line) {
        std::vector<std::string> parts;
        std::istringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            parts.push_back(part);
        return parts;
    };
    // RANK NUMBER NAME F5 FALL CROSSES, by FALL, then F5, then the number.
    std::vector<std::string> previous;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> line = fields(lines[i]);
        ASSERT_EQ(line.size(), 6u) << lines[i];
        EXPECT_EQ(line[0], std::to_string(i + 1));
        if (!previous.empty()) {
            // The two coefficients can be compared as text because they are printed with a fixed
            // number of decimals. The record number cannot: as text "10" would come before "9",
            // hence stoi. The strict comparison also means that no stallion is listed twice in a
            // row.
            EXPECT_TRUE(std::tuple(previous[4], previous[3], std::stoi(previous[1])) <
                        std::tuple(line[4], line[3], std::stoi(line[1])))
                << lines[i];
        }
        previous = line;
    }
    // Lines against the trial mating of the same pair.
    for (const std::size_t i : {std::size_t{0}, lines.size() / 2, lines.size() - 1}) {
        // The first, the middle and the last line stand for the rest, as each line checked costs
        // three runs of the tool.
        const std::vector<std::string> line = fields(lines[i]);
        const CliRun five = Run({"mating", "--data", Data(), "--sire-number", line[1], "--dam-name", "velvet lily", "--coi"});
        // The column F5 is the coefficient over five generations, which is what --coi gives
        // without --generations.
        EXPECT_EQ(five.out, "COI\t5\t" + line[3] + "\n") << lines[i];
        const CliRun crosses =
            Run({"mating", "--data", Data(), "--sire-number", line[1], "--dam-name", "velvet lily", "--crosses"});
        // The last column counts the crosses, and mating prints one line for each.
        EXPECT_EQ(std::to_string(Lines(crosses.out).size()), line[5]) << lines[i];
        const CliRun pedigree = Run({"mating", "--data", Data(), "--sire-number", line[1], "--dam-name", "velvet lily"});
        // Slot 1 of the foal's pedigree is the sire, so its name must be that of the ranked
        // stallion.
        EXPECT_EQ(fields(Lines(pedigree.out).at(1))[1], line[2]);
    }

    // --new-crosses: the same lines with NEW after them, the crosses whose
    // pattern holds an X.
    const CliRun withNew = Run({"plan", "--data", Data(), "--dam-name", "velvet lily", "--new-crosses"});
    ASSERT_EQ(withNew.status, 0) << withNew.err;
    const std::vector<std::string> newLines = Lines(withNew.out);
    ASSERT_EQ(newLines.size(), lines.size());
    // Counts the lines with at least one new cross. Without such a line the comparison below would
    // hold even for a column of zeros, so it must end above 0.
    int made = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t tab = newLines[i].rfind('\t');
        // All but the last column must equal the plain plan, which shows that the option changes
        // neither the order nor the other figures.
        ASSERT_EQ(newLines[i].substr(0, tab), lines[i]);
        made += std::stoi(newLines[i].substr(tab + 1)) > 0 ? 1 : 0;
        if (i % 7 != 0)
            continue;
        const CliRun crosses = Run({"mating", "--data", Data(), "--sire-number", fields(lines[i])[1], "--dam-name",
                                    "velvet lily", "--crosses"});
        // An X in the pattern means that the ancestor comes from both parents, so it is this
        // mating that makes the cross. A pattern like 3*3 lies on one side and was there before.
        int withX = 0;
        for (const std::string& cross : Lines(crosses.out))
            withX += fields(cross).at(3).find('X') != std::string::npos ? 1 : 0;
        EXPECT_EQ(newLines[i].substr(tab + 1), std::to_string(withX)) << newLines[i];
    }
    EXPECT_GT(made, 0);

    const CliRun five = Run({"plan", "--data", Data(), "--sire-name", "st. wendel", "--sort", "five", "--top", "4"});
    ASSERT_EQ(five.status, 0) << five.err;
    const std::vector<std::string> top = Lines(five.out);
    ASSERT_EQ(top.size(), 4u);
    // Sorted by the five-generation figure, smallest first. Equal neighbours are allowed, and the
    // text comparison again relies on the fixed number of decimals.
    for (std::size_t i = 1; i < top.size(); ++i)
        EXPECT_LE(fields(top[i - 1])[3], fields(top[i])[3]);

    const CliRun near = Run({"plan", "--data", Data(), "--dam-name", "velvet"});
    EXPECT_EQ(near.status, 1);
    EXPECT_NE(near.out.find("\tVelvet Lily\n"), std::string::npos) << near.out;
}

// The grid's lines in the order asked for, and a whole column as the plan of
// that stallion ranks it.
TEST_F(CliTest, GridIsThePlannersRowOfEachPair)
{
    auto fields = [](const std::string& line) {
        std::vector<std::string> parts;
        std::istringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            parts.push_back(part);
        return parts;
    };
    // The candidates with the most crosses, so that matings make some.
    auto mostCrossed = [&](const std::vector<std::string>& args, std::size_t count) {
        // Ranks a plan's candidates by their crosses. The number is stored negated, so an
        // ascending sort puts 7 crosses (-7) before 3 (-3); equal counts are ordered by the record
        // number as text. Candidates with a dash for FALL are passed over.
        const CliRun plan = Run(args);
        EXPECT_EQ(plan.status, 0) << plan.err;
        std::vector<std::pair<int, std::string>> crossed;
        for (const std::string& line : Lines(plan.out))
            if (fields(line)[4] != "-")
                crossed.emplace_back(-std::stoi(fields(line)[5]), fields(line)[1]);
        std::sort(crossed.begin(), crossed.end());
        std::vector<std::string> numbers;
        // Stops early when there are fewer candidates than asked for; the sizes are asserted where
        // the lists are used.
        for (std::size_t i = 0; i < count && i < crossed.size(); ++i)
            numbers.push_back(crossed[i].second);
        return numbers;
    };
    const std::vector<std::string> sires = mostCrossed({"plan", "--data", Data(), "--dam-name", "velvet lily"}, 2);
    const std::vector<std::string> dams = mostCrossed({"plan", "--data", Data(), "--sire-name", "st. wendel"}, 3);
    ASSERT_EQ(sires.size(), 2u);
    ASSERT_EQ(dams.size(), 3u);
    // The dams last to first, each with both sires in the order given.
    const CliRun grid = Run({"grid", "--data", Data(), "--dams", dams[2] + "," + dams[1] + "," + dams[0], "--sires",
                             sires[1] + "," + sires[0]});
    ASSERT_EQ(grid.status, 0) << grid.err;
    const std::vector<std::string> lines = Lines(grid.out);
    // Three dams with two sires each.
    ASSERT_EQ(lines.size(), 6u) << grid.out;
    std::size_t madeAny = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> line = fields(lines[i]);
        ASSERT_EQ(line.size(), 6u) << lines[i];
        EXPECT_EQ(line[0], dams[2 - i / 2]);
        EXPECT_EQ(line[1], sires[1 - i % 2]);
        const CliRun coi = Run({"mating", "--data", Data(), "--sire-number", line[1], "--dam-number", line[0], "--coi"});
        // The columns are dam, sire, F5, FALL, all crosses and new crosses; each but FALL is
        // compared here with the trial mating of the pair.
        EXPECT_EQ(coi.out, "COI\t5\t" + line[2] + "\n") << lines[i];
        const CliRun crosses =
            Run({"mating", "--data", Data(), "--sire-number", line[1], "--dam-number", line[0], "--crosses"});
        std::size_t made = 0;
        for (const std::string& cross : Lines(crosses.out))
            made += fields(cross).at(3).find('X') != std::string::npos ? 1 : 0;
        EXPECT_EQ(line[4], std::to_string(Lines(crosses.out).size())) << lines[i];
        EXPECT_EQ(line[5], std::to_string(made)) << lines[i];
        madeAny += made;
    }
    // Makes sure that at least one pair creates a cross, which is why the horses with the most
    // crosses were chosen.
    EXPECT_GT(madeAny, 0u);

    // Every candidate of the planner against one stallion: his plan's rows.
    const CliRun all = Run({"grid", "--data", Data(), "--all-dams", "--sires", sires[0]});
    const CliRun plan = Run({"plan", "--data", Data(), "--sire-number", sires[0]});
    ASSERT_EQ(all.status, 0) << all.err;
    std::map<std::string, std::string> planned;  // number -> F5 FALL CROSSES
    for (const std::string& line : Lines(plan.out)) {
        const std::vector<std::string> f = fields(line);
        // Keyed by the mare's number, because the plan is ranked while the grid may have another
        // order.
        planned[f[1]] = f[3] + "\t" + f[4] + "\t" + f[5];
    }
    const std::vector<std::string> column = Lines(all.out);
    ASSERT_EQ(column.size(), planned.size());
    for (const std::string& line : column) {
        const std::vector<std::string> f = fields(line);
        // A mare that the plan does not hold would give an empty string from the map, which cannot
        // equal her figures. With the equal sizes checked above, the two lists cover the same
        // mares.
        EXPECT_EQ(planned[f[0]], f[2] + "\t" + f[3] + "\t" + f[4]) << line;
    }
}

// Splits at tabs. An empty column in the middle is kept, but one after the last tab is not: "a\t"
// gives one part. Tests that count columns rely on the last one being filled.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '\t');)
        parts.push_back(part);
    return parts;
}

// Checks the form and the inner consistency for each of the four groups, not the figures
// themselves, so a change to the sample's horses need not break it.
TEST_F(CliTest, PopulationPrintsItsFiguresFoundersAndAncestors)
{
    for (const char* group : {"stallions", "broodmares", "active", "breeding"}) {
        const CliRun run = Run({"population", "--data", Data(), "--group", group, "--founders", "5", "--ancestors", "4"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        // 13 lines of figures, then as many founders and ancestors as were asked for: 22 in all.
        // The indexes below depend on it.
        ASSERT_EQ(lines.size(), 13u + 5 + 4) << run.out;
        const std::vector<std::string> keys = {"GROUP", "HORSES", "ANCESTORS", "FOUNDERS", "MEAN_F", "MEAN_KINSHIP",
                                               "MEAN_ECG", "FE", "FA", "FA_ANCESTORS", "FA_EXPLAINED", "FG", "NE"};
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(Fields(lines[i]).at(0), keys[i]) << lines[i];
        EXPECT_EQ(lines[0], std::string("GROUP\t") + group);
        // Ten decimals: the check compares the length with that of a sample value.
        EXPECT_EQ(Fields(lines[5])[1].size(), std::string("0.0000000000").size()) << lines[5];
        // From the point to the end there are 7 characters, so six decimals.
        EXPECT_EQ(Fields(lines[7])[1].size() - Fields(lines[7])[1].find('.'), 7u) << lines[7];
        for (std::size_t i = 13; i < 18; ++i) {
            const std::vector<std::string> founder = Fields(lines[i]);
            ASSERT_EQ(founder.size(), 6u) << lines[i];
            EXPECT_EQ(founder[0], "FOUNDER");
            EXPECT_EQ(founder[1], std::to_string(i - 12));
            if (i > 13) {
                // The largest contribution comes first. The values are compared as text, which
                // works because they are printed in one width.
                EXPECT_GE(Fields(lines[i - 1])[5], founder[5]);
            }
        }
        for (std::size_t i = 18; i < lines.size(); ++i) {
            const std::vector<std::string> ancestor = Fields(lines[i]);
            ASSERT_EQ(ancestor.size(), 7u) << lines[i];
            EXPECT_EQ(ancestor[0], "ANCESTOR");
            // The sixth column is what an ancestor adds beyond those chosen before, the seventh
            // the whole contribution, so the first can at most equal the second. The small
            // allowance is for rounding in the printed digits.
            EXPECT_LE(std::stod(ancestor[5]), std::stod(ancestor[6]) + 1e-10) << lines[i];
        }
        // The first ancestor chosen has nothing explained before it.
        EXPECT_EQ(Fields(lines[18])[5], Fields(lines[18])[6]);
    }
}

// The two commands must agree: the column MK of a plan is worked out again here from the two lists
// that kinship prints.
TEST_F(CliTest, KinshipRanksByMeanKinshipAndThePlannerAddsIt)
{
    const CliRun stallions = Run({"kinship", "--data", Data(), "--category", "0"});
    ASSERT_EQ(stallions.status, 0) << stallions.err;
    std::map<std::string, double> ofStallion;  // by number
    // Below any possible mean kinship, so the first line passes the check of the order.
    double previous = -1;
    for (const std::string& line : Lines(stallions.out)) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 4u) << line;
        const double mk = std::stod(fields[3]);
        EXPECT_LE(previous, mk) << line;
        previous = mk;
        ofStallion[fields[1]] = mk;
    }
    const CliRun mares = Run({"kinship", "--data", Data(), "--category", "1"});
    double ofVelvet = -1;
    for (const std::string& line : Lines(mares.out))
        if (Fields(line)[2] == "Velvet Lily")
            ofVelvet = std::stod(Fields(line)[3]);
    // Still -1 if the mare was not in the list, in which case the averages below would mean
    // nothing.
    ASSERT_GE(ofVelvet, 0);

    const CliRun plain = Run({"plan", "--data", Data(), "--dam-name", "velvet lily"});
    const CliRun withMk = Run({"plan", "--data", Data(), "--dam-name", "velvet lily", "--group", "active"});
    ASSERT_EQ(withMk.status, 0) << withMk.err;
    const std::vector<std::string> before = Lines(plain.out), after = Lines(withMk.out);
    ASSERT_EQ(before.size(), after.size());
    // The plan ranks just as many stallions as kinship lists, so the lookup by number below finds
    // each of them.
    ASSERT_EQ(before.size(), ofStallion.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The same line, the column MK after CROSSES.
        const std::size_t tab = after[i].rfind('\t');
        EXPECT_EQ(after[i].substr(0, tab), before[i]);
        const std::vector<std::string> fields = Fields(after[i]);
        // The mean of the two parents' values, compared with an allowance of one unit in the tenth
        // decimal, as the inputs read back here were already rounded for printing.
        EXPECT_NEAR(std::stod(fields[6]), (ofStallion.at(fields[1]) + ofVelvet) / 2, 1e-10) << after[i];
    }
    const CliRun byMk = Run({"plan", "--data", Data(), "--dam-name", "velvet lily", "--group", "active", "--sort", "mk"});
    const std::vector<std::string> ranked = Lines(byMk.out);
    ASSERT_EQ(ranked.size(), after.size());
    // Ranked by the new column, smallest first.
    for (std::size_t i = 1; i < ranked.size(); ++i)
        EXPECT_LE(Fields(ranked[i - 1])[6], Fields(ranked[i])[6]) << ranked[i];
}

TEST_F(CliTest, AGroupWithoutParentsKnownIsStatusOne)
{
    const fs::path csv = m_home / "horses.csv";
    // The two parents have none of their own, and x has a sire but no dam, so no horse here has
    // both. The stream is a temporary: it is closed at the end of the statement, before the
    // builder reads the file.
    std::ofstream(csv) << "category,name,sire,dam,number\n0,a,,,\n1,b,,,\n2,x,a,,\n";
    ASSERT_TRUE(MakeDatabase(csv, m_home / "dat").errors.empty());
    // Leaves --group out for the first command and names a group for the second, so the default
    // and an explicit group are both covered.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"population", "--data", (m_home / "dat").string()},
          std::vector<std::string>{"kinship", "--data", (m_home / "dat").string(), "--group", "breeding", "--category", "0"}}) {
        const CliRun run = Run(args);
        // The call and the files are in order and there is just nothing to average, hence 1 and
        // not 2, and no figures on standard output.
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("no horse with both sire and dam known"), std::string::npos) << run.err;
    }
}

// One wrong call and what the tool must say about it. The text in what also becomes part of the
// test's name, so it must be unique in the table and hold letters and digits only.
struct UsageCase {
    const char* what;
    std::vector<std::string> args;
    const char* message;  // a part of the one line on stderr
};

// Found by the test framework by its name and its argument types; a failure then shows the name of
// the case and not the bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* out)
{
    *out << c.what;
}

// Inherits the sample, m_home and Run, and adds the parameter. As a suite of its own it also
// builds and removes a sample of its own.
class CliUsage : public CliTest, public testing::WithParamInterface<UsageCase> {};

// Fixes what all wrong calls have in common: status 2, nothing on standard output, and a single
// line that gives the reason.
TEST_P(CliUsage, OneLineOnStderrAndStatus2)
{
    if (!kHasChart && GetParam().args.front() == "chart")
        GTEST_SKIP() << kNoChart;
    // A copy, as the parameter itself is constant. The word DATA is replaced here because the
    // table is built before the sample exists.
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "DATA")
            arg = Data();
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // One line and no more: printing the whole help after an error would push the reason out of
    // sight.
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Most range cases use the value next to the limit, such as 8 where 3 to 7 is allowed or 31 where
// 1 to 30 is, so a limit moved by one is noticed. The function at the end names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Table, CliUsage,
    testing::Values(
        UsageCase{"UnknownSubcommand", {"draw"}, "unknown subcommand \"draw\""},
        UsageCase{"UnknownOption", {"pedigree", "--data", "DATA", "--category", "0", "--number", "2", "--depth", "5"}, "unknown option --depth"},
        UsageCase{"CategoryOutOfRange", {"find", "--data", "DATA", "--category", "3", "a"}, "--category must be an integer from 0 to 2"},
        UsageCase{"NoCategory", {"find", "--data", "DATA", "a"}, "give --category"},
        UsageCase{"CrossesOfEightGenerations", {"crosses", "--data", "DATA", "--category", "0", "--number", "2", "--generations", "8"}, "from 3 to 7"},
        UsageCase{"ReportOfTwoGenerations", {"report", "--data", "DATA", "--out", ".", "--category", "0", "--number", "2", "--generations", "2"}, "from 3 to 7"},
        UsageCase{"PedigreeOfOneGeneration", {"pedigree", "--data", "DATA", "--category", "0", "--number", "2", "--generations", "1"}, "from 2 to 9"},
        UsageCase{"PedigreeOfTenGenerations", {"pedigree", "--data", "DATA", "--category", "0", "--number", "2", "--generations", "10"}, "from 2 to 9"},
        UsageCase{"ChartOfTenGenerations", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.png", "--generations", "10"}, "from 5 to 9"},
        UsageCase{"DeepChartWithCrosses", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.png", "--generations", "7", "--crosses"}, "5-generation chart"},
        UsageCase{"CoiOfThirtyOneGenerations", {"coi", "--data", "DATA", "--category", "0", "--number", "2", "--generations", "31"}, "from 1 to 30"},
        UsageCase{"MatingOfEightGenerations", {"mating", "--data", "DATA", "--sire-number", "2", "--dam-number", "2", "--generations", "8"}, "from 2 to 7"},
        UsageCase{"FamilyOfADamAndASire", {"family", "--data", "DATA", "--dam-number", "3", "--sire-number", "12"}, "exactly one of"},
        UsageCase{"FamilyOfNoOne", {"family", "--data", "DATA"}, "exactly one of"},
        UsageCase{"FamilyOfNegativeDepth", {"family", "--data", "DATA", "--dam-number", "3", "--depth", "-1"}, "from 0 to 32767"},
        UsageCase{"LineOfANumberNoneBears", {"line", "--data", "DATA", "--category", "1", "--number", "30000"}, "holds no horse numbered 30000"},
        UsageCase{"MatingCrossesAndCoi", {"mating", "--data", "DATA", "--sire-number", "2", "--dam-number", "2", "--crosses", "--coi"}, "at most one of"},
        UsageCase{"MatingAncestorsWithoutCoi", {"mating", "--data", "DATA", "--sire-number", "2", "--dam-number", "2", "--ancestors"}, "--ancestors goes with --coi"},
        UsageCase{"CarriersOfASireAndADam", {"carriers", "--data", "DATA", "--sire-number", "2", "--dam-number", "2"}, "exactly one of"},
        UsageCase{"CarriersOfOneGeneration", {"carriers", "--data", "DATA", "--sire-number", "2", "--generations", "1"}, "from 2 to 7"},
        UsageCase{"CarriersInEveryFile", {"carriers", "--data", "DATA", "--sire-number", "2", "--category", "any"}, "--category must be"},
        UsageCase{"MatingWithoutDam", {"mating", "--data", "DATA", "--sire-number", "2"}, "--dam-number, --dam-name"},
        UsageCase{"GridOfDamsTwice", {"grid", "--data", "DATA", "--dams", "2", "--all-dams", "--sires", "2"}, "either --dams"},
        UsageCase{"GridWithoutSires", {"grid", "--data", "DATA", "--all-dams"}, "--sires"},
        UsageCase{"GridOfAnEmptyNumber", {"grid", "--data", "DATA", "--dams", "2,,3", "--sires", "2"}, "record numbers from 1 to 32767"},
        UsageCase{"GridOfNoSuchHorse", {"grid", "--data", "DATA", "--dams", "2", "--sires", "32000"}, "no horse numbered 32000"},
        UsageCase{"PlanOfTwoHorses", {"plan", "--data", "DATA", "--sire-number", "2", "--dam-number", "2"}, "exactly one of"},
        UsageCase{"PlanSortedByName", {"plan", "--data", "DATA", "--sire-number", "2", "--sort", "name"}, "all, five or mk"},
        UsageCase{"PlanByMkWithoutGroup", {"plan", "--data", "DATA", "--sire-number", "2", "--sort", "mk"}, "--sort mk needs --group"},
        UsageCase{"PopulationOfFoals", {"population", "--data", "DATA", "--group", "foals"}, "stallions, broodmares, active or breeding"},
        UsageCase{"KinshipWithoutCategory", {"kinship", "--data", "DATA"}, "--category"},
        UsageCase{"PlanOfNoLines", {"plan", "--data", "DATA", "--sire-number", "2", "--top", "0"}, "--top"},
        UsageCase{"NumberAndOffset", {"pedigree", "--data", "DATA", "--category", "0", "--number", "2", "--offset", "40"}, "exactly one of"},
        UsageCase{"OffsetBetweenRecords", {"pedigree", "--data", "DATA", "--category", "0", "--offset", "41"}, "multiple of 40"},
        UsageCase{"NoSuchNumber", {"pedigree", "--data", "DATA", "--category", "0", "--number", "30000"}, "no horse numbered 30000"},
        UsageCase{"MissingData", {"pedigree", "--data", "nowhere", "--category", "0", "--number", "2"}, "data files missing"},
        UsageCase{"MkdbWithoutOutdir", {"mkdb", "x.csv"}, "expected CSV OUTDIR"},
        UsageCase{"ChartWithoutOut", {"chart", "--data", "DATA", "--category", "2", "--number", "2"}, "give --out FILE"},
        UsageCase{"ChartAsGif", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.gif"}, "must end in .png, .svg or .pdf"},
        UsageCase{"ChartTooWide", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.png", "--width", "9000"}, "from 16 to 8192"},
        UsageCase{"ChartFifthOfUncles", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.png", "--fifth", "uncles"}, "sires or dams"},
        UsageCase{"ChartCrossesWithAValue", {"chart", "--data", "DATA", "--category", "2", "--number", "2", "--out", "a.png", "--crosses=1"}, "takes no value"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.what; });

// A round trip: the CSV that dump prints must hold enough, the record numbers included, for mkdb
// to make the same three record files and three index files again.
TEST_F(CliTest, DumpThenMkdbGivesTheSampleBackByteForByte)
{
    const CliRun dump = Run({"dump", "--data", Data()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_TRUE(dump.err.empty()) << dump.err;
    EXPECT_TRUE(dump.out.starts_with("category,name,sire,dam,number\n"));
    WriteBytes(m_home / "horses.csv", dump.out);
    ASSERT_EQ(Run({"mkdb", "horses.csv", "again"}).status, 0);
    // Compared with == inside EXPECT_TRUE, so a difference prints the name of the file and not two
    // binary files.
    for (const char* file : {"b0.pro", "b1.pro", "b2.pro", "a3.dat", "a4.dat", "a5.dat"})
        EXPECT_TRUE(ReadBytes(m_home / "again" / file) == ReadBytes(s_sample->Path() / "dat" / file)) << file;
}

TEST_F(CliTest, DumpTellsEachHorseItLeavesOut)
{
    fs::create_directories(m_home / "old");
    // Horse 3 repeats the name of horse 2, and horse 4 has 9 as its sire, which no record bears.
    // In a CSV parents are given by name, so neither can be carried over as it is.
    WriteBytes(m_home / "old" / "b0.pro", RecordBytes({{1, "x", 0}, {2, "alpha", 0}, {3, "alpha", 0}, {4, "bravo", 9}}));
    WriteBytes(m_home / "old" / "b1.pro", RecordBytes({{1, "x", 0}}));
    WriteBytes(m_home / "old" / "b2.pro", RecordBytes({{1, "x", 0}}));
    const CliRun run = Run({"dump", "--data", (m_home / "old").string()});
    EXPECT_EQ(run.status, 1);
    // The second alpha is left out, and bravo stays with an unknown sire. The unknown horse at the
    // head of each file is not listed. Status 1 tells that the output is not the whole book.
    EXPECT_EQ(run.out, "category,name,sire,dam,number\n0,alpha,,,\n0,bravo,,,\n");
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    // Horses are named by their record numbers, as --number takes them.
    EXPECT_EQ(lines[0], "zenkora-cli dump: stallion 3 \"alpha\": the stallion 2 has the same name; left out");
    EXPECT_TRUE(lines[1].starts_with("zenkora-cli dump: stallion 4 \"bravo\": its sire field 9")) << lines[1];
}

// The three outcomes of check: 0 without faults, 1 when it found some, 2 when a file could not be
// read, so that nothing can be said about the book.
TEST_F(CliTest, CheckListsEachFaultAndTellsByItsExitStatus)
{
    const CliRun clean = Run({"check", "--data", Data()});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out, "no faults\n");

    // The shared sample must stay whole for the other tests, so the damage is done to a copy.
    fs::copy(s_sample->Path() / "dat", m_home / "copy");
    std::string b2 = ReadBytes(m_home / "copy" / "b2.pro");
    // Record 0 is the unknown horse, so the record at 3 x 40 is the third horse after it, and it
    // bears number 4. Byte 28 is the low byte of its sire field; 0x7F is 127, the value the
    // message repeats.
    b2[3 * 40 + 28] = 0x7F;  // the sire field of the third active horse
    WriteBytes(m_home / "copy" / "b2.pro", b2);
    const CliRun damaged = Run({"check", "--data", (m_home / "copy").string()});
    EXPECT_EQ(damaged.status, 1);
    const std::vector<std::string> lines = Lines(damaged.out);
    // One line for the fault and one for the count, in the singular for one.
    ASSERT_EQ(lines.size(), 2u) << damaged.out;
    EXPECT_TRUE(lines[0].starts_with("b2.pro\t4\tunknown-parent\tthe sire field 127 names no record of b0.pro"))
        << lines[0];
    EXPECT_EQ(lines[1], "1 fault");

    // The fault put in above is still there, yet the unreadable file decides the status.
    fs::remove(m_home / "copy" / "a4.dat");
    const CliRun unreadable = Run({"check", "--data", (m_home / "copy").string()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("cannot read a4.dat: "), std::string::npos) << unreadable.err;
}

// A lookup needs the category's name index: one that is not there is a data
// file missing, one that ends early the file error it is; neither is a miss.
TEST_F(CliTest, ANameLookupWithoutItsIndexFileIsNoMiss)
{
    fs::copy(s_sample->Path() / "dat", m_home / "noindex");
    fs::remove(m_home / "noindex" / "a3.dat");
    fs::copy(s_sample->Path() / "dat", m_home / "short");
    // Cuts the index to 100 bytes: the file opens, but the lookup runs past its end.
    fs::resize_file(m_home / "short" / "a3.dat", 100);
    // Each folder with the part of the message that must appear. A file that cannot be opened
    // counts as missing data; one that ends too soon is named by its path.
    const struct {
        const char* folder;
        std::string err;
    } cases[] = {
        {"noindex", "data files missing: cannot open " + (m_home / "noindex" / "a3.dat").string()},
        {"short", (m_home / "short" / "a3.dat").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // find and the --name option of another command have to report the broken index in the
        // same way.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"find", "--data", (m_home / c.folder).string(), "--category", "0", "zzz"},
              std::vector<std::string>{"pedigree", "--data", (m_home / c.folder).string(), "--category", "0",
                                       "--name", "zzz"}}) {
            const CliRun run = Run(args);
            // With a whole index this name gives status 1 and no output. Reporting that here would
            // claim that the horse does not exist, although nobody could look.
            EXPECT_EQ(run.status, 2) << args[0];
            EXPECT_TRUE(run.out.empty()) << run.out;
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

TEST_F(CliTest, ExportWritesTheAncestryInTheFormatAsked)
{
    const CliRun csv = Run({"export", "--data", Data(), "--format", "csv", "--category", "2", "--number", "2",
                            "--generations", "1"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = Lines(csv.out);
    // The header, the two parents and the horse. Parents come before their offspring, so the horse
    // asked for is the last line.
    ASSERT_EQ(lines.size(), 4u) << csv.out;
    EXPECT_EQ(lines[0], "id,sire,dam");
    // The ids carry the numbers that --number takes.
    EXPECT_TRUE(lines[3].starts_with("A2,S")) << lines[3];
    const std::vector<std::string> sireLine = Lines(Run({"line", "--data", Data(), "--category", "2", "--number", "2"}).out);
    ASSERT_GE(sireLine.size(), 2u);
    // The generation, the category and their tabs take the first 4 characters; the number runs
    // from there to the next tab.
    const std::string sireNumber = sireLine[1].substr(4, sireLine[1].find('\t', 4) - 4);  // "1\t0\tNUMBER\t..."
    // The sire named by export must be the one that line finds, which checks the number as well as
    // the letter.
    EXPECT_TRUE(lines[3].starts_with("A2,S" + sireNumber + ",")) << lines[3] << " " << sireLine[1];
    EXPECT_EQ(Run({"export", "--data", Data(), "--format", "ped", "--all"}).status, 0);
    EXPECT_EQ(Run({"export", "--data", Data(), "--format", "xml", "--all"}).status, 2);
    // --all and a single horse exclude each other, so this is a wrong call with status 2; a name
    // that finds nobody, on the next line, gives 1.
    EXPECT_EQ(Run({"export", "--data", Data(), "--format", "csv", "--all", "--category", "2"}).status, 2);
    EXPECT_EQ(Run({"export", "--data", Data(), "--format", "json", "--category", "2", "--name", "no such horse"}).status, 1);
}

// A loop of ancestors and two records of one number: the rest is written,
// the loop cut as dump cuts it, each told on stderr; the loop makes status 1.
TEST_F(CliTest, ExportTellsALoopAndKeepsIdsOfOneNumberApart)
{
    fs::create_directories(m_home / "old");
    // Alpha and bravo are each other's sire, and charlie bears bravo's number. The four records
    // stand at offsets 0, 40, 80 and 120, which the messages below refer to.
    WriteBytes(m_home / "old" / "b0.pro", RecordBytes({{1, "x", 0}, {2, "alpha", 3}, {3, "bravo", 2}, {3, "charlie", 0}}));
    WriteBytes(m_home / "old" / "b1.pro", RecordBytes({{1, "x", 0}}));
    WriteBytes(m_home / "old" / "b2.pro", RecordBytes({{1, "x", 0}}));
    const CliRun run = Run({"export", "--data", (m_home / "old").string(), "--format", "csv", "--all"});
    EXPECT_EQ(run.status, 1);
    // The walk starts at S2 and goes to its sire S3, whose sire would be S2 again; there the loop
    // is cut, so S3 comes first, without parents, and S2 keeps its sire. Charlie gets the suffix
    // _2, as the id S3 belongs to the first record with that number.
    EXPECT_EQ(run.out, "id,sire,dam\nS3,0,0\nS2,S3,0\nS3_2,0,0\n");
    // The whole text is compared: the double number is told before the loop, and the second
    // message gives the way round and the link that was cut.
    EXPECT_EQ(run.err, "zenkora-cli export: b0.pro offset 120: record number 3 is also borne by offset 80, which "
                       "--number finds; written as S3_2\n"
                       "zenkora-cli export: \"Alpha\" (S2) is its own ancestor: S2 -> S3 -> S2; S3's sire S2 is "
                       "written as unknown\n");
}

TEST_F(CliTest, HelpDescribesEverySubcommand)
{
    const CliRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    // The chart command is not in the list, as a build without it has no such line. The blank
    // after the name keeps a longer command from standing in for a shorter one.
    for (const char* command : {"mkdb", "pedigree", "find", "crosses", "offspring", "report", "coi", "mating", "plan", "line",
                                "family", "dump", "check", "export", "carriers", "population", "kinship"})
        EXPECT_NE(run.out.find("zenkora-cli " + std::string(command) + " "), std::string::npos) << command;
    // A subcommand takes --help too, even without the options it otherwise needs.
    EXPECT_EQ(Run({"report", "--help"}).status, 0);
    const CliRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zenkora-cli 1.0\n");
}

// The manual page is written by hand: it must not fall behind the tool.
TEST_F(CliTest, ManualPageHasEverySubcommandAndOptionOfTheHelp)
{
    std::ifstream file(ZENKORA_CLI_MANUAL);
    ASSERT_TRUE(file) << ZENKORA_CLI_MANUAL;
    // The inner parentheses are needed: without them the line would declare a function and not a
    // string.
    const std::string manual((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int subcommands = 0;
    std::string command;  // of the usage lines being read
    // Reads the usage lines of the help as the list of what the manual must hold, so a new command
    // or option is checked without a change here.
    for (const std::string& line : Lines(Run({"--help"}).out)) {
        // npos for an empty line, which the condition below has to test before it uses the value
        // as an index.
        const size_t indent = line.find_first_not_of(' ');
        if (line.starts_with("zenkora-cli ") && !line.starts_with("zenkora-cli SUBCOMMAND")) {
            // "zenkora-cli " is 12 characters long; the command runs from there to the next blank.
            command = line.substr(12, line.find(' ', 12) - 12);
            // In the manual's source each subcommand opens a section with a .SS line.
            EXPECT_NE(manual.find(".SS " + command + " "), std::string::npos) << command;
            ++subcommands;
        } else if (command.empty() || indent == std::string::npos || indent < 4 ||
                   (line[indent] != '[' && line[indent] != '(')) {
            // A continued usage line is indented by at least 4 and opens with a bracket or a
            // parenthesis. Any other line ends the command, so options mentioned in running text
            // are not looked at.
            command.clear();  // not a usage line continued
            continue;
        }
        for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
            // An option ends at a blank, a closing bracket or a bar. At the end of the line the
            // result is npos, and substr then takes the rest.
            const size_t end = line.find_first_of(" )]|", at);
            std::string option = line.substr(at + 2, end - at - 2);
            // The manual's source writes a hyphen as a backslash and a hyphen, so "new-crosses"
            // becomes "new\-crosses" before the search. The next search starts behind the inserted
            // pair; started at the same place, it would find the same hyphen again and never end.
            for (size_t dash = option.find('-'); dash != std::string::npos; dash = option.find('-', dash + 3))
                option.replace(dash, 1, "\\-");
            EXPECT_NE(manual.find("\\-\\-" + option), std::string::npos) << command << " --" << option;
        }
    }
    // And no subcommand in the manual that the tool no longer has.
    size_t sections = 0;
    // Counts the sections at line starts, to compare them with the subcommands found in the help.
    for (size_t at = manual.find("\n.SS "); at != std::string::npos; at = manual.find("\n.SS ", at + 1))
        ++sections;
    // A guard for the loop above: if the form of the help changed and no usage line were
    // recognised, the checks inside it would pass without having looked at anything.
    EXPECT_GE(subcommands, 6);
    // In a build without the chart command the help lists one subcommand fewer than the manual,
    // which describes it all the same, hence the 1.
    EXPECT_EQ(static_cast<size_t>(subcommands) + (kHasChart ? 0 : 1), sections);
}

}  // namespace
