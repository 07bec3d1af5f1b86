// Message boxes with real windows: the core's IMessageBox for the document,
// and AfxMessageBox, captioned with the application's title. Both go through
// AfxRunMessageBox, so tests answer them through the modal hook.
#pragma once

#include "MessageBox.h"

#include <string_view>

class CGuiMessageBox : public IMessageBox {
public:
    // Owned by the main window when there is one, else by no window.
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void MessageBeep(UINT type) override;
};

// A message box with the application's title as caption (Shift-JIS text).
int AfxMessageBox(std::string_view sjisText, UINT type = MB_OK);
// The same with a string of the string table.
int AfxMessageBox(UINT nIDPrompt, UINT type = MB_OK);
