// The controls of dialogs over Qt widgets: buttons (push, radio, check box),
// edit boxes holding Shift-JIS text within a byte limit, list boxes (their
// items kept as Shift-JIS bytes and turned into text only as they are shown)
// and static texts. Each tells its dialog of user actions by notification code.
// Programmatic changes (SetCurSel, SetCheck, SetWindowText) send nothing, as
// in Windows; the Click/Type members act as the user and do.
#pragma once

#include "ListBox.h"
#include "Wnd.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QAbstractButton;
class QLineEdit;
class QListView;
class CListBoxModel;

class CButton : public CWnd {
public:
    // 1 checked, 0 not (push buttons: 0).
    int GetCheck() const;
    void SetCheck(int nCheck);
    // Presses the button as the user would (nothing when disabled); auto radio
    // buttons and check boxes change their state, the dialog gets BN_CLICKED.
    void Click();

    QAbstractButton* Button() const;
};

class CListBox;

class CEdit : public CWnd {
public:
    // The most Shift-JIS bytes the user may type; 0 for no limit. Longer text
    // put in by SetWindowText stays.
    void LimitText(int nBytes);
    // What the limit counts of the Shift-JIS text; by default its bytes.
    void SetLengthMeasure(std::function<std::size_t(std::string_view sjis)> measure) { m_measure = std::move(measure); }
    // Converts typed letters to capitals (ES_UPPERCASE).
    void SetUpperCase(bool upper) { m_bUpperCase = upper; }
    // The list of choices for this box, as under a name typed: Down goes
    // there (selecting its first item, as the user would, when none is), Up
    // on the list's first item comes back.
    void SetListBelow(CListBox& list);
    // Types text character by character as the user would: a character without a
    // Shift-JIS form, or one that would pass the limit, is refused with the beep.
    void TypeText(const QString& text);

    QLineEdit* LineEdit() const;

private:
    friend class CEditValidator;
    // previous is the text before the change: a text over the limit that the
    // program put into the box may be shortened, though not lengthened.
    bool Accepts(QString& text, const QString& previous = {}) const;
    int m_nLimit = 0;
    std::function<std::size_t(std::string_view)> m_measure;
    bool m_bUpperCase = false;
};

class CListBox : public CWnd, public IListBox {
public:
    // --- IListBox ---
    int AddString(std::string_view sjisText) override;
    void SetItemData(int index, DWORD data) override;
    void AddItem(std::string_view sjisText, DWORD data) override;

    // Many items at once, as the document fills a candidate list: fill appends
    // them and the view takes them in one step, also when fill throws.
    void Fill(const std::function<void(IListBox& items)>& fill);

    // LB_ERR (-1) cast to DWORD for an index out of range.
    DWORD GetItemData(int index) const;
    // The selected index, -1 for none.
    int GetCurSel() const;
    // -1 clears the selection; returns -1 for an index out of range.
    int SetCurSel(int index);
    void ResetContent();
    int GetCount() const;
    std::string GetText(int index) const;
    // Selects the first item from start + 1 on that begins with the prefix,
    // without regard to case of the letters a to z; -1 when none does.
    int SelectString(int start, std::string_view sjisPrefix);

    // As the user: a click selects the item (LBN_SELCHANGE), a double click also
    // sends LBN_DBLCLK.
    void ClickItem(int index);
    void DoubleClickItem(int index);

    QListView* List() const;

private:
    friend class CDialog;
    // The view and its model, for the dialog to place and style; columns for
    // a list of several columns.
    static QListView* MakeView(QWidget* parent, bool columns);
    CListBoxModel* Model() const;
    void Notify(UINT code);

    std::function<void(UINT code)> m_notify;  // set by the dialog for LBS_NOTIFY
    bool m_bQuiet = false;                    // the program changes the selection
};

// A static text. A one-line text wider than its box runs on towards the
// dialog's right edge where it then shows whole ("Version 100", a horse name
// in a placeholder); one that would not fit even there is cut at its box, so
// that it never runs over the dialog's edge.
class CStatic : public CWnd {
public:
    void SetWindowText(std::string_view sjisText) override;
    // The width the template gives; the text may take more.
    void SetBoxWidth(int width);

private:
    void FitText();
    int m_nBoxWidth = 0;
};

constexpr int LB_ERR = -1;
constexpr UINT BST_CHECKED = 1;
