// The window's commands on the whole database: the CSV written into the file
// chosen, with a byte-order mark and whole, which the builder turns back into
// the same six files; the horses it cannot write told; the check opened.
#include "DatabaseBuilder.h"
#include "Dialog.h"
#include "HorseCsv.h"
#include "ModalScript.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TestFiles.h"
#include "ViewFixture.h"

#include <QFileDialog>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

class DatabaseCommandsTest : public ProgramTest {
protected:
    // The CSV command with the file dialog answered with file.
    void DumpInto(ModalScript& play, const fs::path& file)
    {
        play.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(files.nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
            files.selectFile(QString::fromStdString(file.string()));
            return QDialog::Accepted;
        });
        Command(ID_DUMP_CSV);
        EXPECT_TRUE(play.AllOpened());
    }
};

TEST_F(DatabaseCommandsTest, TheCsvBuildsTheSameDatabaseAgain)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    ASSERT_TRUE(IsEnabled(ID_DUMP_CSV));
    ModalScript play;
    DumpInto(play, Folder() / "horses.csv");
    // A clean export is told too, with the file and the count.
    ASSERT_EQ(play.boxes.size(), 1u);
    const std::string csv = ReadBytes(Folder() / "horses.csv");
    const auto horses = std::count(csv.begin(), csv.end(), '\n') - 1;
    EXPECT_EQ(SjisToUtf8(play.boxes[0].text),
              (Folder() / "horses.csv").string() + " に " + std::to_string(horses) + " 頭を書き出しました。");
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF" "category,name,sire,dam,number\n"));
    const CHorseCsv::Result parsed = CHorseCsv::Parse(csv);
    EXPECT_TRUE(parsed.errors.empty());
    const CDatabaseBuilder::Result built = CDatabaseBuilder::Build(parsed.horses);
    ASSERT_TRUE(built.image);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(built.image->recordFiles[i] ==
                    ReadBytes(fs::path(ZENKORA_SAMPLE_DAT) / record_layout::kRecordFileNames[i]));

    // An existing file is replaced only when the user says so.
    for (const int answer : {IDNO, IDYES}) {
        WriteBytes(Folder() / "horses.csv", "old");
        ModalScript again(answer);
        DumpInto(again, Folder() / "horses.csv");
        ASSERT_EQ(again.boxes.size(), answer == IDNO ? 1u : 2u);
        EXPECT_EQ(ReadBytes(Folder() / "horses.csv") == "old", answer == IDNO);
    }
}

TEST_F(DatabaseCommandsTest, HorsesTheCsvCannotHoldAreTold)
{
    // Two stallions named alike: the second is left out, and the colt by him
    // is written with his sire unknown.
    Start("category,name,sire,dam,number\n0,alpha,,,\n0,bravo,,,\n2,foal,alpha,,\n2,colt,bravo,,\n");
    const fs::path b0 = Doc().Database().DataDir() + "/b0.pro";
    std::string stallions = ReadBytes(b0);
    stallions.replace(2 * 40 + 3, 5, "alpha");
    WriteBytes(b0, stallions);
    Doc().ReopenHorseFiles(Doc().Database().DataDir(), TextDir().string());
    ModalScript play;
    DumpInto(play, Folder() / "dumped.csv");
    ASSERT_EQ(play.boxes.size(), 1u);
    const std::string text = SjisToUtf8(play.boxes[0].text);
    EXPECT_TRUE(text.starts_with((Folder() / "dumped.csv").string() + " に 3 頭を書き出しました。\n"
                                 "1 頭は親を不明として書き出しました。\n"
                                 "1 頭は書き出せませんでした。\n")) << text;
    // Records by the numbers --number takes.
    EXPECT_NE(text.find("種牡馬 3 「Alpha」: 番号 2 の馬と同じ名前のため書き出しませんでした"), std::string::npos) << text;
    EXPECT_NE(text.find("現役馬 3 「Colt」: 父 種牡馬 3 「Alpha」 は書き出されないため、父を不明として書き出しました"),
              std::string::npos)
        << text;
    EXPECT_NE(ReadBytes(Folder() / "dumped.csv").find("2,foal,alpha,,\n"), std::string::npos);
}

TEST_F(DatabaseCommandsTest, TheCheckOpensOnTheOpenDatabase)
{
    Start();
    ModalScript play;
    play.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "問題は見つかりませんでした");
        return IDOK;
    });
    Command(ID_CHECK_DATABASE);
    EXPECT_TRUE(play.AllOpened());
}

// A record file of fewer than 40 bytes holds no record at all: the commands
// over the whole book say so, naming the file, and open nothing.
TEST_F(DatabaseCommandsTest, WholeBookCommandsRefuseARecordFileWithoutARecord)
{
    Start();
    const fs::path b1 = Doc().Database().DataDir() + "/b1.pro";
    WriteBytes(b1, ReadBytes(b1).substr(0, 39));
    Doc().ReopenHorseFiles(Doc().Database().DataDir(), TextDir().string());
    for (const UINT command : {ID_MATING_PLAN, ID_CARRIER_SEARCH, ID_DUMP_CSV}) {
        ModalScript play;
        Command(command);
        ASSERT_EQ(play.boxes.size(), 1u) << command;
        const std::string text = SjisToUtf8(play.boxes[0].text);
        EXPECT_NE(text.find(b1.string() + " にはレコードが一つもありません。"), std::string::npos) << text;
        EXPECT_NE(text.find("39 バイト"), std::string::npos) << text;
    }
}

}  // namespace
