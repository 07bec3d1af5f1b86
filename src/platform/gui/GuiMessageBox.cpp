/*
 * Supplies the owner window, and for AfxMessageBox the caption, then passes the box to
 * AfxRunMessageBox; both are looked up anew at each call.
 */
#include "GuiMessageBox.h"

#include "ModalRun.h"
#include "WinApp.h"
#include "Wnd.h"

namespace {

QWidget* MainWindowWidget()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

std::string AppTitle()
{
    CWinApp* app = AfxGetApp();
    // Before an application object exists the caption is empty.
    return app != nullptr ? app->m_strAppName : std::string();
}

}  // namespace

int CGuiMessageBox::MessageBox(std::string_view text, std::string_view caption, UINT type)
{
    return AfxRunMessageBox(MainWindowWidget(), text, caption, type);
}

void CGuiMessageBox::MessageBeep(UINT type)
{
    AfxMessageBeep(type);
}

int AfxMessageBox(std::string_view sjisText, UINT type)
{
    return AfxRunMessageBox(MainWindowWidget(), sjisText, AppTitle(), type);
}

int AfxMessageBox(UINT nIDPrompt, UINT type)
{
    // The loaded text selects the string_view overload, which adds owner and caption.
    return AfxMessageBox(AfxLoadString(nIDPrompt), type);
}
