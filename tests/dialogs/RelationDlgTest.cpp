// The relationship of two horses as a user drives it: the first horse on the
// topic, the second typed, the depth, a row opened, and the CSV saved.
#include "DialogFixture.h"
#include "RelationDlg.h"
#include "ReportList.h"
#include "ReportListShown.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTreeView>

namespace {

CReportList& Report(CDialog& dlg)
{
    return static_cast<CReportList&>(*dlg.GetDlgItem(IDC_RELATION_LIST));
}

std::string Shown(CDialog& dlg)
{
    return ShownRows(Report(dlg));
}

std::string Figures(CDialog& dlg)
{
    return SjisToUtf8(dlg.GetDlgItem(IDC_RELATION_FIGURES)->GetWindowText());
}

}  // namespace

class RelationDlgTest : public DialogTest {
protected:
    HorseRef Horse(int category, const std::string& name)
    {
        return HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(OffsetOf(category, name)));
    }
};

TEST_F(RelationDlgTest, TheTopicWithAFullSisterTypedAndAnAncestorOpened)
{
    // Deep Son and Deep Dawn are both by Deep River out of Quiet Lake.
    m_script.Expect(IDD_RELATION, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_RELATION_NAME1).GetWindowText(), "deep son");
        EXPECT_TRUE(IsChecked(dlg, IDC_RELATION_STALLION1));
        EXPECT_EQ(Report(dlg).GetRowCount(), 0);
        Click(dlg, IDC_RELATION_BROODMARE2);
        Edit(dlg, IDC_RELATION_NAME2).TypeText("deep dawn");
        Click(dlg, IDC_RELATION_SHOW);
        EXPECT_EQ(Figures(dlg), "5代 血縁係数 25.00% (0.2500000000)  血縁度 0.5000  共通祖先 2 頭");
        EXPECT_EQ(Shown(dlg), "Deep River|種牡馬|12.5000|1 x 1|1|1\n"
                              "Quiet Lake|繁殖牝馬|12.5000|1 x 1|1|1\n");
        // A name that no broodmare has: the list stays as it was.
        Retype(dlg, IDC_RELATION_NAME2, "nobody at all");
        Click(dlg, IDC_RELATION_SHOW);
        EXPECT_EQ(Report(dlg).GetRowCount(), 2);
        // With itself over every generation: (1 + F) / 2 and R = 1.
        Click(dlg, IDC_RELATION_STALLION2);
        Retype(dlg, IDC_RELATION_NAME2, "deep son");
        Click(dlg, IDC_RELATION_GEN_ALL);
        Click(dlg, IDC_RELATION_SHOW);
        EXPECT_EQ(Figures(dlg), "全代 血縁係数 50.00% (0.5000000000)  血縁度 1.0000  共通祖先 1 頭");
        EXPECT_EQ(Shown(dlg), "Deep Son|種牡馬|50.0000|0 x 0|1|1\n");
        // Enter on the selected row.
        Report(dlg).SelectRow(0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Report(dlg).View(), &enter);
        return IDCANCEL;
    });
    CRelationDlg dlg(m_doc.get(), Horse(0, "deep son"), std::nullopt);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen, Horse(0, "deep son"));
}

TEST_F(RelationDlgTest, TwoHorsesGivenAreShownAtOnceAndSavedAsCsv)
{
    const fs::path file = m_temp.Path() / "relation.csv";
    m_script.ExpectSystem([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file.string()));
        return QDialog::Accepted;
    });
    m_script.Expect(IDD_RELATION, [&](CDialog& dlg) {
        // Swift Arrow, an active horse, is Deep Dawn's full brother.
        EXPECT_EQ(Report(dlg).GetRowCount(), 2);
        Click(dlg, IDC_RELATION_SAVE);
        return IDCANCEL;
    });
    CRelationDlg dlg(m_doc.get(), Horse(2, "swift arrow"), Horse(1, "deep dawn"));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF馬名,区分,分担%,近い世代,A側本数,B側本数\r\n"
                               "Deep River,種牡馬,12.5000,1 x 1,1,1\r\n"
                               "Quiet Lake,繁殖牝馬,12.5000,1 x 1,1,1\r\n");
    EXPECT_TRUE(m_script.boxes.empty());
}
