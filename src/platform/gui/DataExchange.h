// Dialog data exchange: moves values between a dialog's members and its
// controls in one direction (m_bSaveAndValidate), and validates on saving.
// A failed validation has told the user and ends the exchange (Fail).
#pragma once

#include "GuiTypes.h"

#include <string>

class CDialog;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

    // The control of the ID; it becomes the one a later failure puts the focus on.
    // A missing control is a programming error (std::logic_error).
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control and ends the exchange.
    [[noreturn]] void Fail();
    int LastControl() const { return m_idLastControl; }

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

private:
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// The text of an edit box or static text (Shift-JIS).
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// A check box: 0 or 1.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The auto radio group that begins with nIDC: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A list box's selected text; loading selects the first item beginning with the
// text (an empty text selects nothing), saving gives "" when nothing is selected.
void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value);
// Loading limits the last prepared edit box to nChars bytes; saving fails with
// the framework's message when value is longer.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
