// Dialogs from templates: controls, data exchange, validation, the edit box's
// Shift-JIS byte limit, keys, nested runs, list boxes and handler exceptions,
// all driven through the modal hook as a user would drive them.
#include "Controls.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "FileException.h"
#include "GuiMessageBox.h"
#include "ModalRecorder.h"
#include "ModalRun.h"
#include "QtPrinters.h"
#include "SjisText.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Runs dialogs built from templates with no person at the keyboard. Most tests create a dialog and
// a ModalRecorder, whose callback gets the live dialog inside DoModal and there types, clicks and
// checks. The callback returns -1 when a handler has already ended the dialog; any other answer
// becomes DoModal's result. Controls exist only during the run, so the dialog's members carry data
// in before it and out after OK, while the recorder keeps message boxes and beeps for checking
// afterwards.
void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

constexpr int IDC_NAME = 10;
constexpr int IDC_FIRST = 11;
constexpr int IDC_SECOND = 12;
constexpr int IDC_THIRD = 13;
constexpr int IDC_APPEND = 14;
constexpr int IDC_LIST = 15;
constexpr int IDC_CODE = 16;
constexpr int IDC_SETTINGS = 20;
constexpr int IDC_FAIL = 21;

// The order here is also the tab order. WS_GROUP on IDC_FIRST opens the radio group and the one on
// IDC_APPEND closes it, so adding a control between them changes the group. The four numbers are
// x, y, width and height in dialog units. The settings caption is split after \x1E because E is a
// hex digit and would be read as part of the escape.
constexpr DialogControl kControls[] = {
    {IDC_NAME, ControlKind::edit, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 8, 80, 12},
    {IDC_FIRST, ControlKind::autoRadioButton, "一", WS_GROUP, 8, 24, 30, 10},
    {IDC_SECOND, ControlKind::autoRadioButton, "二", 0, 8, 34, 30, 10},
    {IDC_THIRD, ControlKind::autoRadioButton, "三", 0, 8, 44, 30, 10},
    {IDC_APPEND, ControlKind::autoCheckBox, "追加", WS_GROUP | WS_TABSTOP, 8, 60, 40, 10},
    {IDC_LIST, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 60, 24, 80, 50},
    {IDC_CODE, ControlKind::edit, "", WS_BORDER | WS_TABSTOP | ES_UPPERCASE, 60, 80, 40, 12},
    {IDOK, ControlKind::defPushButton, "&OK", WS_TABSTOP, 8, 100, 40, 14},
    {IDCANCEL, ControlKind::pushButton, "ｷｬﾝｾﾙ", 0, 52, 100, 40, 14},
    {IDC_SETTINGS, ControlKind::pushButton, "設定(\x1E" "E)", WS_TABSTOP, 96, 100, 40, 14},
    {IDC_FAIL, ControlKind::pushButton, "失敗", WS_TABSTOP, 140, 100, 16, 14},
    {IDC_STATIC, ControlKind::groupBox, "種別", 0, 4, 16, 48, 40},
};
constexpr DialogTemplate kTemplate{500, 10, 10, 160, 120, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   "テスト", "System", 10, kControls};

constexpr DialogControl kInnerControls[] = {
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 4, 4, 40, 14},
};
// The id 501 differs from kTemplate's 500, which lets a callback that serves both dialogs tell
// them apart.
constexpr DialogTemplate kInnerTemplate{501, 0, 0, 60, 30, WS_POPUP | WS_CAPTION,
                                        "内側", "System", 10, kInnerControls};

// The conversion's result is dereferenced unchecked, so the text must have a Shift-JIS form.
std::string Sjis(const char* utf8)
{
    return *Utf8ToSjis(utf8);
}

// The first five members are exchanged with controls; m_nSelChanges and m_nInnerResult are written
// by the handlers and keep their values even when the dialog is cancelled.
class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(kTemplate) {}

    std::string m_strName;
    int m_nChoice = 0;
    int m_bAppend = 0;
    std::string m_strListText;
    std::string m_strCode;
    int m_nSelChanges = 0;
    int m_nInnerResult = 0;

protected:
    // The same list serves both directions, loading the controls at the start and saving them on
    // OK. DDV_MaxChars follows the exchange of the box it checks, as is the MFC convention, and
    // its 6 counts Shift-JIS bytes, so three kana fill the box.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 6);
        DDX_Radio(pDX, IDC_FIRST, m_nChoice);
        DDX_Check(pDX, IDC_APPEND, m_bAppend);
        DDX_LBString(pDX, IDC_LIST, m_strListText);
        DDX_Text(pDX, IDC_CODE, m_strCode);
    }
    // The items must be in the list before the base call, which loads the members into the
    // controls: DDX_LBString can only select an item that is already there. The item data come out
    // as 100, 101 and 102.
    BOOL OnInitDialog() override
    {
        auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
        for (const char* item : {"あさ", "いろは", "うみ"}) {
            int index = list->AddString(Sjis(item));
            list->SetItemData(index, 100 + static_cast<DWORD>(index));
        }
        return CDialog::OnInitDialog();
    }
    void OnSelChange() { ++m_nSelChanges; }
    // DoModal blocks, so the click that led here returns only after the inner dialog has closed
    // and its result is stored.
    void OnSettings()
    {
        CDialog inner(kInnerTemplate);
        m_nInnerResult = inner.DoModal();
    }
    // The exception leaves the handler on purpose; the code that dispatches the click is expected
    // to turn it into a message box and keep the dialog running.
    void OnFail()
    {
        throw CFileException(CFileException::fileNotFound, "/data/b0.pro", "No such file or directory", ENOENT);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_LIST, OnOK)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_FAIL, OnFail)
END_MESSAGE_MAP()

CButton* Button(CDialog& dlg, int id) { return static_cast<CButton*>(dlg.GetDlgItem(id)); }
// These casts are not checked at run time, so the id must belong to a control of that class, and
// the dialog must be running, since GetDlgItem gives null once its window is gone.
CEdit* Edit(CDialog& dlg, int id) { return static_cast<CEdit*>(dlg.GetDlgItem(id)); }
CListBox* List(CDialog& dlg, int id) { return static_cast<CListBox*>(dlg.GetDlgItem(id)); }

TEST(DialogTemplate, BuildsControlsPlacedInDialogUnitsInTabOrder)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), 500u);
        EXPECT_EQ(d.GetSafeHwnd()->windowTitle(), QStringLiteral("テスト"));
        QSize units = CDialog::BaseUnits(d.GetSafeHwnd()->font());
        EXPECT_GT(units.width(), 0);
        EXPECT_GT(units.height(), 0);
        // Client size and every control's rectangle follow the font's base units.
        EXPECT_EQ(d.GetSafeHwnd()->size(), QSize(160 * units.width() / 4, 120 * units.height() / 8));
        QRect edit = d.GetDlgItem(IDC_NAME)->GetSafeHwnd()->geometry();
        // MapDialogRect takes corners, while the template holds a size: 60 + 80 gives right 140,
        // and 8 + 12 gives bottom 20.
        CRect expected = d.MapDialogRect(CRect(60, 8, 140, 20));
        EXPECT_EQ(edit, QRect(expected.left, expected.top, expected.Width(), expected.Height()));

        EXPECT_EQ(Button(d, IDC_SETTINGS)->Button()->text(), QStringLiteral("設定(&E)"));
        EXPECT_TRUE(qobject_cast<QPushButton*>(d.GetDlgItem(IDOK)->GetSafeHwnd())->isDefault());
        // The cancel button has no WS_TABSTOP in the template, so a click may focus it but Tab may
        // not. It still stands in the focus chain walked below.
        EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetSafeHwnd()->focusPolicy(), Qt::ClickFocus);
        EXPECT_NE(qobject_cast<QGroupBox*>(d.GetDlgItem(IDC_STATIC)->GetSafeHwnd()), nullptr);

        // Tab order is template order among the controls that take the focus.
        std::vector<int> order;
        QWidget* w = d.GetDlgItem(IDC_NAME)->GetSafeHwnd();
        QWidget* start = w;
        // Qt's focus chain is a ring, so the walk ends on returning to its start; the limit of 20
        // entries stops one that keeps collecting without getting there. Widgets with no CWnd of
        // their own and those that take no focus, such as the group box, are left out.
        do {
            CWnd* wnd = CWnd::FromHandle(w);
            if (wnd != nullptr && w->focusPolicy() != Qt::NoFocus && w != d.GetSafeHwnd())
                order.push_back(static_cast<int>(wnd->GetDlgCtrlID()));
            w = w->nextInFocusChain();
        } while (w != start && order.size() < 20);
        EXPECT_EQ(order, (std::vector<int>{IDC_NAME, IDC_FIRST, IDC_SECOND, IDC_THIRD, IDC_APPEND,
                                           IDC_LIST, IDC_CODE, IDOK, IDCANCEL, IDC_SETTINGS, IDC_FAIL}));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME), nullptr) << "controls go with the window";
}

// Where the focus goes at each Tab, Shift+Tab or arrow key, in a shown dialog.
std::vector<int> FocusAfterKeys(CDialog& d, int startId, const std::vector<Qt::Key>& keys)
{
    QWidget* window = d.GetSafeHwnd();
    window->show();
    window->activateWindow();  // the arrow keys move only the application's focus
    // Activation arrives through the event loop, so events are pumped until the window is active,
    // for at most 100 rounds.
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i)
        QCoreApplication::processEvents();
    d.GetDlgItem(startId)->GetSafeHwnd()->setFocus(Qt::OtherFocusReason);
    std::vector<int> ids;
    for (Qt::Key key : keys) {
        // The focus is read again for each key, because the key before it may have moved it.
        QWidget* focus = window->focusWidget();
        // Key_Backtab in the list only stands for Shift+Tab; what is sent is Key_Tab with the
        // Shift modifier.
        const bool back = key == Qt::Key_Backtab;
        QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Tab : key, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        CWnd* now = CWnd::FromHandle(window->focusWidget());
        // The value -99 marks a focus on something that is not a dialog control, so the comparison
        // fails with a readable list instead of a null access.
        ids.push_back(now != nullptr ? static_cast<int>(now->GetDlgCtrlID()) : -99);
    }
    return ids;
}

// A radio group without a tab-stop style is passed over by Tab; one with it
// is reached on its checked button, and the arrow keys move the check.
TEST(DialogKeys, TabReachesARadioGroupOnlyWithATabStopAndThenOnItsCheckedButton)
{
    CTestDialog dlg;
    // The third button is checked, so the group has a button Tab could land on, and passing it
    // over is due to the missing tab stop alone.
    dlg.m_nChoice = 2;
    ModalRecorder recorder([](CDialog& d) {
        EXPECT_EQ(FocusAfterKeys(d, IDC_NAME, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}),
                  (std::vector<int>{IDC_APPEND, IDC_LIST, IDC_APPEND, IDC_NAME}))
            << "the template gives the radio buttons no tab stop";
        return IDCANCEL;
    });
    dlg.DoModal();

    // WS_GROUP on the OK button ends the radio group here. Static storage lets the constexpr
    // template below refer to this array.
    static constexpr DialogControl kStopControls[] = {
        {IDC_NAME, ControlKind::edit, "", WS_BORDER | WS_TABSTOP, 60, 8, 80, 12},
        {IDC_FIRST, ControlKind::autoRadioButton, "一", WS_GROUP | WS_TABSTOP, 8, 24, 30, 10},
        {IDC_SECOND, ControlKind::autoRadioButton, "二", 0, 8, 34, 30, 10},
        {IDC_THIRD, ControlKind::autoRadioButton, "三", 0, 8, 44, 30, 10},
        {IDOK, ControlKind::defPushButton, "OK", WS_GROUP | WS_TABSTOP, 8, 100, 40, 14},
    };
    static constexpr DialogTemplate kStopTemplate{502, 10, 10, 160, 120, WS_POPUP | WS_CAPTION, "タブ", "System",
                                                  10, kStopControls};
    CDialog stops(kStopTemplate);
    ModalRecorder keys([](CDialog& d) {
        // With the second button checked, Tab lands on it rather than on the first. Down moves
        // focus and check to the third, Tab leaves for OK, Shift+Tab comes back to the third
        // because it is now the checked one, and Up returns to the second.
        Button(d, IDC_SECOND)->SetCheck(1);
        EXPECT_EQ(FocusAfterKeys(d, IDC_NAME, {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up}),
                  (std::vector<int>{IDC_SECOND, IDC_THIRD, IDOK, IDC_THIRD, IDC_SECOND}));
        EXPECT_EQ(Button(d, IDC_SECOND)->GetCheck(), 1) << "the arrow keys move the check with the focus";
        return IDCANCEL;
    });
    stops.DoModal();
}

// The group box's caption stands on the frame's top line, not above it.
TEST(DialogTemplate, GroupBoxCaptionStandsOnTheFramesTopLine)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        QWidget* box = d.GetDlgItem(IDC_STATIC)->GetSafeHwnd();
        const QImage image = box->grab().toImage();
        const QRgb ink = box->palette().color(QPalette::WindowText).rgb();
        // The frame's top line: the first row inked at the box's right end.
        int line = -1;
        // The column three pixels from the right edge is clear of the caption, so the first inked
        // row there is the frame line. If none is found, line stays -1 and the check below fails.
        for (int y = 0; y < image.height() && line < 0; ++y)
            if (image.pixel(image.width() - 3, y) == ink)
                line = y;
        // The caption's ink: rows inked left of the middle, above the box's inside.
        int top = image.height(), bottom = -1;
        // The frame line's own row is skipped, since it would count as caption ink, and starting
        // at x 4 keeps the left edge out. Ink both above and below the line then shows that the
        // caption straddles it.
        for (int y = 0; y < image.height() / 2; ++y)
            for (int x = 4; x < image.width() / 2; ++x)
                if (image.pixel(x, y) == ink && y != line) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(line, 0);
        EXPECT_GE(bottom, 0) << "the caption is drawn";
        EXPECT_LT(top, line);
        EXPECT_GT(bottom, line);
        return IDCANCEL;
    });
    dlg.DoModal();
}

TEST(DialogDataExchange, LoadsMembersAndSavesWhatTheUserChanged)
{
    CTestDialog dlg;
    dlg.m_strName = "abc";
    dlg.m_nChoice = 1;
    dlg.m_bAppend = 1;
    dlg.m_strListText = Sjis("い");  // selects the first item that begins with it
    ModalRecorder recorder([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "abc");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SECOND), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_FIRST) + d.IsDlgButtonChecked(IDC_THIRD), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_APPEND), 1u);
        EXPECT_EQ(List(d, IDC_LIST)->GetCurSel(), 1);

        // Typing adds to the loaded text: "abc" becomes "abcde", five bytes and so within the
        // limit of six.
        Edit(d, IDC_NAME)->TypeText(QStringLiteral("de"));
        Button(d, IDC_THIRD)->Click();
        Button(d, IDC_APPEND)->Click();
        List(d, IDC_LIST)->ClickItem(0);
        Edit(d, IDC_CODE)->TypeText(QStringLiteral("ab1"));
        d.PressEnter();
        EXPECT_TRUE(d.HasEnded());
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "abcde");
    EXPECT_EQ(dlg.m_nChoice, 2);
    EXPECT_EQ(dlg.m_bAppend, 0);
    EXPECT_EQ(dlg.m_strListText, Sjis("あさ"));
    EXPECT_EQ(dlg.m_strCode, "AB1") << "the upper-case box converts as typed";
    EXPECT_EQ(dlg.m_nSelChanges, 1) << "only the user's click notifies, not the loading";
}

TEST(DialogDataExchange, RadioGroupWithNoButtonCheckedGivesMinusOne)
{
    CTestDialog dlg;
    dlg.m_nChoice = -1;
    ModalRecorder recorder([](CDialog& d) {
        // RadioGroup starts at the given button and stops before the next control with WS_GROUP,
        // which gives three buttons. The value -1 must survive both loading and saving.
        for (CButton* radio : d.RadioGroup(IDC_FIRST))
            EXPECT_EQ(radio->GetCheck(), 0);
        EXPECT_EQ(d.RadioGroup(IDC_FIRST).size(), 3u);
        EXPECT_EQ(List(d, IDC_LIST)->GetCurSel(), -1) << "an empty text selects nothing";
        d.PressEnter();
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nChoice, -1);
    EXPECT_EQ(dlg.m_strListText, "");
}

TEST(DialogDataExchange, TooLongTextFailsValidationAndTheDialogStaysOpen)
{
    CTestDialog dlg;
    dlg.m_strName = "1234567";  // longer than 6 bytes, as a hand-edited profile might hold
    // The callback needs the recorder's boxes but is itself an argument of the recorder's
    // constructor, so it reaches them through this pointer, set before DoModal runs.
    std::vector<RecordedBox>* boxes = nullptr;
    ModalRecorder recorder([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "1234567") << "the program may put a longer text in";
        // Seven bytes exceed the limit of six, so saving fails with one message box and OK does
        // not end the dialog. After the text is cut to "123" the same key succeeds.
        d.PressEnter();
        EXPECT_FALSE(d.HasEnded());
        EXPECT_EQ(boxes->size(), 1u);
        d.GetDlgItem(IDC_NAME)->SetWindowText("123");
        d.PressEnter();
        EXPECT_TRUE(d.HasEnded());
        return -1;
    });
    boxes = &recorder.boxes;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "6 文字以内で入力してください。");
    EXPECT_EQ(recorder.boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.m_strName, "123");
}

// One row of the typing test: what is typed as UTF-16, what the box keeps, and how many characters
// are refused, each with one beep.
struct TypingCase {
    const char* name;
    int control;
    const char16_t* typed;
    const char* kept;  // UTF-8
    int beeps;
};

// gtest finds this by argument-dependent lookup and prints the case's name on failure instead of
// the struct's raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class EditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(EditTyping, KeepsWhatShiftJisHoldsWithinTheByteLimit)
{
    const TypingCase& c = GetParam();
    CTestDialog dlg;
    ModalRecorder recorder([&](CDialog& d) {
        Edit(d, c.control)->TypeText(QString::fromUtf16(c.typed));
        EXPECT_EQ(Edit(d, c.control)->LineEdit()->text(), QString::fromUtf8(c.kept));
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(recorder.beeps, c.beeps);
}

// A kana takes two bytes, so three fill the box and the fourth is refused; after "abcde" a kana
// would make seven bytes and is refused whole. The emoji is a surrogate pair but beeps once, and
// with the refused ä that makes two. The last argument turns each name into part of the test's
// name, so names must be unique and plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTyping,
    ::testing::Values(TypingCase{"FitsTheLimit", IDC_NAME, u"abcdef", "abcdef", 0},
                      TypingCase{"SeventhByteRefused", IDC_NAME, u"abcdefg", "abcdef", 1},
                      TypingCase{"DoubleByteCharacters", IDC_NAME, u"あいうえ", "あいう", 1},
                      TypingCase{"KanaThatWouldPassTheLimit", IDC_NAME, u"abcdeあ", "abcde", 1},
                      TypingCase{"NoShiftJisForm", IDC_NAME, u"a\U0001F600b\u00E4c", "abc", 2},
                      TypingCase{"UpperCaseBox", IDC_CODE, u"ped.txt", "PED.TXT", 0}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(EditLimit, ATextOverTheLimitFromTheProgramCanBeShortenedButNotLengthened)
{
    CTestDialog dlg;
    dlg.m_strName = "abcdefgh";  // eight bytes in a six-byte box, as a hand-edited profile gives
    ModalRecorder recorder([&](CDialog& d) {
        QLineEdit* line = Edit(d, IDC_NAME)->LineEdit();
        // The cursor goes to the end with nothing selected, so backspace removes just the "h".
        // Seven bytes are still over the limit, but the change is accepted because it shortens the
        // text; the "x" would lengthen it again and is refused with a beep.
        line->end(false);
        line->backspace();
        EXPECT_EQ(line->text(), QStringLiteral("abcdefg"));
        Edit(d, IDC_NAME)->TypeText(QStringLiteral("x"));
        EXPECT_EQ(line->text(), QStringLiteral("abcdefg"));
        return IDCANCEL;
    });
    dlg.DoModal();
    EXPECT_EQ(recorder.beeps, 1);
}

TEST(DialogKeys, EscapeAndTheCloseBoxCancelWithoutSaving)
{
    for (bool closeBox : {false, true}) {
        CTestDialog dlg;
        dlg.m_strName = "abc";
        ModalRecorder recorder([&](CDialog& d) {
            // The box now reads "abcx", so finding "abc" in the member afterwards proves that
            // cancelling skipped the save.
            Edit(d, IDC_NAME)->TypeText(QStringLiteral("x"));
            if (closeBox)
                d.GetSafeHwnd()->close();
            else
                PressKey(d.GetSafeHwnd(), Qt::Key_Escape);
            return -1;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_strName, "abc");
    }
}

TEST(DialogHook, AnswerEndsADialogThatNoHandlerEnded)
{
    CTestDialog dlg;
    // No control has the id 42, so this result can only come from the callback's answer.
    ModalRecorder recorder([](CDialog&) { return 42; });
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_EQ(dlg.m_strName, "") << "no handler ran";
}

TEST(DialogHook, NestedDialogReentersTheHookAndTheOuterStaysOpen)
{
    CTestDialog dlg;
    std::vector<UINT> seen;
    ModalRecorder recorder([&](CDialog& d) {
        // Recorded before the branch, so seen holds the order of entry: 500 for the outer run,
        // then 501 while the outer callback is still inside Click.
        seen.push_back(d.GetTemplateId());
        if (d.GetTemplateId() == kInnerTemplate.id) {
            d.PressEnter();
            return -1;
        }
        Button(d, IDC_SETTINGS)->Click();
        EXPECT_FALSE(d.HasEnded());
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<UINT>{500, 501}));
    EXPECT_EQ(dlg.m_nInnerResult, IDOK);
}

TEST(DialogHook, DisabledButtonCannotBeClicked)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        d.GetDlgItem(IDOK)->EnableWindow(FALSE);
        Button(d, IDOK)->Click();
        // Enter acts through the default button, so disabling OK must block the key as well as the
        // click.
        d.PressEnter();
        EXPECT_FALSE(d.HasEnded());
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(DialogListBox, OffersTheListOperationsAndADoubleClickNotifies)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        CListBox* list = List(d, IDC_LIST);
        EXPECT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetItemData(2), 102u);
        // Index 3 is one past the last item. The error value is cast because item data are
        // unsigned.
        EXPECT_EQ(list->GetItemData(3), static_cast<DWORD>(LB_ERR));
        EXPECT_EQ(list->GetText(1), Sjis("いろは"));
        EXPECT_EQ(list->SetCurSel(2), 2);
        EXPECT_EQ(list->GetCurSel(), 2);
        // An index out of range does more than report an error: it also clears the selection, as
        // the next check shows.
        EXPECT_EQ(list->SetCurSel(7), LB_ERR);
        EXPECT_EQ(list->GetCurSel(), -1);
        EXPECT_EQ(list->SelectString(-1, Sjis("う")), 2);
        // The double click selects item 1, notifies once and then runs OnOK, which saves that
        // item's text. The SetCurSel and SelectString calls above add nothing to m_nSelChanges,
        // which ends at 1.
        list->DoubleClickItem(1);  // bound to OnOK
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strListText, Sjis("いろは"));
    EXPECT_EQ(dlg.m_nSelChanges, 1);
}

// A one-column list takes every item to be as high and wide as the first: it
// paints what a list that measures each item paints, with long names, kana
// and kanji mixed, scrolled to each of them and to the end.
TEST(DialogListBox, OneColumnPaintsAsAListThatMeasuresEveryItem)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        CListBox* box = List(d, IDC_LIST);
        // Six names four times each follow the three items from OnInitDialog, 27 in all. Row 9 is
        // the over-wide name, row 17 a kanji one and row 26 the last.
        for (const char* item : {"deep river", "a name far wider than the list box", "ｷﾝｸﾞ", "銀河号",
                                 "ＡＢＣ全角の長い名前の馬です", "x"}) {
            for (int i = 0; i < 4; ++i)
                box->AddItem(Sjis(item), 0);
        }
        QListView* list = box->List();
        d.GetSafeHwnd()->resize(d.GetSafeHwnd()->sizeHint());
        // Without this the two pictures below could match merely because both were measured.
        EXPECT_TRUE(list->uniformItemSizes());
        for (int selected : {9, 17, box->GetCount() - 1}) {
            box->SetCurSel(selected);
            list->scrollTo(list->model()->index(selected, 0));
            const QImage uniform = list->grab().toImage();
            // The same widget is laid out again with measuring on, so nothing but the item sizes
            // can differ. The setting is put back at the end of the pass, as the next one starts
            // from it.
            list->setUniformItemSizes(false);
            list->doItemsLayout();
            list->scrollTo(list->model()->index(selected, 0));
            const QImage measured = list->grab().toImage();
            EXPECT_EQ(uniform, measured) << selected;
            list->setUniformItemSizes(true);
            list->doItemsLayout();
        }
        return IDCANCEL;
    });
    dlg.DoModal();
}

TEST(DialogHandlerException, FileExceptionBecomesTheMessageAndTheDialogGoesOn)
{
    CTestDialog dlg;
    ModalRecorder recorder([](CDialog& d) {
        // The handler's exception must not escape from Click. The dialog is still open afterwards,
        // and Enter ends it normally.
        Button(d, IDC_FAIL)->Click();
        EXPECT_FALSE(d.HasEnded());
        d.PressEnter();
        return -1;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "ファイルを読み込めませんでした。\nファイル「/data/b0.pro」: ファイルが見つかりません");
    EXPECT_EQ(recorder.boxes[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(recorder.sjisTexts[0].substr(0, 4), "\x83\x74\x83\x40") << "ファ in Shift-JIS";
}

TEST(GuiMessageBox, GoesThroughTheHookWithItsTextCaptionAndType)
{
    // No dialog opens here, so the callback is empty; the second argument is the answer given to
    // message boxes.
    ModalRecorder recorder({}, IDNO);
    CGuiMessageBox box;
    EXPECT_EQ(box.MessageBox(Sjis("移動しますか"), Sjis("トピックの移動"), MB_YESNO | MB_ICONQUESTION), IDNO);
    box.MessageBeep(0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "移動しますか");
    EXPECT_EQ(recorder.boxes[0].caption, "トピックの移動");
    EXPECT_EQ(recorder.boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(recorder.beeps, 1);
}

// The real box, closed by its button from a timer: it belongs to the dialog
// open under it, and it is wide enough for its whole caption.
TEST(GuiMessageBox, RealBoxBelongsToTheOpenDialogAndFitsItsCaption)
{
    QWidget main;
    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    const QString caption = QStringLiteral("ゼンコラ ZENKORA for Windows");
    QWidget* owner = nullptr;
    int width = 0;
    // The call below blocks in the box's own event loop, so the timer is queued first and fires
    // inside that loop. Owner and width are read before the click, which ends the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        width = box->sizeHint().width();
        box->buttons().front()->click();
    });
    // The main window is passed as parent, yet the box must belong to the modal dialog above it.
    EXPECT_EQ(AfxRunMessageBox(&main, Sjis("済"), QStringToSjisLossy(caption), MB_OK), IDOK);
    EXPECT_EQ(owner, &dialog);
    EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 60);
}

TEST(Captions, StoredFormBecomesQtMnemonicAndShortcut)
{
    // The character after \x1E becomes the Qt mnemonic, the \x1F and the kana after it are
    // dropped, and the text after the tab is split off as the shortcut. A caption already written
    // with & passes through unchanged.
    QtCaption c = CaptionToQt("血統オープン(\x1EK\x1Fｹ)\tCtrl+K");
    EXPECT_EQ(c.text, QStringLiteral("血統オープン(&K)"));
    EXPECT_EQ(c.shortcut, QStringLiteral("Ctrl+K"));
    EXPECT_EQ(CaptionToQt("バージョン情報(\x1E" "A\x1Fﾊ)...").text, QStringLiteral("バージョン情報(&A)..."));
    EXPECT_EQ(CaptionToQt("&Cancel").text, QStringLiteral("&Cancel"));
}

}  // namespace

// A list of several columns sizes its items from the characters' advances:
// it lays out as a list whose delegate measures every item's text does, in
// the system font, a proportional Japanese one and a Latin one with kerning pairs.
TEST(DialogListBox, ColumnsAreAsWideAsWhenEveryItemIsMeasured)
{
    for (const char* face : {"System", "IPAPGothic", "DejaVu Sans"}) {
        constexpr int IDC_COLUMNS = 30;
        const DialogControl controls[] = {
            {IDC_COLUMNS, ControlKind::listBox, "",
             LBS_NOTIFY | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 4, 4, 150, 60},
        };
        // Built anew for each face, and declared before dlg so that template and controls outlive
        // the dialog that uses them.
        const DialogTemplate columnsTemplate{502, 0, 0, 160, 70, WS_POPUP | WS_CAPTION, "列", face, 10, controls};
        CDialog dlg(columnsTemplate);
        ModalRecorder recorder([&](CDialog& d) {
            CListBox* box = List(d, IDC_COLUMNS);
            QListView* list = box->List();
            // The reference list copies the geometry, frame, flow, wrapping and scroll bar
            // settings of the real one, so that a difference in the pictures comes from the item
            // widths. A setting added to the real list has to be copied here too.
            QListWidget measured(d.GetSafeHwnd());
            measured.setGeometry(list->geometry());
            measured.setFrameShape(list->frameShape());
            measured.setFlow(list->flow());
            measured.setWrapping(list->isWrapping());
            measured.setResizeMode(list->resizeMode());
            measured.setHorizontalScrollBarPolicy(list->horizontalScrollBarPolicy());
            measured.setVerticalScrollBarPolicy(list->verticalScrollBarPolicy());
            // Both lists get the same 30 items in the same order, ten names three times each, one
            // as Shift-JIS and the other as QString.
            box->Fill([&](IListBox& items) {
                for (const char* item : {"AVATAR", "Toward Wave", "ｷﾝｸﾞ", "銀河号", "ＡＢＣ全角の長い名前", "x", "fi ffl",
                                         "lucky minstrel", "Yo-yo Tawa", "ﾊﾔﾃｸﾗｳﾝⅡ"}) {
                    for (int i = 0; i < 3; ++i) {
                        items.AddItem(Sjis(item), 0);
                        measured.addItem(QString::fromUtf8(item));
                    }
                }
            });
            EXPECT_EQ(box->GetCount(), measured.count());
            EXPECT_EQ(list->grab().toImage(), measured.grab().toImage()) << face;
            return IDCANCEL;
        });
        dlg.DoModal();
    }
}
