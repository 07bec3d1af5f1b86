/*
 * Shows a document's pedigree as one tall canvas inside a scroll area, beside a legend of the
 * repeated ancestors. Rebuild makes a new chart from the document and refreshes legend, title and
 * canvas size; the canvas then paints through a painter made for each use. Zoom is held as pixels
 * per row of the deepest column, and m_fitted decides whether that number follows the visible area
 * or stays as set. Mouse points go back through SlotAtCanvas to a slot, the index into the
 * pedigree's names, numbers and offsets. Once the document goes, m_doc is null and the chart
 * empty, which the handlers test before they work.
 */
#include "DeepChartWindow.h"

#include "ChartExport.h"
#include "DeepChartPages.h"
#include "DeviceContext.h"
#include "FileException.h"
#include "GuiMessageBox.h"
#include "HandlerGuard.h"
#include "ImageFileDialog.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "TopicMove.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace deep_chart;

namespace {

// The upper limit of SetRowPixels. With 9 generations the deepest column has 512 rows, so the
// canvas grows to at most 49,152 pixels in height.
constexpr double kMaxRowPixels = 96;
// The window opens with names this many pixels apart at the least, where
// fitting the whole chart would make them smaller.
constexpr double kOpeningRowPixels = 16;
constexpr double kZoomStep = 1.25;
// Columns narrower than this scroll across instead.
constexpr int kMinColumnPixels = 160;
// The largest picture saved as PNG or SVG, and as PDF in points.
constexpr int kMaxPicturePixels = 8192;
constexpr int kMaxPicturePoints = 14400;


}  // namespace

// The chart at the window's zoom, as large as the whole chart: the scroll
// area shows a part of it and only that part is painted.
class CDeepChartCanvas : public QWidget {
public:
    explicit CDeepChartCanvas(CDeepChartWindow& window) : m_window(window)
    {
        // Without tracking, Qt sends move events only while a button is held, and the tooltips
        // would not follow the bare pointer.
        setMouseTracking(true);
        // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
        // exposed rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        AfxCallHandler(HandlerKind::paint, [&] {
            // A paint can still arrive after OnDocumentGone, and Painter dereferences the
            // document.
            if (m_window.m_doc == nullptr)
                return;
            CDC dc(this);
            const QRect exposed = event->rect();
            // QRect's right and bottom are the last pixels inside, CRect's lie one past them: an
            // exposed area of 10 pixels from 0 has right() 9 and becomes 0 to 10.
            const CRect visible(exposed.left(), exposed.top(), exposed.right() + 1, exposed.bottom() + 1);
            CBrush white(chart::kWhite);
            dc.FillRect(&visible, &white);
            const CDeepChartPainter painter = m_window.Painter();
            // The mapping spans the whole canvas, not the exposed part, so that pieces painted at
            // different times join without a seam.
            painter.MapOnto(&dc, CRect(0, 0, width(), height()));
            painter.DrawVisible(&dc, visible);
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The tooltip changes only when the pointer enters another box or leaves the boxes; moves
        // within one box do nothing.
        const std::optional<int> slot = m_window.SlotAtCanvas(event->position().toPoint());
        if (slot != m_hovered) {
            m_hovered = slot;
            if (slot)
                QToolTip::showText(event->globalPosition().toPoint(), m_window.HoverText(*slot), this);
            else
                QToolTip::hideText();
        }
    }
    // Forgetting the box lets its tooltip show again when the pointer comes back to the same one.
    void leaveEvent(QEvent*) override { m_hovered.reset(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton && m_window.InMoveMode()) {
            m_window.m_moveMode = false;
            unsetCursor();
        } else if (event->button() == Qt::LeftButton && m_window.InMoveMode()) {
            m_window.ClickAt(event->position().toPoint());
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_window.DoubleClickAt(event->position().toPoint());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
            event->ignore();  // the scroll area scrolls
            return;
        }
        // Qt reports 120 for one notch of a common wheel. Finer devices send less: 60 is half a
        // step, a factor of about 1.118.
        const double steps = event->angleDelta().y() / 120.0;
        // SetRowPixels adds the scroll bar's value to the anchor, so the point must be relative to
        // the viewport, not to the canvas.
        const QPoint inViewport = mapTo(m_window.m_scroll->viewport(), event->position().toPoint());
        m_window.ZoomBy(std::pow(kZoomStep, steps), inViewport);
        event->accept();
    }

private:
    CDeepChartWindow& m_window;
    std::optional<int> m_hovered;
};

CDeepChartWindow::CDeepChartWindow(CPedigreeDoc& doc, std::function<ChartOptions()> options,
                                   std::function<void(unsigned)> chartCommand, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      m_doc(&doc),
      m_options(std::move(options)),
      m_chartCommand(std::move(chartCommand)),
      m_chart(std::make_shared<DeepChart>()),
      m_generations(kDefaultGenerations)
{
    QToolBar* bar = addToolBar(AfxTranslateQ("CDeepChartWindow", "拡大血統表"));
    bar->setMovable(false);
    bar->addWidget(new QLabel(AfxTranslateQ("CDeepChartWindow", "代数 "), bar));
    m_depth = new QComboBox(bar);
    for (int g = kMinGenerations; g <= kMaxGenerations; ++g)
        m_depth->addItem(AfxTranslateQ("CDeepChartWindow", "%1代").arg(g), g);
    m_depth->setCurrentIndex(m_generations - kMinGenerations);
    m_depth->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_depth);
    // activated comes from the user's choice alone, so SetGenerations can set the box's index
    // without being called again.
    QObject::connect(m_depth, &QComboBox::activated, this,
                     [this](int index) { SetGenerations(m_depth->itemData(index).toInt()); });
    bar->addSeparator();

    // Makes one command with its shortcuts. The slot is copied into the connection because it must
    // outlive this constructor, and it runs inside AfxCallHandler like the other commands. Adding
    // the action to the window is what makes its keys work when it has no button on the bar.
    auto action = [&](const QString& text, const QList<QKeySequence>& keys, auto slot, bool onBar) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(a, &QAction::triggered, this, [this, slot] {
            AfxCallHandler(HandlerKind::command, [&] { slot(); });
        });
        addAction(a);
        if (onBar)
            bar->addAction(a);
        return a;
    };
    action(AfxTranslateQ("CDeepChartWindow", "拡大"), {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [this] { ZoomBy(kZoomStep); }, true);
    action(AfxTranslateQ("CDeepChartWindow", "縮小"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomBy(1 / kZoomStep); }, true);
    action(AfxTranslateQ("CDeepChartWindow", "全体を表示"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { FitToWindow(); }, true);
    bar->addSeparator();
    action(AfxTranslateQ("CDeepChartWindow", "印刷..."), {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { OnPrint(); }, true);
    action(AfxTranslateQ("CDeepChartWindow", "画像として保存..."), {}, [this] { OnSaveImage(); }, true);
    action(AfxTranslateQ("CDeepChartWindow", "トピックの移動"), {QKeySequence(Qt::Key_F6)}, [this] { BeginMoveMode(); }, false);
    action(AfxTranslateQ("CDeepChartWindow", "トピックを戻す"), {QKeySequence(Qt::Key_F7)}, [this] { StepBack(); }, false);
    // Escape ends topic-move mode as a right click does, as in the chart;
    // outside it, Escape closes the window.
    action(AfxTranslateQ("CDeepChartWindow", "トピックの移動をやめる"), {QKeySequence(Qt::Key_Escape)},
           [this] {
               if (!m_moveMode) {
                   close();
                   return;
               }
               m_moveMode = false;
               m_canvas->unsetCursor();
           },
           false);
    action(AfxTranslateQ("CDeepChartWindow", "５代目の父母切替え"), {QKeySequence(Qt::Key_F8)},
           [this] {
               // An empty std::function throws when called, so a window made without a chart
               // command ignores the key.
               if (m_chartCommand)
                   m_chartCommand(ID_FIFTH_SIDE);
           },
           false);
    action(AfxTranslateQ("CDeepChartWindow", "閉じる"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); }, false);

    auto* splitter = new QSplitter(this);
    m_splitter = splitter;
    m_scroll = new QScrollArea(splitter);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_scroll->setWidgetResizable(false);
    m_canvas = new CDeepChartCanvas(*this);
    m_scroll->setWidget(m_canvas);
    // Installed after the canvas exists, because the filter's answer to a resize is LayOutCanvas,
    // which resizes the canvas.
    m_scroll->viewport()->installEventFilter(this);
    m_legend = new QTreeWidget(splitter);
    m_legend->setRootIsDecorated(false);
    m_legend->setHeaderLabels({AfxTranslateQ("CDeepChartWindow", "馬名"), AfxTranslateQ("CDeepChartWindow", "番号"), AfxTranslateQ("CDeepChartWindow", "クロス")});
    m_legend->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_legend->setFocusPolicy(Qt::NoFocus);
    m_legend->setMinimumWidth(260);
    splitter->addWidget(m_scroll);
    splitter->addWidget(m_legend);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    RestorePlace(parent);

    // Registered and built last: Rebuild uses the legend, the scroll area and the canvas, and the
    // place restored above gives the size to start from.
    m_doc->AddView(this);
    Rebuild();
}

// Starts from a centred default and replaces it only when the profile holds a usable place.
// Maximizing is applied on top of that geometry, so the window has a normal size to return to.
void CDeepChartWindow::RestorePlace(QWidget* parent)
{
    QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the window manager's frame and title.
    const QRect room = available.adjusted(8, 32, -8, -8);
    QRect place(0, 0, std::min(1100, room.width()), std::min(760, room.height()));
    place.moveCenter(room.center());
    bool maximized = false;
    if (m_doc != nullptr) {
        IProfile& profile = m_doc->Profile();
        const std::string stored = profile.GetString(kWindowInfoSection, kDeepChartPlaceKey, "");
        int left = 0, top = 0, width = 0, height = 0;
        // All four numbers must be read and the size must be positive; an empty or broken entry
        // leaves the default place.
        if (std::sscanf(stored.c_str(), "%d,%d,%d,%d", &left, &top, &width, &height) == 4 && width > 0 && height > 0) {
            // A place from another screen is pulled inside this one.
            QRect kept(left, top, std::min(width, room.width()), std::min(height, room.height()));
            // The size was cut to the room first, so the lower bound cannot pass the upper one.
            // With a room from 8 to 1271 and a width of 1100, left may be at most 1271 - 1100 + 1
            // = 172, which puts the last pixel on 1271.
            kept.moveLeft(std::clamp(kept.left(), room.left(), room.right() - kept.width() + 1));
            kept.moveTop(std::clamp(kept.top(), room.top(), room.bottom() - kept.height() + 1));
            place = kept;
        }
        maximized = profile.GetInt(kWindowInfoSection, kDeepChartMaximizedKey, 0) != 0;
    }
    setGeometry(place);
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CDeepChartWindow::StorePlace()
{
    if (m_doc == nullptr)
        return;
    // A maximized or full-screen window stores the geometry it would return to, not the screen's
    // size.
    const QRect place = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    char text[64];
    // Four numbers of at most 11 characters, three commas and the final zero take 48 bytes, so the
    // buffer holds every value.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", place.left(), place.top(), place.width(), place.height());
    m_doc->Profile().WriteStrings(kWindowInfoSection, {{std::string(kDeepChartPlaceKey), text},
                                                       {std::string(kDeepChartMaximizedKey), isMaximized() ? "1" : "0"}});
}

void CDeepChartWindow::closeEvent(QCloseEvent* event)
{
    StorePlace();
    QMainWindow::closeEvent(event);
}

void CDeepChartWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also come when a hidden window is shown again; the user's zoom and pane widths
    // must survive those.
    if (m_opened)
        return;
    m_opened = true;
    // The legend at the width its columns need, the chart the rest.
    const int legend = m_legend->minimumWidth();
    m_splitter->setSizes({std::max(1, m_splitter->width() - legend - m_splitter->handleWidth()), legend});
    // Names large enough to read, the topic's line in the middle.
    if (FitRowPixels() < kOpeningRowPixels) {
        SetRowPixels(kOpeningRowPixels);
        QScrollBar* bar = m_scroll->verticalScrollBar();
        bar->setValue((m_canvas->height() - m_scroll->viewport()->height()) / 2);
    }
}

CDeepChartWindow::~CDeepChartWindow()
{
    // The document must not keep a pointer to a destroyed view; after OnDocumentGone there is none
    // left to tell.
    if (m_doc != nullptr)
        m_doc->RemoveView(this);
}

bool CDeepChartWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class's result is returned, so the viewport still
    // handles its own resize.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_doc != nullptr)
        LayOutCanvas();
    return QMainWindow::eventFilter(watched, event);
}

// Topic-move mode ends before the rebuild, so a click begun on the old chart cannot pick a box of
// the new one.
void CDeepChartWindow::OnUpdate()
{
    m_moveMode = false;
    m_canvas->unsetCursor();
    Rebuild();
}

void CDeepChartWindow::OnDocumentGone()
{
    // Cleared before close(), whose closeEvent would otherwise reach for the document's profile
    // through StorePlace.
    m_doc = nullptr;
    m_chart = std::make_shared<DeepChart>();
    close();
}

QWidget* CDeepChartWindow::Canvas() const
{
    return m_canvas;
}

CDeepChartPainter CDeepChartWindow::Painter() const
{
    // A painter needs a document; after the document went nothing is drawn.
    static const ChartOptions none;
    // The options are asked for anew with every painter, so a changed face takes effect at the
    // next paint without a rebuild.
    return CDeepChartPainter(*m_doc, m_chart, m_options ? m_options() : none);
}

void CDeepChartWindow::Rebuild()
{
    if (m_doc == nullptr)
        return;
    // A new object replaces the old chart instead of altering it, so whoever holds the pointer
    // from Chart() keeps a consistent one. The legend, title and canvas below all read the new
    // chart and must follow this line.
    m_chart = std::make_shared<const DeepChart>(BuildDeepChart(*m_doc, m_generations));
    FillLegend();
    UpdateTitle();
    LayOutCanvas();
    m_canvas->update();
}

void CDeepChartWindow::SetGenerations(int generations)
{
    const int clamped = std::clamp(generations, kMinGenerations, kMaxGenerations);
    // Set even when the depth stays the same, so that the box shows the clamped value after a
    // request outside the range.
    m_depth->setCurrentIndex(clamped - kMinGenerations);
    if (clamped == m_generations)
        return;
    // Another depth is another chart: it is fitted to the window afresh.
    m_generations = clamped;
    // Must precede Rebuild: its LayOutCanvas then computes the row height again for the new number
    // of rows, which doubles with each generation.
    m_fitted = true;
    Rebuild();
}

void CDeepChartWindow::FillLegend()
{
    m_legend->clear();
    for (std::size_t i = 0; i < m_chart->repeats.ancestors.size(); ++i) {
        const RepeatedAncestor& ancestor = m_chart->repeats.ancestors[i];
        auto* item = new QTreeWidgetItem(m_legend);
        item->setText(0, SjisToQString(ancestor.name));
        item->setText(1, SjisToQString(CPedigreeDoc::NumberText(static_cast<std::int16_t>(ancestor.number))).trimmed());
        item->setText(2, QString::fromStdString(ancestor.pattern));
        // The colour follows from the ancestor's position in the list, the same index that
        // indexOfSlot gives for a box.
        const COLORREF colour = RepeatColour(static_cast<int>(i));
        QPixmap swatch(14, 14);
        swatch.fill(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        {
            // The inner block ends the painter before the pixmap is copied into the icon. A
            // one-pixel outline of 13 by 13 touches 14 pixels each way, the swatch's edge.
            QPainter frame(&swatch);
            frame.setPen(Qt::black);
            frame.drawRect(0, 0, 13, 13);
        }
        item->setIcon(0, QIcon(swatch));
    }
    FitLegendWidth();
}

// Sums, column by column, the widest of header and cell texts, then adds room for the frame, the
// scroll bar and the swatch.
void CDeepChartWindow::FitLegendWidth()
{
    // Wide enough for every column, the pattern's included, up to half the window.
    const QFontMetrics metrics(m_legend->font());
    const int padding = 2 * m_legend->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_legend) + 12;
    int width = m_legend->frameWidth() * 2 + m_legend->verticalScrollBar()->sizeHint().width() + 4;
    for (int column = 0; column < m_legend->columnCount(); ++column) {
        int widest = metrics.horizontalAdvance(m_legend->headerItem()->text(column));
        for (int row = 0; row < m_legend->topLevelItemCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(m_legend->topLevelItem(row)->text(column)));
        if (column == 0)
            widest += m_legend->iconSize().isValid() ? m_legend->iconSize().width() + 6 : 20;
        width += widest + padding;
    }
    // The inner max keeps the upper bound from falling below 260: a window 400 wide would
    // otherwise give clamp a limit of 200, which is undefined.
    width = std::clamp(width, 260, std::max(260, this->width() / 2));
    m_legend->setMinimumWidth(width);
    // Once laid out, a legend grown past its pane takes its width from the chart.
    if (m_splitter != nullptr && m_splitter->sizes().size() == 2) {
        const QList<int> sizes = m_splitter->sizes();
        // Only a laid-out legend that is too narrow is changed; one the user has drawn wider
        // stays. Panes of 900 and 260 with a needed width of 300 become 860 and 300.
        if (sizes[0] > 0 && sizes[1] > 0 && sizes[1] < width)
            m_splitter->setSizes({std::max(1, sizes[0] + sizes[1] - width), width});
    }
}

void CDeepChartWindow::UpdateTitle()
{
    QString title = AfxTranslateQ("CDeepChartWindow", "拡大血統表");
    if (!m_chart->pedigree.empty())
        title += QStringLiteral(" - ") + SjisToQString(m_chart->pedigree.names[0]) +
                 AfxTranslateQ("CDeepChartWindow", "（%1代）").arg(m_generations);
    setWindowTitle(title);
}

double CDeepChartWindow::FitRowPixels() const
{
    const int height = std::max(1, m_scroll->viewport()->height());
    return static_cast<double>(height) / (1 << m_generations);
}

// Zoomed, the width never falls below 160 pixels a generation: 7 generations need 1,120, so a
// visible area of 900 scrolls across. The height is the row height times the rows, 16 x 128 =
// 2,048.
QSize CDeepChartWindow::ChartPixels() const
{
    // Fitted, the chart takes the visible area across as well as down.
    const int visible = m_scroll->viewport()->width();
    const int width = m_fitted ? std::max(1, visible) : std::max(visible, kMinColumnPixels * m_generations);
    const int height = std::max(1, static_cast<int>(std::lround(m_rowPixels * (1 << m_generations))));
    return QSize(width, height);
}

void CDeepChartWindow::LayOutCanvas()
{
    // Updates the row height before ChartPixels reads it. A zoomed chart keeps its row height
    // here, and only its width may follow the window.
    if (m_fitted || m_rowPixels <= 0)
        m_rowPixels = FitRowPixels();
    m_canvas->resize(ChartPixels());
}

// Zooms so that the chart's line under the anchor stays where it is; without an anchor, the middle
// of the visible area stays. Only the vertical position is kept this way.
void CDeepChartWindow::SetRowPixels(double pixels, std::optional<QPoint> anchor)
{
    // Zooming out stops at one pixel a row, or at the fitted height where that is smaller, so the
    // whole chart can be reached at any depth.
    const double lowest = std::min(FitRowPixels(), 1.0);
    const double rows = std::clamp(pixels, lowest, kMaxRowPixels);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const QPoint at = anchor.value_or(QPoint(0, m_scroll->viewport()->height() / 2));
    const double oldHeight = std::max(1, m_canvas->height());
    // Taken before the resize. With a canvas 1,000 high, the bar at 200 and the anchor at 300, the
    // fraction is 0.5; at a new height of 2,000 the bar goes to 1,000 - 300 = 700.
    const double fraction = (bar->value() + at.y()) / oldHeight;
    m_rowPixels = rows;
    m_fitted = false;
    m_canvas->resize(ChartPixels());
    // Follows the resize, because the bar cuts the value to its range, and that range depends on
    // the canvas's height.
    bar->setValue(static_cast<int>(std::lround(fraction * m_canvas->height() - at.y())));
    m_canvas->update();
}

void CDeepChartWindow::ZoomBy(double factor, std::optional<QPoint> anchor)
{
    SetRowPixels(m_rowPixels * factor, anchor);
}

void CDeepChartWindow::FitToWindow()
{
    m_fitted = true;
    LayOutCanvas();
    m_canvas->update();
}

std::optional<int> CDeepChartWindow::SlotAtCanvas(QPoint point) const
{
    if (m_doc == nullptr || m_chart->pedigree.empty() || m_canvas->width() <= 0 || m_canvas->height() <= 0)
        return std::nullopt;
    // Scales canvas pixels to the painter's units, in 64 bits so that the product cannot overflow.
    // The chart's y runs negative downwards: a point halfway down the canvas becomes minus half of
    // Height.
    const long long x = static_cast<long long>(point.x()) * Width(m_generations) / m_canvas->width();
    const long long y = -static_cast<long long>(point.y()) * Height(m_generations) / m_canvas->height();
    return Painter().SlotAt(CPoint(static_cast<int>(x), static_cast<int>(y)));
}

QString CDeepChartWindow::HoverText(int slot) const
{
    const CPedigree& pedigree = m_chart->pedigree;
    if (slot < 0 || static_cast<std::size_t>(slot) >= pedigree.names.size())
        return {};
    const auto at = static_cast<std::size_t>(slot);
    QString text = SjisToQString(pedigree.names[at]);
    const QString number = SjisToQString(CPedigreeDoc::NumberText(static_cast<std::int16_t>(pedigree.numbers[at]))).trimmed();
    if (!number.isEmpty())
        text += AfxTranslateQ("CDeepChartWindow", "\n番号 ") + number;
    // A negative index marks a box whose horse is not among the repeated ancestors; its text names
    // the generation instead of a pattern.
    const int index = m_chart->repeats.indexOfSlot[at];
    if (index >= 0)
        text += AfxTranslateQ("CDeepChartWindow", "\nクロス ") +
                QString::fromStdString(m_chart->repeats.ancestors[static_cast<std::size_t>(index)].pattern);
    else
        text += AfxTranslateQ("CDeepChartWindow", "\n%1代").arg(GenerationOfSlot(slot));
    return text;
}

void CDeepChartWindow::BeginMoveMode()
{
    if (m_chart->pedigree.empty())
        return;
    m_moveMode = true;
    m_canvas->setCursor(Qt::PointingHandCursor);
}

void CDeepChartWindow::ClickAt(QPoint point)
{
    if (!m_moveMode)
        return;
    // The mode ends before anything is asked, so one click uses it up whether it misses the boxes,
    // is refused or is confirmed.
    m_moveMode = false;
    m_canvas->unsetCursor();
    const std::optional<int> slot = SlotAtCanvas(point);
    if (!slot)
        return;
    const std::string name = m_chart->pedigree.names[static_cast<std::size_t>(*slot)];
    if (CGuiMessageBox().MessageBox(TopicMoveQuestion(name), AfxTranslateSjis("CPedigreeView", kTopicMoveCaption),
                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    MakeTopic(*slot);
    AfxMessageBeep(0);
}

// Goes straight to the box's horse without the question that ClickAt asks, and ends topic-move
// mode even where no box is hit.
void CDeepChartWindow::DoubleClickAt(QPoint point)
{
    m_moveMode = false;
    m_canvas->unsetCursor();
    if (const std::optional<int> slot = SlotAtCanvas(point))
        MakeTopic(*slot);
}

void CDeepChartWindow::MakeTopic(int slot)
{
    // Slot 0 is the topic itself, so moving to it would change nothing.
    if (m_doc == nullptr || slot < 1)
        return;
    const std::uint32_t offset = m_chart->pedigree.offsets.at(static_cast<std::size_t>(slot));
    AfxCallHandler(HandlerKind::command,
                   [&] { m_doc->MoveTopicToHorse(HorseRef::AtOffset(CPedigree::SlotCategory(slot), offset)); });
}

void CDeepChartWindow::StepBack()
{
    // The history must hold more than one entry, or there is no earlier topic to return to.
    if (m_doc != nullptr && m_doc->HistorySize() > 1)
        m_doc->StepBack();
}

int CDeepChartWindow::PageCount(QPrinter& printer) const
{
    // Uses the same area and resolution as PrintPages, so the two agree on the number of pages.
    return DeepChartPageCount(Painter(), CRect(0, 0, printer.width(), printer.height()), printer.logicalDpiY());
}

void CDeepChartWindow::PrintPages(QPrinter& printer) const
{
    if (m_chart->pedigree.empty())
        return;
    CDC dc(&printer);
    // The device context did not begin painting, so no page can be drawn; the error names the
    // output file, or the printer when there is none.
    if (!dc.IsPainting()) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw CFileException(CFileException::generic, target.toStdString(), "the printer refused the page");
    }
    const CDeepChartPainter painter = Painter();
    const CRect area(0, 0, printer.width(), printer.height());
    // Made once before the loop, so a print that runs past midnight carries one date on all pages.
    const std::string title = ChartPageTitle(painter, QDate::currentDate());
    const int pages = DeepChartPageCount(painter, area, printer.logicalDpiY());
    for (int page = 0; page < pages; ++page) {
        // The printer begins with a page open, so three pages need two calls; one before the first
        // would leave a blank sheet.
        if (page > 0)
            printer.newPage();
        DrawDeepChartPage(&dc, area, painter, title, page);
    }
}

void CDeepChartWindow::OnPrint()
{
    if (m_chart->pedigree.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so landscape is a default that the user can still change there.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(SjisToQString(m_chart->pedigree.names[0]));
    printer.setCreator(QStringLiteral("ZENKORA"));
    QPrintDialog dialog(&printer, this);
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted)
        return;
    PrintPages(printer);
}

void CDeepChartWindow::OnSaveImage()
{
    if (m_chart->pedigree.empty())
        return;
    const std::string name = m_chart->pedigree.names[0];
    const std::optional<ChosenImageFile> file = ChooseImageFile(this, name);
    if (!file)
        return;
    // The whole chart at the window's zoom, or larger where names could not
    // be read at it; made smaller where it would pass the largest picture.
    const QSize pixels = ChartPixels().expandedTo(QSize(ReadableWidth(m_generations), ReadableHeight(m_generations)));
    QSize size;
    if (file->format == ChartFormat::pdf) {
        const int width = DefaultChartSize(ChartFormat::pdf).width();
        // The PDF's width is fixed and its height follows the chart's proportions: a chart twice
        // as tall as wide gets twice the width, within the default height and the largest page.
        size = QSize(width, std::clamp(static_cast<int>(std::lround(static_cast<double>(width) * pixels.height() / pixels.width())),
                                       DefaultChartSize(ChartFormat::pdf).height(), kMaxPicturePoints));
    } else {
        // The box is never larger than the chart itself, so a picture is only ever reduced: 2,000
        // x 10,000 is fitted into 2,000 x 8,192 and becomes 1,638 x 8,192.
        size = pixels.scaled(QSize(kMaxPicturePixels, kMaxPicturePixels).boundedTo(pixels.expandedTo(QSize(1, 1))),
                             Qt::KeepAspectRatio);
    }
    SaveChart(Painter(), file->format, file->path.toStdString(), size, SjisToQString(name));
}
