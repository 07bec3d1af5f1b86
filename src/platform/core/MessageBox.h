// How non-GUI code shows the system's message boxes and sounds the beep.
// The GUI layer implements it with real message boxes; programs without a
// window use CConsoleMessageBox.
#pragma once

#include "WinTypes.h"

#include <string_view>

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // text and caption are Shift-JIS; type combines MB_ buttons and icon.
    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(std::string_view text, std::string_view caption, UINT type) = 0;
    virtual void MessageBeep(UINT type) = 0;
};

// Prints caption and text (converted to UTF-8) to standard error and answers
// the first button (IDOK, or IDYES for a yes/no question).
class CConsoleMessageBox : public IMessageBox {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void MessageBeep(UINT type) override;
};
