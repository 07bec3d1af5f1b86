// Every modal run of the program passes here: dialogs (CDialog::DoModal),
// message boxes and the default beep. Tests install hooks to drive them
// without a person; without hooks the real Qt windows run.
#pragma once

#include "GuiTypes.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

class CDialog;
class QDialog;

// An item of a right-click menu: its command and its Shift-JIS caption.
struct PopupMenuItem {
    UINT id = 0;
    std::string_view sjisText;
};

struct ModalHooks {
    // Called for every modal dialog after OnInitDialog, with the live dialog, before
    // it would be shown. The hook drives it as a user would (GetDlgItem, CEdit::TypeText,
    // CButton::Click, CListBox::ClickItem ...); nested dialogs re-enter the hook, which
    // tells them apart by GetTemplateId(). If a handler ended the dialog (EndDialog),
    // DoModal returns that code and the hook's answer is ignored; otherwise the dialog
    // is ended with the hook's answer, without running any handler.
    std::function<int(CDialog&)> dialog;
    // Called instead of showing a message box; text and caption are Shift-JIS,
    // type the MB_ flags. Returns the button pressed (IDOK, IDYES, ...).
    std::function<int(std::string_view text, std::string_view caption, UINT type)> messageBox;
    // Called instead of sounding the beep.
    std::function<void(UINT type)> beep;
    // Called instead of running one of the system's dialogs (print, print
    // preview, file); sets it up as a user would and returns
    // QDialog::Accepted or QDialog::Rejected.
    std::function<int(QDialog&)> systemDialog;
    // Called instead of showing a right-click menu; returns the command
    // chosen, 0 for none.
    std::function<UINT(std::span<const PopupMenuItem> items)> popupMenu;
};

// Installs hooks for its lifetime and puts the previous ones back afterwards.
// A hook left empty keeps the real behaviour for that kind of run.
class CModalHookScope {
public:
    explicit CModalHookScope(ModalHooks hooks);
    ~CModalHookScope();
    CModalHookScope(const CModalHookScope&) = delete;
    CModalHookScope& operator=(const CModalHookScope&) = delete;

private:
    ModalHooks m_previous;
};

// The dialog hook's answer, or nullopt when no hook is set and the dialog is to run for real.
std::optional<int> AfxDriveModalDialog(CDialog& dlg);

// Shows a message box (or asks the hook). owner may be null.
int AfxRunMessageBox(QWidget* owner, std::string_view sjisText, std::string_view sjisCaption,
                     UINT type);

// The default beep (or the hook).
void AfxMessageBeep(UINT type);

// Runs one of the system's dialogs modally (or asks the hook); returns
// QDialog::Accepted or QDialog::Rejected.
int AfxRunSystemDialog(QDialog& dialog);

// Shows a right-click menu at a point of the screen (or asks the hook) and
// returns the command chosen, 0 when the menu was closed without one.
UINT AfxTrackPopupMenu(QWidget* owner, QPoint globalPos, std::span<const PopupMenuItem> items);

// Around a real modal run: the mouse capture is cancelled while it runs, as
// the window system did when a dialog or message box came up (else the box
// could not be clicked), and the window that held it takes the capture and
// its cursor back once the run is over, so that a mode that lives on the
// capture (the topic move) goes on visibly.
class CModalCaptureSuspension {
public:
    CModalCaptureSuspension();
    ~CModalCaptureSuspension();
    CModalCaptureSuspension(const CModalCaptureSuspension&) = delete;
    CModalCaptureSuspension& operator=(const CModalCaptureSuspension&) = delete;

private:
    QPointer<QWidget> m_holder;
    QCursor m_cursor;
};

// The folder chooser: the folder picked, or nullopt when the user cancelled.
// start is the folder it opens in.
using FolderChooserHook =
    std::function<std::optional<std::filesystem::path>(std::string_view sjisCaption,
                                                       const std::filesystem::path& start)>;

// Installs a folder-chooser hook for its lifetime; apart from the other hooks,
// so that a test's message-box recorder does not take it away.
class CFolderChooserHookScope {
public:
    explicit CFolderChooserHookScope(FolderChooserHook hook);
    ~CFolderChooserHookScope();
    CFolderChooserHookScope(const CFolderChooserHookScope&) = delete;
    CFolderChooserHookScope& operator=(const CFolderChooserHookScope&) = delete;

private:
    FolderChooserHook m_previous;
};

// Qt's folder dialog (QFileDialog::getExistingDirectory), or the hook.
std::optional<std::filesystem::path> AfxChooseFolder(QWidget* owner, std::string_view sjisCaption,
                                                     const std::filesystem::path& start);
