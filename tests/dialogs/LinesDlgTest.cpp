// The lines dialog and the family trees it opens, over a small family: the
// topic's two lines, choosing a horse of a line or of a tree, a tree's nodes
// opened with the counts under them, and the tree saved and read back.
#include "DialogFixture.h"
#include "FamilyTreeDlg.h"
#include "LinesDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TreeControl.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

namespace {

// Swift Arrow's sire line runs to Old Lord, her dam line to First Mare, whose
// family has two generations of broodmares under her.
constexpr const char* kFamilyCsv =
    "0,old lord,,,1970\n"
    "0,deep river,old lord,,1980\n"
    "1,first mare,,,1975\n"
    "1,second mare,deep river,first mare,1985\n"
    "0,deep son,deep river,first mare,1990\n"
    "1,third mare,deep son,second mare,1995\n"
    "2,swift arrow,deep son,third mare,2005\n"
    "2,the wanderer,deep river,second mare,2003\n";

class LinesDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        const fs::path family = m_temp.Path() / "family";
        BuildDatabase(family, kFamilyCsv);
        m_doc->ReopenHorseFiles(family.string(), TextDir().string());
        ShowPedigree(2, "swift arrow");
    }

    static CReportList& ReportList(CDialog& dlg, int id) { return static_cast<CReportList&>(*dlg.GetDlgItem(id)); }
    static CTreeControl& Tree(CDialog& dlg) { return static_cast<CTreeControl&>(*dlg.GetDlgItem(IDC_FAMILY_NODES)); }

    // The cells of a list, row by row, "generation|name|number" in UTF-8.
    static std::vector<std::string> Rows(CDialog& dlg, int id)
    {
        CReportList& list = ReportList(dlg, id);
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetRowCount(); ++row)
            rows.push_back(SjisToUtf8(list.GetCellText(row, 0) + "|" + list.GetCellText(row, 1) + "|" +
                                      list.GetCellText(row, 2)));
        return rows;
    }

    // A node as the tree shows it: "text|count|..." in UTF-8, every column.
    static std::string NodeRow(CTreeControl& tree, std::uint64_t key)
    {
        std::string row = tree.GetCellText(key, 0);
        for (int column = 1; column < 4; ++column)
            row += "|" + tree.GetCellText(key, column);
        return SjisToUtf8(row);
    }
    static std::vector<std::string> Children(CTreeControl& tree, std::uint64_t key)
    {
        std::vector<std::string> nodes;
        for (std::uint64_t child : tree.ChildKeys(key))
            nodes.push_back(NodeRow(tree, child));
        return nodes;
    }

    std::string NameOf(HorseRef horse) const { return std::string(m_doc->Database().StoredName(horse)); }
};

using Texts = std::vector<std::string>;

TEST_F(LinesDlgTest, ShowsTheTopicsTwoLinesAndADoubleClickChoosesAHorse)
{
    m_script.Expect(IDD_LINES, [](CDialog& dlg) {
        EXPECT_EQ(Rows(dlg, IDC_SIRE_LINE),
                  (Texts{"0|Swift Arrow|2005", "1|Deep Son|1990", "2|Deep River|1980", "3|Old Lord|1970"}));
        EXPECT_EQ(Rows(dlg, IDC_DAM_LINE),
                  (Texts{"0|Swift Arrow|2005", "1|Third Mare|1995", "2|Second Mare|1985", "3|First Mare|1975"}));
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_FOUNDER)), "父系の祖：Old Lord");
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_FOUNDATION_MARE)), "牝系の祖：First Mare");
        // OK without a horse selected refuses; a double click chooses.
        dlg.PressEnter();
        EXPECT_FALSE(dlg.HasEnded());
        ReportList(dlg, IDC_DAM_LINE).DoubleClickPosition(2);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    CLinesDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_EQ(dlg.m_chosen.category, Category::broodmare);
    EXPECT_EQ(NameOf(dlg.m_chosen), "second mare");
    EXPECT_TRUE(m_script.AllOpened());
}

// 牝系図 without a selection: the foundation mare's family, opened node by
// node, saved, and a granddaughter chosen from it.
TEST_F(LinesDlgTest, FemaleFamilyOpensNodeByNodeSavesAndChoosesAHorse)
{
    m_script.Expect(IDD_LINES, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_FAMILY_TREE)).Click();
        EXPECT_TRUE(dlg.HasEnded()) << "the tree's choice ends the lines too";
        return IDCANCEL;
    });
    m_script.Expect(IDD_FAMILY_TREE, [this](CDialog& dlg) {
        EXPECT_EQ(dlg.GetSafeHwnd()->windowTitle().toStdString(), "牝系図 First Mare");
        CTreeControl& tree = Tree(dlg);
        EXPECT_EQ(tree.ChildKeys(), (std::vector<std::uint64_t>{0}));
        // Each horse with its file and its sire; no count on a leaf.
        EXPECT_EQ(NodeRow(tree, 0), "First Mare 1975|5頭|繁殖牝馬|");
        // Her daughter first, then her son; the daughter opens into hers.
        EXPECT_EQ(Children(tree, 0),
                  (Texts{"Second Mare 1985|3頭|繁殖牝馬|Deep River", "Deep Son 1990||種牡馬|Deep River"}));
        const std::uint64_t second = tree.ChildKeys(0).at(0);
        EXPECT_TRUE(tree.ChildKeys(second).empty()) << "not opened yet";
        EXPECT_TRUE(tree.Expand(second));
        EXPECT_EQ(Children(tree, second),
                  (Texts{"Third Mare 1995|1頭|繁殖牝馬|Deep Son", "The Wanderer 2003||現役馬|Deep River"}));
        const std::uint64_t third = tree.ChildKeys(second).at(0);
        EXPECT_TRUE(tree.Expand(third));
        EXPECT_EQ(Children(tree, third), (Texts{"Swift Arrow 2005||現役馬|Deep Son"}));

        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_SAVE_TREE)).Click();
        EXPECT_TRUE(dynamic_cast<CFamilyTreeDlg&>(dlg).FinishSave(10000));
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(ReadBytes(TextDir() / "FAM00002.TXT"),
                  "First Mare 1975\r\n"
                  "  Second Mare 1985\r\n"
                  "    Third Mare 1995\r\n"
                  "      Swift Arrow 2005\r\n"
                  "    The Wanderer 2003\r\n"
                  "  Deep Son 1990\r\n");

        tree.DoubleClickNode(third);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    CLinesDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_script.AllOpened());
    EXPECT_EQ(NameOf(dlg.m_chosen), "third mare");
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].text),
              "First Mare の牝系図を " + (TextDir() / "FAM00002.TXT").string() + " に保存しました。");
}

// "*" on a node opens every level below it; the name column widens to the
// deepest name opened.
TEST_F(LinesDlgTest, StarOpensEveryLevelBelowTheNode)
{
    m_script.Expect(IDD_FAMILY_TREE, [](CDialog& dlg) {
        CTreeControl& tree = Tree(dlg);
        QTreeView* view = tree.View();
        const int nameWidth = view->header()->sectionSize(0);
        tree.ClickNode(0);
        QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
        QCoreApplication::sendEvent(view, &star);
        const std::uint64_t second = tree.ChildKeys(0).at(0);
        EXPECT_TRUE(tree.IsExpanded(second));
        const std::uint64_t third = tree.ChildKeys(second).at(0);
        EXPECT_TRUE(tree.IsExpanded(third));
        EXPECT_EQ(Children(tree, third), (Texts{"Swift Arrow 2005||現役馬|Deep Son"}));
        EXPECT_GE(view->header()->sectionSize(0), nameWidth);
        // Swift Arrow, three levels under the root, is shown whole.
        const int needed = QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("Swift Arrow 2005")) +
                           4 * view->indentation();
        EXPECT_GE(view->header()->sectionSize(0), needed) << "no name elided";
        return IDCANCEL;
    });
    const HorseRef mare = HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "first mare")));
    CFamilyTreeDlg dlg(m_doc.get(), mare, FamilyKind::femaleFamily);
    dlg.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
}

// The file is named by the record number alone: one already there is
// replaced only when the user says so.
TEST_F(LinesDlgTest, SavingOverAFileAsksFirstAndNoWritesNothing)
{
    const fs::path saved = TextDir() / "FAM00002.TXT";
    fs::create_directories(TextDir());
    WriteBytes(saved, "the user's own notes\r\n");
    const HorseRef mare = HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "first mare")));
    for (const int answer : {IDNO, IDYES}) {
        ModalScript& script = m_script;
        script.AnswerBoxes(answer);
        script.boxes.clear();
        script.Expect(IDD_FAMILY_TREE, [](CDialog& dlg) {
            dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_SAVE_TREE)).Click();
            EXPECT_TRUE(dynamic_cast<CFamilyTreeDlg&>(dlg).FinishSave(10000));
        EXPECT_TRUE(dynamic_cast<CFamilyTreeDlg&>(dlg).FinishSave(10000));
            return IDCANCEL;
        });
        CFamilyTreeDlg dlg(m_doc.get(), mare, FamilyKind::femaleFamily);
        dlg.DoModal();
        ASSERT_FALSE(script.boxes.empty());
        EXPECT_EQ(SjisToUtf8(script.boxes[0].text), saved.string() + " は既に存在します。\n上書きしますか?");
        if (answer == IDNO) {
            EXPECT_EQ(script.boxes.size(), 1u);
            EXPECT_EQ(ReadBytes(saved), "the user's own notes\r\n");
        } else {
            EXPECT_EQ(ReadBytes(saved).substr(0, 17), "First Mare 1975\r\n");
        }
    }
}

// A family many generations deep: past the indentation's cap each line keeps
// the cap's blanks and names its depth, so the file stays linear in size.
TEST_F(LinesDlgTest, ADeepFamilyIsSavedWithItsIndentationCapped)
{
    constexpr int kDepth = 400;
    std::string csv = "1,m0,,,1900\n";
    for (int i = 1; i <= kDepth; ++i)
        csv += "1,m" + std::to_string(i) + ",,m" + std::to_string(i - 1) + "," + std::to_string(1900 + i % 100) + "\n";
    const fs::path deep = m_temp.Path() / "deep";
    BuildDatabase(deep, csv);
    m_doc->ReopenHorseFiles(deep.string(), TextDir().string());
    const HorseRef root = HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "m0")));
    m_script.Expect(IDD_FAMILY_TREE, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_SAVE_TREE)).Click();
        EXPECT_TRUE(dynamic_cast<CFamilyTreeDlg&>(dlg).FinishSave(10000));
        // Opening it all stops at a depth the view can lay out.
        CTreeControl& tree = Tree(dlg);
        tree.ExpandAll(0);
        EXPECT_TRUE(tree.IsExpanded(0));
        return IDCANCEL;
    });
    CFamilyTreeDlg dlg(m_doc.get(), root, FamilyKind::femaleFamily);
    dlg.DoModal();
    const std::string text = ReadBytes(TextDir() / dlg.SaveFileName());
    const std::string blanks(2 * kMaxIndentedDepth, ' ');
    EXPECT_NE(text.find("\r\n" + blanks + "M20 1920\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + blanks + "(21) M21 1921\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n" + blanks + "(400) M400 1900\r\n"));
    EXPECT_LT(text.size(), std::size_t{kDepth} * (blanks.size() + 20));
}

// 父系図 of the stallion selected in the sire line, with the offspring of each.
TEST_F(LinesDlgTest, SireLineOfTheSelectedStallionCountsHisOffspring)
{
    m_script.Expect(IDD_LINES, [](CDialog& dlg) {
        ReportList(dlg, IDC_SIRE_LINE).ClickPosition(2);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_SIRE_TREE)).Click();
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    m_script.Expect(IDD_FAMILY_TREE, [](CDialog& dlg) {
        CTreeControl& tree = Tree(dlg);
        // Deep River: Deep Son, Second Mare, The Wanderer.
        EXPECT_EQ(NodeRow(tree, 0), "Deep River 1980|1頭|3|種牡馬");
        EXPECT_EQ(Children(tree, 0), (Texts{"Deep Son 1990||2|種牡馬"}));
        EXPECT_EQ(dlg.GetSafeHwnd()->windowTitle().toStdString(), "父系図 Deep River");
        return IDCANCEL;
    });
    CLinesDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
}

// A report folder that cannot be made (a file stands in its place): the
// reason is told, the tree stays open.
TEST_F(LinesDlgTest, ATreeThatCannotBeSavedIsToldAndTheDialogStaysOpen)
{
    fs::remove_all(TextDir());
    WriteBytes(TextDir(), "not a folder");
    m_script.Expect(IDD_FAMILY_TREE, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_SAVE_TREE)).Click();
        EXPECT_TRUE(dynamic_cast<CFamilyTreeDlg&>(dlg).FinishSave(10000));
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    const HorseRef mare = HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "first mare")));
    CFamilyTreeDlg dlg(m_doc.get(), mare, FamilyKind::femaleFamily);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_NE(SjisToUtf8(m_script.boxes[0].text).find(TextDir().string()), std::string::npos)
        << SjisToUtf8(m_script.boxes[0].text);
    EXPECT_EQ(ReadBytes(TextDir()), "not a folder");
}

}  // namespace
