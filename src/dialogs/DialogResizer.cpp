/*
 * Moves and stretches a dialog's controls as its window is resized. The constructor records the
 * opening size and Add each control's place, so controls must be added before the window changes
 * size; a filter on the window's resize events then runs Apply.
 */
#include "DialogResizer.h"

#include "Dialog.h"

#include <QEvent>
#include <QWidget>

CDialogResizer::CDialogResizer(CDialog& dlg)
    : QObject(dlg.GetSafeHwnd()), m_dlg(dlg), m_window(dlg.GetSafeHwnd()), m_original(m_window->size())
{
    m_window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_window->setMinimumSize(m_original);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->installEventFilter(this);
}

void CDialogResizer::Add(int controlId, unsigned anchors)
{
    CWnd* control = m_dlg.GetDlgItem(controlId);
    if (control == nullptr || control->GetSafeHwnd() == nullptr)
        return;
    QWidget* widget = control->GetSafeHwnd();
    m_controls.push_back({widget, widget->geometry(), anchors});
}

bool CDialogResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

void CDialogResizer::Apply()
{
    // Worked out from the recorded originals, so repeated resizing adds up no drift. A window
    // opened 400 wide and now 460 gives dx = 60: a moveX control at 300 goes to 360, a growX one
    // 200 wide becomes 260.
    const int dx = std::max(0, m_window->width() - m_original.width());
    const int dy = std::max(0, m_window->height() - m_original.height());
    for (const Placed& placed : m_controls) {
        QRect r = placed.original;
        if (placed.anchors & moveX)
            r.translate(dx, 0);
        if (placed.anchors & moveY)
            r.translate(0, dy);
        if (placed.anchors & growX)
            r.setWidth(r.width() + dx);
        if (placed.anchors & growY)
            r.setHeight(r.height() + dy);
        placed.widget->setGeometry(r);
    }
}
