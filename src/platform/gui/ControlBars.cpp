#include "ControlBars.h"

#include "FrameWnd.h"
#include "SjisText.h"
#include "WinApp.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

#include <algorithm>

namespace {

// A status bar: panes in a row under a line along its upper edge.
class CStatusBarWidget : public QWidget {
public:
    explicit CStatusBarWidget(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 3, 2, 2);
        layout->setSpacing(4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width(), 1);
    }
};

// A toolbar with the line along its lower edge that parts it from the view.
class CToolBarWidget : public QToolBar {
public:
    explicit CToolBarWidget(QWidget* parent) : QToolBar(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QToolBar::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// A button's prompt goes into pane 0 while the pointer rests on it (the
// action's hover); once the pointer leaves, pane 0 is idle again.
class ToolButtonPromptFilter : public QObject {
public:
    ToolButtonPromptFilter(QObject* parent, CFrameWnd* frame) : QObject(parent), m_frame(frame) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            m_frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        return false;
    }

private:
    CFrameWnd* m_frame;
};

}  // namespace

// --- CControlBar ---

BOOL CControlBar::CreateBar(CFrameWnd* pParentWnd, QWidget* widget, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr) {
        delete widget;
        return FALSE;
    }
    m_dwStyle = dwStyle;
    Attach(widget, false);
    SetDlgCtrlID(nID);
    pParentWnd->AddControlBar(*this, dwStyle);
    widget->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

// --- CToolBar ---

namespace {

// One button image drawn at twice its size as pixel art is (Scale2x): each
// pixel becomes four, and a corner takes its neighbours' colour where an edge
// runs diagonally, so lines stay sharp and no colour is blended.
QImage DoubledImage(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QImage doubled(2 * w, 2 * h, QImage::Format_ARGB32);
    auto at = [&](int x, int y) { return image.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = at(x, y), up = at(x, y - 1), right = at(x + 1, y), left = at(x - 1, y),
                       down = at(x, y + 1);
            const bool corners = up != down && left != right;
            doubled.setPixel(2 * x, 2 * y, corners && left == up ? left : p);
            doubled.setPixel(2 * x + 1, 2 * y, corners && up == right ? right : p);
            doubled.setPixel(2 * x, 2 * y + 1, corners && left == down ? left : p);
            doubled.setPixel(2 * x + 1, 2 * y + 1, corners && down == right ? right : p);
        }
    }
    return doubled;
}

// A disabled button's image: its dark pixels in grey over a white copy set
// one pixel (of the original size) down and right, the rest left out, as
// the system draws a greyed button.
QImage GreyedImage(const QImage& image, int scale)
{
    QImage greyed(image.size(), QImage::Format_ARGB32);
    greyed.fill(Qt::transparent);
    auto dark = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qAlpha(c) != 0 && qGray(c) < 160;
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y) && x + scale < image.width() && y + scale < image.height())
                greyed.setPixel(x + scale, y + scale, qRgb(255, 255, 255));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y))
                greyed.setPixel(x, y, qRgb(128, 128, 128));
    return greyed;
}

// The icon of one button: the image at its size and at twice it, each with
// its greyed form for the disabled button.
QIcon ButtonIcon(const QImage& image)
{
    QIcon icon;
    QPixmap normal = QPixmap::fromImage(image);
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(GreyedImage(image, 1)), QIcon::Disabled);
    const QImage doubled = DoubledImage(image);
    QPixmap sharp = QPixmap::fromImage(doubled);
    sharp.setDevicePixelRatio(2);
    icon.addPixmap(sharp, QIcon::Normal);
    QPixmap sharpGreyed = QPixmap::fromImage(GreyedImage(doubled, 2));
    sharpGreyed.setDevicePixelRatio(2);
    icon.addPixmap(sharpGreyed, QIcon::Disabled);
    return icon;
}

}  // namespace

BOOL CToolBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_pFrame = pParentWnd;
    QWidget* parent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    auto* bar = new CToolBarWidget(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kImageWidth, kImageHeight));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return CreateBar(pParentWnd, bar, dwStyle, nID);
}

QToolBar* CToolBar::ToolBar() const
{
    return qobject_cast<QToolBar*>(m_pWidget.data());
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    QPixmap bitmap = app->Resources().Bitmap(nIDResource);
    if (bitmap.isNull())
        return FALSE;
    // The images' light grey background takes the colour of the buttons.
    QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb background = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    m_images = QPixmap::fromImage(image);
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    QToolBar* bar = ToolBar();
    if (bar == nullptr || m_pFrame == nullptr || nIDCount < 0)
        return FALSE;
    int buttons = static_cast<int>(std::count_if(lpIDArray, lpIDArray + nIDCount,
                                                 [](UINT id) { return id != ID_SEPARATOR; }));
    if (m_images.width() < buttons * kImageWidth || m_images.height() < kImageHeight)
        return FALSE;
    bar->clear();
    auto* promptFilter = new ToolButtonPromptFilter(bar, m_pFrame);
    m_ids.assign(lpIDArray, lpIDArray + nIDCount);
    int image = 0;
    for (UINT id : m_ids) {
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = m_pFrame->CommandAction(id);
        action->setIcon(ButtonIcon(m_images.copy(image * kImageWidth, 0, kImageWidth, kImageHeight).toImage()));
        ++image;
        bar->addAction(action);
        bar->widgetForAction(action)->installEventFilter(promptFilter);
    }
    return TRUE;
}

// --- CStatusBar ---

BOOL CStatusBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_pFrame = pParentWnd;
    QWidget* parent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    return CreateBar(pParentWnd, new CStatusBarWidget(parent), dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!m_pWidget || nIDCount < 1)
        return FALSE;
    for (PaneInfo& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    auto* layout = static_cast<QHBoxLayout*>(m_pWidget->layout());
    for (int i = 0; i < nIDCount; ++i) {
        PaneInfo pane;
        pane.id = lpIDArray[i];
        pane.style = i == 0 ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
        pane.label = new QLabel(m_pWidget);
        pane.label->setTextFormat(Qt::PlainText);
        if (pane.id != 0)
            pane.label->setText(SjisToQString(AfxLoadString(pane.id)));
        pane.width = pane.label->sizeHint().width();
        layout->addWidget(pane.label);
        ApplyPaneStyle(pane);
        m_panes.push_back(pane);
    }
    return TRUE;
}

void CStatusBar::ApplyPaneStyle(PaneInfo& pane)
{
    QLabel* label = pane.label;
    if (pane.style & SBPS_NOBORDERS)
        label->setFrameStyle(QFrame::NoFrame);
    else
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setContentsMargins(2, 0, 2, 0);
    auto* layout = static_cast<QHBoxLayout*>(m_pWidget->layout());
    if (pane.style & SBPS_STRETCH) {
        // Takes what the other panes leave, down to nothing; long text is cut.
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->setStretchFactor(label, 1);
    } else {
        label->setFixedWidth(std::max(0, pane.width));
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->setStretchFactor(label, 0);
    }
}

const CStatusBar::PaneInfo* CStatusBar::PaneAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return &m_panes[static_cast<std::size_t>(nIndex)];
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (PaneAt(nIndex) == nullptr)
        return;
    PaneInfo& pane = m_panes[static_cast<std::size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = cxWidth;
    ApplyPaneStyle(pane);
}

void CStatusBar::SetSimple(bool simple)
{
    for (std::size_t i = 1; i < m_panes.size(); ++i)
        m_panes[i].label->setVisible(!simple);
}

BOOL CStatusBar::SetPaneText(int nIndex, std::string_view sjisText, BOOL bUpdate)
{
    const PaneInfo* pane = PaneAt(nIndex);
    if (pane == nullptr)
        return FALSE;
    pane->label->setText(SjisToQString(sjisText));
    // A fixed pane widens to a text longer than it (an English word where
    // the width was chosen for the Japanese one); it never narrows again.
    if ((pane->style & SBPS_STRETCH) == 0 && pane->label->sizeHint().width() > pane->width) {
        PaneInfo& grown = m_panes[static_cast<std::size_t>(nIndex)];
        grown.width = grown.label->sizeHint().width();
        ApplyPaneStyle(grown);
    }
    // At the window's next repaint, not synchronously: the view writes its
    // panes from inside its own paint, and a synchronous repaint there would
    // paint the whole window (the view too) again from within itself.
    if (bUpdate)
        pane->label->update();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    const PaneInfo* pane = PaneAt(nIndex);
    return pane != nullptr ? QStringToSjisLossy(pane->label->text()) : std::string();
}

namespace {

class PaneDoubleClickFilter : public QObject {
public:
    PaneDoubleClickFilter(QObject* parent, CFrameWnd* frame, UINT command)
        : QObject(parent), m_frame(frame), m_command(command)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_frame->RunCommand(m_command);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CFrameWnd* m_frame;
    UINT m_command;
};

}  // namespace

void CStatusBar::SetPaneDoubleClickCommand(int nIndex, UINT nCommandID)
{
    QLabel* label = Pane(nIndex);
    if (label == nullptr || m_pFrame == nullptr)
        return;
    label->installEventFilter(new PaneDoubleClickFilter(label, m_pFrame, nCommandID));
}

QLabel* CStatusBar::Pane(int nIndex) const
{
    const PaneInfo* pane = PaneAt(nIndex);
    return pane != nullptr ? pane->label : nullptr;
}
