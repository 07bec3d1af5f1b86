// 配合比較 in the program: the topic's mating and typed ones side by side,
// their figures against the trial matings, the shared ancestors' colour in
// the picture, the printed page and the picture saved, and 近交分析 of one.
#include "ViewFixture.h"

#include "Controls.h"
#include "Dialog.h"
#include "MatingCompareDlg.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "RunProgram.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>

namespace fs = std::filesystem;

namespace {

// Whether any pixel of the image has the colour (the device context's 0x00BBGGRR).
bool Shows(const QImage& image, COLORREF bgr)
{
    const QRgb colour = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}  // namespace

class MatingCompareTest : public ProgramTest {
protected:
    void SetUp() override { StartOn(ZENKORA_SAMPLE_DAT); }

    HorseRef Horse(Category category, const char* name)
    {
        return {category, Doc().Database().FindTypedHorse(category, Sjis(name)).match};
    }
    // The figures of the trial mating as the document finds them.
    std::pair<std::string, std::string> TrialFigures(const TrialMating& mating)
    {
        Doc().OpenTrialMating(mating);
        return {Doc().TopicInbreeding(5).Coefficient()->Decimal(18),
                std::to_string(Doc().TopicInbreeding(30).Coefficient()->ToDouble())};
    }
};

TEST_F(MatingCompareTest, MatingsSideBySideAsTheirTrialMatingsPrintedOnOnePageAndSaved)
{
    const TrialMating first{Horse(Category::stallion, "st. wendel"), Horse(Category::broodmare, "velvet lily")};
    const TrialMating second{Horse(Category::stallion, "the fiddle"), Horse(Category::broodmare, "ivory countess")};
    ASSERT_FALSE(first.sire.IsUnknown() || first.dam.IsUnknown() || second.sire.IsUnknown() || second.dam.IsUnknown());
    Doc().OpenTrialMating(first);
    const fs::path page = Folder() / "compare.pdf";
    const fs::path picture = Folder() / "compare.png";
    ModalScript play;
    std::vector<ComparedMating> compared;
    QImage shown;
    play.Expect(IDD_MATING_COMPARE, [&](CDialog& d) {
        auto& dlg = dynamic_cast<CMatingCompareDlg&>(d);
        EXPECT_EQ(dlg.Matings(), (std::vector<TrialMating>{first}));
        // A name without an exact match offers its near names and adds nothing.
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_COMPARE_SIRE)).TypeText("the fid");
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_COMPARE_DAM)).TypeText("ivory countess");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        EXPECT_GT(dynamic_cast<CListBox&>(*dlg.GetDlgItem(IDC_COMPARE_SIRE_NAMES)).GetCount(), 0);
        EXPECT_EQ(dlg.Matings().size(), 1u);
        // A second mating typed; the same once more is refused with a message.
        dlg.GetDlgItem(IDC_COMPARE_SIRE)->SetWindowText("");
        dlg.GetDlgItem(IDC_COMPARE_DAM)->SetWindowText("");
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_COMPARE_SIRE)).TypeText("the fiddle");
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_COMPARE_DAM)).TypeText("ivory countess");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        EXPECT_EQ(play.boxes.size(), 1u);
        EXPECT_EQ(dlg.Matings(), (std::vector<TrialMating>{first, second}));
        EXPECT_FALSE(dlg.Compared()[0].meanKinship);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_COMPARE_MK_ACTIVE)).Click();
        // The book's F may still be on its way: the figures come with it.
        for (int i = 0; i < 2000 && !dlg.Compared()[0].meanKinship; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_TRUE(dlg.Compared()[0].meanKinship);
        EXPECT_TRUE(dlg.Compared()[1].meanKinship);
        compared = dlg.Compared();
        shown = dlg.Picture()->pixmap().toImage();

        play.ExpectSystem([&](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(page.string()));
            return QDialog::Accepted;
        });
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_COMPARE_PRINT)).Click();
        play.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(picture.string()));
            return QDialog::Accepted;
        });
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_COMPARE_SAVE)).Click();

        // 近交分析 of the second.
        dynamic_cast<CListBox&>(*dlg.GetDlgItem(IDC_COMPARE_MATINGS)).ClickItem(1);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_COMPARE_WHY)).Click();
        return IDCANCEL;
    });
    play.Expect(IDD_COI_SHARES, [](CDialog&) { return IDCANCEL; });
    Command(ID_MATING_COMPARE);
    ASSERT_TRUE(play.AllOpened());
    EXPECT_TRUE(Doc().IsTrialMating());
    EXPECT_EQ(std::get<TrialMating>(*Doc().CurrentTopic()), second);

    // The figures as the trial matings give them.
    ASSERT_EQ(compared.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto [five, all] = TrialFigures(i == 0 ? first : second);
        EXPECT_EQ(compared[i].fiveGenerations->Decimal(18), five);
        EXPECT_EQ(std::to_string(*compared[i].allGenerations), all);
        EXPECT_EQ(compared[i].crosses.size(), Doc().Crosses().size());
    }
    // The fiddle is in both: his box in the shared colour, in the window's picture.
    bool sharedAny = false;
    for (const bool shared : compared[0].shared)
        sharedAny = sharedAny || shared;
    EXPECT_TRUE(sharedAny);
    EXPECT_TRUE(Shows(shown, comparison::kSharedColour));

    EXPECT_NE(RunProgram("/usr/bin/pdfinfo", {page.string()}, Folder()).out.find("Pages:           1\n"),
              std::string::npos);
    const QImage saved(QString::fromStdString(picture.string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GT(saved.width(), saved.height());
    EXPECT_TRUE(Shows(saved, comparison::kSharedColour));
}
