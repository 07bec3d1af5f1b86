/*
 * Sets up the program under test in a temporary folder and drives it as a user would. Start writes
 * the data and hands over to StartOn, which writes the profile and then creates the application
 * that reads it. Frame, View and Doc dereference m_app, so StartOn must have succeeded before
 * they, or the helpers built on them, are called. Find turns UTF-8 names into Shift-JIS for the
 * document, and PaneText turns pane text back.
 */
#include "ViewFixture.h"

#include "ControlBars.h"
#include "Controls.h"
#include "Dialog.h"
#include "ListBox.h"
#include "MainFrame.h"
#include "SmallStudBook.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>

#include <stdexcept>

namespace fs = std::filesystem;

// The category is 0 for a stallion, 1 for a broodmare and 2 for an active horse, the order of the
// buttons in Open. A parent's row stands above those of its foals, and an empty field leaves that
// parent out.
const char* const kChartCsv =
    "category,name,sire,dam,number\n"
    "0,old star,,,1900\n"
    "1,old moon,,,1901\n"
    "0,grand sire,old star,,1910\n"
    "1,grand dam,,old moon,1911\n"
    "0,repeat sire,grand sire,grand dam,1920\n"
    "0,x sire,repeat sire,,1930\n"
    "1,the dam,x sire,,1940\n"
    "2,the topic,repeat sire,the dam,2000\n"
    "2,no number,,,0\n";

std::string Sjis(std::string_view utf8)
{
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis)
        throw std::invalid_argument("not Shift-JIS: " + std::string(utf8));
    return *sjis;
}

ProgramTest::ProgramTest() = default;

ProgramTest::~ProgramTest()
{
    // The frame goes before the folder its profile lives in.
    m_app.reset();
}

fs::path ProgramTest::Folder() const
{
    return fs::path(m_folder.path().toStdString());
}

void ProgramTest::Start(const std::string& csv)
{
    BuildStudBook(Folder() / "horses.csv", csv, Folder() / "dat");
    StartOn(Folder() / "dat");
}

void ProgramTest::StartOn(const fs::path& dataDir)
{
    // The ASSERT macros need a function returning void and leave it at the first failure, so no
    // line below a failed one runs.
    ASSERT_TRUE(m_folder.isValid());
    WriteDirectories(dataDir);
    m_app = std::make_unique<CPedigreeApp>(Folder() / "ZENKORA.INI");
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(m_app->GetMainFrame(), nullptr);
    QCoreApplication::processEvents();
}

void ProgramTest::WriteDirectories(const fs::path& dataDir)
{
    fs::create_directories(TextDir());
    CIniProfile profile(Folder() / "ZENKORA.INI");
    profile.WriteString("Environ.", "Dir", Sjis(dataDir.string()));
    profile.WriteString("Environ.", "TxtDir", Sjis(TextDir().string()));
}

CMainFrame& ProgramTest::Frame()
{
    return *m_app->GetMainFrame();
}

CPedigreeView& ProgramTest::View()
{
    return *static_cast<CPedigreeView*>(Frame().GetActiveView());
}

CPedigreeDoc& ProgramTest::Doc()
{
    return *m_app->GetDocument();
}

long ProgramTest::Find(int category, const std::string& utf8Name)
{
    // A match of 0 means that no horse has the name. The check is an EXPECT because ASSERT cannot
    // be used in a function that returns a value, so the code goes on after a failure.
    const std::uint32_t record = Doc().FindHorse(static_cast<Category>(category), Sjis(utf8Name)).match;
    EXPECT_NE(record, 0u) << utf8Name;
    return static_cast<long>(HorseRef{static_cast<Category>(category), record}.Offset());
}

void ProgramTest::Load(int category, const std::string& utf8Name)
{
    const long offset = Find(category, utf8Name);
    Doc().ClearHistory();
    Doc().BuildPedigree(HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset)));
    View().SetCrossShown(false);
    View().ShowTopic();
}

void ProgramTest::Command(UINT id)
{
    Frame().RunCommand(id);
}

bool ProgramTest::IsEnabled(UINT id)
{
    return Frame().QueryCommandUI(id).m_bEnabled;
}

void ProgramTest::MouseDown(Qt::MouseButton button, QPoint point)
{
    QWidget* widget = View().GetSafeHwnd();
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void ProgramTest::MouseMove(QPoint point)
{
    QWidget* widget = View().GetSafeHwnd();
    // No button is held, so Qt passes the move on to the widget only while its mouse tracking is
    // on.
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void ProgramTest::Open(ModalScript& play, int category, const std::string& utf8Name)
{
    static constexpr int kCategoryButtons[] = {IDC_STALLION, IDC_BROODMARE, IDC_ACTIVE};
    // The answer must be in place before Command, which does not return until the modal dialog has
    // ended; the captured references therefore stay valid. The category indexes the button table
    // unchecked and must be 0 to 2.
    play.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(kCategoryButtons[category])).Click();
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_HORSE_NAME)).TypeText(QString::fromStdString(utf8Name));
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_PEDIGREE_OPEN);
}

QImage ProgramTest::Paint(int width, int height)
{
    QWidget* widget = View().GetSafeHwnd();
    widget->setFixedSize(width, height);
    // In RGB32 the alpha byte is 0xFF, so pixels compare equal to constants such as kBluePixel.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::string ProgramTest::PaneText(int pane)
{
    return SjisToUtf8(Frame().StatusBar().GetPaneText(pane));
}

std::string ProgramTest::InbreedingPaneText()
{
    // Events are processed during the wait so that results posted to this thread can arrive. After
    // 30 seconds the text is returned as it stands, and the test fails on its comparison instead
    // of hanging.
    QDeadlineTimer deadline(std::chrono::seconds(30));
    // A foal's figures come before its 全代: "... / 全代 計算中".
    while (PaneText(4).ends_with("計算中") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return PaneText(4);
}
