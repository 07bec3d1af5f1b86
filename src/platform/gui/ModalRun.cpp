/*
 * Runs message boxes, pop-up menus, system dialogs and the folder chooser, each through an
 * installed hook or else as a real Qt window. Two function-local statics hold the hooks in force;
 * scope objects swap them in and back out, so nested scopes must end in reverse order. A real run
 * releases the mouse capture, blocks until the window closes and then gives the capture back.
 * Apart from the pop-up menu, it finally activates the owner window, if there is one.
 */
#include "ModalRun.h"

#include "InterfaceLanguage.h"
#include "SjisText.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <vector>

namespace {

ModalHooks& CurrentHooks()
{
    static ModalHooks hooks;
    return hooks;
}

FolderChooserHook& CurrentFolderChooser()
{
    static FolderChooserHook hook;
    return hook;
}

// Icon flags without a case here, such as the information icon, give a box without an icon.
QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
    }
}

struct BoxButton {
    int result;
    const char* utf8Text;
    QMessageBox::ButtonRole role;
};

// What a window manager's title bar takes beside the caption: its buttons and margins.
constexpr int kTitleBarButtons = 120;

// The buttons of each MB_ type, with the texts of a Japanese system.
std::vector<BoxButton> ButtonsOf(UINT type)
{
    const BoxButton ok{IDOK, "OK", QMessageBox::AcceptRole};
    const BoxButton yes{IDYES, QT_TRANSLATE_NOOP("Dialog", "はい(&Y)"), QMessageBox::YesRole};
    const BoxButton no{IDNO, QT_TRANSLATE_NOOP("Dialog", "いいえ(&N)"), QMessageBox::NoRole};
    // Types other than MB_YESNO get the single OK button, so the list is never empty and
    // made.front() can rely on that. The order counts too: the first button becomes the default,
    // and the last one's result is the answer when the box closes without a click.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO: return {yes, no};
    default: return {ok};
    }
}

int RunRealMessageBox(QWidget* owner, std::string_view text, std::string_view caption, UINT type)
{
    // A box shown while a dialog is open belongs to that dialog: owned by the
    // main window, closing it would hand the keyboard to a window that the
    // dialog blocks, and so to none.
    if (QWidget* modal = QApplication::activeModalWidget())
        owner = modal;
    QMessageBox box(IconOf(type), SjisToQString(caption), SjisToQString(text), QMessageBox::NoButton,
                    owner);
    // Otherwise Qt guesses the format, and a text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    AfxApplyDialogColors(box);
    std::vector<BoxButton> buttons = ButtonsOf(type);
    std::vector<std::pair<QPushButton*, int>> made;
    for (const BoxButton& b : buttons)
        made.emplace_back(box.addButton(AfxTranslateQ(kDialogTextContext, b.utf8Text), b.role), b.result);
    box.setDefaultButton(made.front().first);
    // A short text would make the box narrower than its caption, which the
    // window manager then cuts ("ゼンコラ Z... Windows"): the box is made wide
    // enough for the caption beside the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                     .horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
        // The spacer takes a new bottom row across all columns and has no height, so it only sets
        // a minimum width: a caption of 200 pixels asks for 200 + 120 = 320.
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    {
        // The inner block ends the suspension before the owner is activated, so the capture is
        // back by then.
        CModalCaptureSuspension capture;
        box.exec();
    }
    if (owner != nullptr)
        owner->activateWindow();
    for (auto& [button, result] : made) {
        if (box.clickedButton() == button)
            return result;
    }
    // Closed without a button: the answer of Escape.
    return buttons.size() == 1 ? buttons.front().result : made.back().second;
}

}  // namespace

// With no widget holding the mouse, m_holder stays null and the destructor does nothing.
CModalCaptureSuspension::CModalCaptureSuspension() : m_holder(QWidget::mouseGrabber())
{
    if (m_holder) {
        m_cursor = m_holder->cursor();
        m_holder->releaseMouse();
    }
}

CModalCaptureSuspension::~CModalCaptureSuspension()
{
    // During the run the holder may have been deleted, which empties the QPointer, or hidden, or
    // another widget may have grabbed the mouse. In these cases the capture is left as it is.
    if (m_holder && m_holder->isVisible() && QWidget::mouseGrabber() == nullptr) {
        m_holder->grabMouse();
        m_holder->setCursor(m_cursor);
    }
}

// The whole set is replaced, not merged: inside a scope that sets only messageBox, an outer
// scope's beep hook is not called and the real beep sounds.
CModalHookScope::CModalHookScope(ModalHooks hooks) : m_previous(std::move(CurrentHooks()))
{
    CurrentHooks() = std::move(hooks);
}

CModalHookScope::~CModalHookScope()
{
    CurrentHooks() = std::move(m_previous);
}

// The optional keeps "no hook" apart from a hook that answers 0.
std::optional<int> AfxDriveModalDialog(CDialog& dlg)
{
    // A copy, so a hook may install other hooks while it runs.
    std::function<int(CDialog&)> hook = CurrentHooks().dialog;
    if (!hook)
        return std::nullopt;
    return hook(dlg);
}

int AfxRunMessageBox(QWidget* owner, std::string_view sjisText, std::string_view sjisCaption,
                     UINT type)
{
    std::function hook = CurrentHooks().messageBox;
    if (hook)
        return hook(sjisText, sjisCaption, type);
    return RunRealMessageBox(owner, sjisText, sjisCaption, type);
}

// The type reaches only the hook; the real beep is the same for every type.
void AfxMessageBeep(UINT type)
{
    std::function hook = CurrentHooks().beep;
    if (hook)
        hook(type);
    else
        QApplication::beep();
}

UINT AfxTrackPopupMenu(QWidget* owner, QPoint globalPos, std::span<const PopupMenuItem> items)
{
    std::function hook = CurrentHooks().popupMenu;
    if (hook)
        return hook(items);
    CModalCaptureSuspension capture;
    QMenu menu(owner);
    // The command travels in the action's data. An item with id 0 would look to the caller like a
    // menu closed without a choice.
    for (const PopupMenuItem& item : items)
        menu.addAction(SjisToQString(item.sjisText))->setData(item.id);
    const QAction* chosen = menu.exec(globalPos);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

int AfxRunSystemDialog(QDialog& dialog)
{
    std::function hook = CurrentHooks().systemDialog;
    if (hook)
        return hook(dialog);
    // The QPointer turns null if the owner's window is deleted while the dialog runs, and the
    // activation below is then skipped.
    QPointer<QWidget> owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    int result;
    {
        CModalCaptureSuspension capture;
        result = dialog.exec();
    }
    if (owner)
        owner->activateWindow();
    return result;
}

CFolderChooserHookScope::CFolderChooserHookScope(FolderChooserHook hook)
    : m_previous(std::move(CurrentFolderChooser()))
{
    CurrentFolderChooser() = std::move(hook);
}

CFolderChooserHookScope::~CFolderChooserHookScope()
{
    CurrentFolderChooser() = std::move(m_previous);
}

std::optional<std::filesystem::path> AfxChooseFolder(QWidget* owner, std::string_view sjisCaption,
                                                     const std::filesystem::path& start)
{
    FolderChooserHook hook = CurrentFolderChooser();
    if (hook)
        return hook(sjisCaption, start);
    QString folder;
    {
        CModalCaptureSuspension capture;
        folder = QFileDialog::getExistingDirectory(
            owner, SjisToQString(sjisCaption), QString::fromStdString(start.string()), QFileDialog::ShowDirsOnly);
    }
    if (owner != nullptr)
        owner->activateWindow();
    if (folder.isEmpty())
        return std::nullopt;
    return std::filesystem::path(folder.toStdString());
}
