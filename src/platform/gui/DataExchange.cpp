/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives: true reads the controls, false fills them. The DDX functions find their control through
 * PrepareCtrl or PrepareEditCtrl, which remember it as the last one. DDV_MaxChars and Fail work on
 * that remembered control, so a check has to come directly after the exchange of its value.
 */
#include "DataExchange.h"

#include "Controls.h"
#include "Dialog.h"
#include "GuiMessageBox.h"
#include "HandlerGuard.h"

#include <QLineEdit>
#include "WinApp.h"

#include <stdexcept>

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd->GetDlgItem(nIDC);
    if (control == nullptr)
        throw std::logic_error("dialog " + std::to_string(m_pDlgWnd->GetTemplateId()) +
                               " has no control " + std::to_string(nIDC));
    m_idLastControl = nIDC;
    // Cleared on each call, so a flag left by an earlier edit box does not carry over;
    // PrepareEditCtrl sets it only after this returns.
    m_bEditLastControl = false;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* control = PrepareCtrl(nIDC);
    m_bEditLastControl = true;
    return control;
}

// Never returns normally: the exception ends the exchange, so the controls after the failing one
// are not read.
void CDataExchange::Fail()
{
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
        control->SetFocus();
        if (auto* edit = dynamic_cast<CEdit*>(control); edit != nullptr && m_bEditLastControl)
            edit->LineEdit()->selectAll();
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    CWnd* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    if (button == nullptr)
        throw std::logic_error("control " + std::to_string(nIDC) + " is not a button");
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value != 0 ? 1 : 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    pDX->PrepareCtrl(nIDC);
    std::vector<CButton*> group = pDX->m_pDlgWnd->RadioGroup(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button of the group is checked; otherwise value is the position within
        // the group, 0 for its first button.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->GetCheck() != 0) {
                value = static_cast<int>(i);
                break;
            }
        }
    } else {
        // Every button is set, so a value of -1, or one past the end, leaves the whole group
        // unchecked.
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->SetCheck(static_cast<int>(i) == value ? 1 : 0);
    }
}

void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value)
{
    auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (list == nullptr)
        throw std::logic_error("control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate) {
        int sel = list->GetCurSel();
        value = sel >= 0 ? list->GetText(sel) : std::string();
    } else if (value.empty()) {
        list->SetCurSel(-1);
    } else {
        // Starting from -1 makes item 0 the first one tried. When no item begins with the value,
        // the selection stays as it was.
        list->SelectString(-1, value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars)
{
    // While filling, the limit goes to the edit box and nothing is checked; a control that is no
    // edit box is passed over.
    if (!pDX->m_bSaveAndValidate) {
        if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->LastControl())))
            edit->LimitText(nChars);
        return;
    }
    // Still needed beside the limit in the box, which lets longer text from the program stand. The
    // count is in bytes: six two-byte characters make 12 and fail a limit of 10.
    if (static_cast<int>(value.size()) > nChars) {
        std::string text = AfxLoadString(AFX_IDP_PARSE_STRING_SIZE);
        if (auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, std::to_string(nChars));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
