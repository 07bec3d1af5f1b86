#include "Dialog.h"

#include "Controls.h"
#include "DataExchange.h"
#include "HandlerGuard.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "ReportList.h"
#include "SjisText.h"
#include "TreeControl.h"
#include "WinApp.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

// The Qt side of a dialog: Escape, the close box and accept() become the
// commands IDCANCEL and IDOK of the dialog's message map.
class CDialogWidget : public QDialog {
public:
    explicit CDialogWidget(QWidget* owner) : QDialog(owner) {}

    // Neither override calls QDialog's own version, which would close the window at once. The
    // handler decides, and EndDialog closes through done().
    void accept() override { Route(IDOK); }
    void reject() override { Route(IDCANCEL); }

protected:
    // The close box is Cancel; the dialog closes only when a handler ends it.
    void closeEvent(QCloseEvent* event) override
    {
        // The handler runs to its end inside this call, so HasEnded below already tells whether it
        // closed the dialog.
        Route(IDCANCEL);
        auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandle(this));
        if (dlg != nullptr && !dlg->HasEnded())
            event->ignore();
    }

private:
    void Route(int id)
    {
        // The window object is looked up anew each time. When no CDialog belongs to this widget,
        // the command is dropped.
        if (auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandle(this)))
            dlg->OnControlNotify(static_cast<UINT>(id), BN_CLICKED);
    }
};

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// Passes the length along, since a string_view need not end in a null character.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of a template in the interface's language.
QString TemplateText(const char* context, std::string_view utf8)
{
    return AfxTranslateQ(context, utf8);
}

QtCaption TemplateCaption(const char* context, std::string_view utf8)
{
    return CaptionToQt(AfxTranslate(context, utf8));
}

// Computes a * b / c, rounded to the nearest integer with halves going away from zero: 5 * 7 / 4 =
// 8.75 gives 9. The product is formed as a double, so it does not overflow an int. c must not be
// 0; the callers here pass 4 and 8.
int MulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

bool IsSystemFace(std::string_view name)
{
    return FromUtf8(name).compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The template is kept by reference, not copied, so it has to outlive the dialog. No window exists
// until DoModal.
CDialog::CDialog(const DialogTemplate& dialogTemplate, CWnd* pParent)
    : m_template(dialogTemplate), m_pParentWnd(pParent)
{
    m_nID = dialogTemplate.id;
}

CDialog::~CDialog() = default;

// An empty face name is treated like "System". For that face the families are tried in order,
// ending with whatever monospace font the system has.
QFont CDialog::TemplateFont(std::string_view fontName, int points)
{
    QFont font;
    if (IsSystemFace(fontName) || fontName.empty()) {
        // "System": a Japanese Gothic of 8 x 16 pixels per half-width character,
        // the cell the templates' dialog units were laid out in.
        font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
                          QStringLiteral("monospace")});
        // A size in pixels does not change with the screen's resolution, so the point size is
        // ignored here.
        font.setPixelSize(16);
    } else {
        font.setFamily(FromUtf8(fontName));
        // A point size of zero or less falls back to 10.
        font.setPointSize(points > 0 ? points : 10);
    }
    return font;
}

QSize CDialog::BaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average letter width, and adding 1 before
    // halving rounds to the nearest pixel. With letters 8 pixels wide: 416 / 26 = 16, (16 + 1) / 2
    // = 8.
    return QSize((alphabet / 26 + 1) / 2, metrics.height());
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With base units of 8 x 16, (10, 10, 60, 24) becomes (20, 20, 120, 48). Each edge is rounded by
// itself, so controls that share an edge in the template still share it in pixels. Valid only once
// CreateFromTemplate has set m_baseUnits.
CRect CDialog::MapDialogRect(const CRect& du) const
{
    int cx = m_baseUnits.width();
    int cy = m_baseUnits.height();
    return CRect(MulDiv(du.left, cx, 4), MulDiv(du.top, cy, 8), MulDiv(du.right, cx, 4),
                 MulDiv(du.bottom, cy, 8));
}

void CDialog::CreateFromTemplate()
{
    QWidget* owner = nullptr;
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr)
        owner = m_pParentWnd->GetSafeHwnd()->window();
    else if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        owner = main->GetSafeHwnd()->window();

    auto* widget = new CDialogWidget(owner);
    Attach(widget, true);
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    widget->setWindowTitle(TemplateCaption(m_template.textContext, m_template.caption).text);
    QFont font = TemplateFont(m_template.fontName, m_template.fontPoints);
    widget->setFont(font);
    m_baseUnits = BaseUnits(font);

    CRect client = MapDialogRect(CRect(m_template.x, m_template.y, m_template.x + m_template.cx,
                                       m_template.y + m_template.cy));
    widget->setFixedSize(client.Width(), client.Height());
    // The template's position counts from the owner's client area, which
    // begins below the owner's menu bar.
    QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    if (owner != nullptr) {
        auto* menuBar = owner->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (menuBar != nullptr && menuBar->isVisible())
            origin.ry() += menuBar->height();
    }
    widget->move(origin + QPoint(client.left, client.top));

    for (const DialogControl& control : m_template.controls)
        CreateControl(control, widget);
    WidenToTheirTexts(*widget);

    // Group boxes lie under the controls they frame; tab order is template
    // order. The dialog opens with the focus on its first tab stop, as the
    // window system gave it (a radio group without one is passed over).
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    QWidget* firstTabStop = nullptr;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* w = m_controls[i]->GetSafeHwnd();
        if (qobject_cast<QGroupBox*>(w) != nullptr) {
            w->lower();
            continue;
        }
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, w);
        else
            first = w;
        previous = w;
        if (firstTabStop == nullptr && (m_template.controls[i].style & WS_TABSTOP) != 0)
            firstTabStop = w;
    }
    if (QWidget* focus = firstTabStop != nullptr ? firstTabStop : first)
        focus->setFocus(Qt::TabFocusReason);
    AfxApplyDialogColors(*widget);
}

namespace {

// Without WS_TABSTOP the control can still be focused with the mouse, but Tab passes over it.
Qt::FocusPolicy TabFocus(const DialogControl& c)
{
    return (c.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

// Names the dynamic property on a QButtonGroup that records whether one of its buttons had
// WS_TABSTOP. ApplyRadioTabStop reads it; a group that never got it reads as false.
constexpr const char* kGroupTabStop = "zenkoraTabStop";

// A group box with a classic frame: a frame whose top line runs
// through the middle of the caption, the caption on the dialog's colour
// and set in by one average character.
class CGroupBoxWidget : public QGroupBox {
public:
    CGroupBoxWidget(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int line = metrics.height() / 2;
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence
        // the - 1. In a box 50 high with text 16 high, the top line is at 8 and the height is 41,
        // so the bottom line falls on 49, the last row.
        painter.drawRect(QRect(0, line, width() - 1, height() - 1 - line));
        if (title().isEmpty())
            return;
        const int inset = metrics.averageCharWidth();
        const QRect caption(inset, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
        // Wipes the piece of the top line behind the caption, so it has to come after drawRect and
        // before the text. The two extra pixels of width leave one free on each side of the text.
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.drawText(caption.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, title());
    }
};

// Tab reaches a radio group only where the template gives one of its buttons
// WS_TABSTOP, and then on its checked button (the first while none is);
// the arrow keys move within the group whatever the focus policy.
void ApplyRadioTabStop(QButtonGroup* group)
{
    // The buttons come in the order they were added, which is template order, so first() is the
    // group's first button.
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = group->checkedButton() != nullptr ? group->checkedButton()
                            : buttons.isEmpty()                ? nullptr
                                                               : buttons.first();
    const bool tabStop = group->property(kGroupTabStop).toBool();
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(tabStop && button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

// Qt emits clicked for the user's clicks and for click(), but not for setChecked, so loading a
// value into a button sends no command.
void CDialog::NotifyClicks(QAbstractButton* button, UINT id)
{
    QObject::connect(button, &QAbstractButton::clicked, [this, id] { OnControlNotify(id, BN_CLICKED); });
}

CDialog::MadeControl CDialog::CreatePushButton(const DialogControl& c, QWidget* parent)
{
    auto* button = new QPushButton(TemplateCaption(m_template.textContext, c.text).text, parent);
    button->setAutoDefault(true);
    button->setDefault(c.kind == ControlKind::defPushButton);
    button->setFocusPolicy(TabFocus(c));
    NotifyClicks(button, static_cast<UINT>(c.id));
    return {std::make_unique<CButton>(), button};
}

CDialog::MadeControl CDialog::CreateRadioButton(const DialogControl& c, QWidget* parent)
{
    auto* button = new QRadioButton(TemplateCaption(m_template.textContext, c.text).text, parent);
    // One exclusive group per run of radio buttons between WS_GROUP controls.
    QButtonGroup* group = nullptr;
    if ((c.style & WS_GROUP) == 0 && !m_controls.empty()) {
        if (auto* prev = qobject_cast<QRadioButton*>(m_controls.back()->GetSafeHwnd()))
            group = prev->group();
    }
    if (group == nullptr) {
        group = new QButtonGroup(parent);
        QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { ApplyRadioTabStop(group); });
    }
    group->addButton(button);
    if ((c.style & WS_TABSTOP) != 0)
        group->setProperty(kGroupTabStop, true);
    ApplyRadioTabStop(group);
    NotifyClicks(button, static_cast<UINT>(c.id));
    return {std::make_unique<CButton>(), button};
}

CDialog::MadeControl CDialog::CreateCheckBox(const DialogControl& c, QWidget* parent)
{
    auto* box = new QCheckBox(TemplateCaption(m_template.textContext, c.text).text, parent);
    box->setFocusPolicy(TabFocus(c));
    NotifyClicks(box, static_cast<UINT>(c.id));
    return {std::make_unique<CButton>(), box};
}

// Makes the line edit and its window object but connects no signal: typing sends no command, and
// the text is fetched when the dialog saves.
CDialog::MadeControl CDialog::CreateEdit(const DialogControl& c, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setFrame((c.style & WS_BORDER) != 0);
    line->setFocusPolicy(TabFocus(c));
    auto edit = std::make_unique<CEdit>();
    edit->SetUpperCase((c.style & ES_UPPERCASE) != 0);
    return {std::move(edit), line};
}

CDialog::MadeControl CDialog::CreateListBox(const DialogControl& c, QWidget* parent)
{
    QListView* list = CListBox::MakeView(parent, (c.style & LBS_MULTICOLUMN) != 0);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape((c.style & WS_BORDER) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    // Items run down and wrap into the next column, so this list scrolls sideways. Adjust lays the
    // columns out again when the size changes.
    if ((c.style & LBS_MULTICOLUMN) != 0) {
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // One line of one font per item, each row as wide as the box: every
        // item is as high as the first, so the view need not lay out the
        // text of thousands of candidates to place them.
        list->setUniformItemSizes(true);
    }
    list->setFocusPolicy(TabFocus(c));
    auto box = std::make_unique<CListBox>();
    if ((c.style & LBS_NOTIFY) != 0) {
        const UINT id = static_cast<UINT>(c.id);
        // The unique_ptr is moved out at the end, but the object stays where it is, so the raw
        // pointer held by the connections remains good until m_controls is cleared.
        CListBox* notifier = box.get();
        box->m_notify = [this, id](UINT code) { OnControlNotify(id, code); };
        // This connects to the selection model the view has now. Giving the view another model
        // later would bring a new selection model without this connection.
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                         [notifier] { notifier->Notify(LBN_SELCHANGE); });
        QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                         [notifier] { notifier->Notify(LBN_DBLCLK); });
    }
    return {std::move(box), list};
}

CDialog::MadeControl CDialog::CreateStaticText(const DialogControl& c, QWidget* parent)
{
    auto* label = new QLabel(TemplateText(m_template.textContext, c.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A static text of two lines or more wraps its words; a one-line one keeps its line.
    label->setWordWrap(c.cy >= 16);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // static texts take no clicks
    return {std::make_unique<CStatic>(), label};
}

CDialog::MadeControl CDialog::CreateGroupBox(const DialogControl& c, QWidget* parent)
{
    auto* group = new CGroupBoxWidget(TemplateText(m_template.textContext, c.text), parent);
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->setFocusPolicy(Qt::NoFocus);
    return {std::make_unique<CButton>(), group};
}

CDialog::MadeControl CDialog::CreateIcon(const DialogControl& c, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Without an application object the label stays empty.
    if (CWinApp* app = AfxGetApp())
        label->setPixmap(app->Resources().Icon(c.resource));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return {std::make_unique<CStatic>(), label};
}

namespace {

// The template's widths, each at least as wide as its header's text (an
// English header is longer than the Japanese one the width was chosen for).
std::vector<int> ColumnWidths(const DialogControl& c, const CDialog& dlg, const QWidget& parent)
{
    const QFontMetrics metrics(parent.font());
    std::vector<int> widths;
    for (const ReportColumn& column : c.columns)
        widths.push_back(std::max(dlg.MapDialogRect(CRect(0, 0, column.cx, 0)).Width(),
                                  metrics.horizontalAdvance(TemplateText(kDialogTextContext, column.caption)) + metrics.averageCharWidth()));
    return widths;
}

std::vector<ItemColumn> ColumnHeads(const DialogControl& c)
{
    std::vector<ItemColumn> heads;
    for (const ReportColumn& column : c.columns)
        // Columns keep the shared context: the saved lists write the same headers.
        heads.push_back({TemplateText(kDialogTextContext, column.caption), column.alignRight});
    return heads;
}

}  // namespace

CDialog::MadeControl CDialog::CreateReportList(const DialogControl& c, QWidget* parent)
{
    auto list = std::make_unique<CReportList>();
    const UINT id = static_cast<UINT>(c.id);
    QTreeView* view = list->MakeView(parent, ColumnHeads(c), ColumnWidths(c, *this, *parent),
                                     [this, id](UINT code) { OnControlNotify(id, code); });
    view->setFrameShape((c.style & WS_BORDER) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    view->setFocusPolicy(TabFocus(c));
    return {std::move(list), view};
}

CDialog::MadeControl CDialog::CreateTree(const DialogControl& c, QWidget* parent)
{
    auto tree = std::make_unique<CTreeControl>();
    const UINT id = static_cast<UINT>(c.id);
    QTreeView* view = tree->MakeView(parent, ColumnHeads(c), ColumnWidths(c, *this, *parent),
                                     [this, id](UINT code) { OnControlNotify(id, code); });
    view->setFrameShape((c.style & WS_BORDER) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    view->setFocusPolicy(TabFocus(c));
    return {std::move(tree), view};
}

CDialog::MadeControl CDialog::CreateControlOfKind(const DialogControl& c, QWidget* parent)
{
    switch (c.kind) {
    case ControlKind::pushButton:
    case ControlKind::defPushButton: return CreatePushButton(c, parent);
    case ControlKind::autoRadioButton: return CreateRadioButton(c, parent);
    case ControlKind::autoCheckBox: return CreateCheckBox(c, parent);
    case ControlKind::edit: return CreateEdit(c, parent);
    case ControlKind::listBox: return CreateListBox(c, parent);
    case ControlKind::staticText: return CreateStaticText(c, parent);
    case ControlKind::groupBox: return CreateGroupBox(c, parent);
    case ControlKind::icon: return CreateIcon(c, parent);
    case ControlKind::reportList: return CreateReportList(c, parent);
    case ControlKind::tree: return CreateTree(c, parent);
    }
    // Reached only with a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new kind lacks a case.
    return CreateStaticText(c, parent);
}

namespace {

// The width a control's text needs, 0 for a control whose text may wrap or
// that shows no caption of its own.
int NeededWidth(const QWidget& w)
{
    if (qobject_cast<const QCheckBox*>(&w) != nullptr || qobject_cast<const QRadioButton*>(&w) != nullptr)
        return w.sizeHint().width();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        QString text = button->text();
        text.remove(u'&');
        return w.fontMetrics().horizontalAdvance(text) + 2 * w.fontMetrics().averageCharWidth();
    }
    return 0;
}

}  // namespace

void CDialog::WidenToTheirTexts(QWidget& dialog)
{
    // The templates were drawn for their Japanese texts; a longer text (most
    // English ones) widens its control to the right as far as the dialog and
    // the controls beside it leave room, and keeps a control inside the group
    // box that frames it. A text that fits changes nothing.
    std::vector<QWidget*> widgets;
    for (const auto& control : m_controls)
        widgets.push_back(control->GetSafeHwnd());
    for (QWidget* w : widgets) {
        const int needed = NeededWidth(*w);
        const QRect box = w->geometry();
        if (needed <= box.width())
            continue;
        int limit = dialog.width() - 2;
        for (const QWidget* other : widgets) {
            if (other == w)
                continue;
            const QRect o = other->geometry();
            if (qobject_cast<const QGroupBox*>(other) != nullptr) {
                if (o.contains(box))
                    limit = std::min(limit, o.right() - 3);
                continue;
            }
            if (o.left() > box.left() && o.top() <= box.bottom() && o.bottom() >= box.top())
                limit = std::min(limit, o.left() - 2);
        }
        const int width = std::min(needed, limit - box.left() + 1);
        if (width > box.width())
            w->resize(width, box.height());
    }
}

// Makes, places and registers one control. The window object is attached first, then gets its ID
// and the settings that depend on the kind.
void CDialog::CreateControl(const DialogControl& c, QWidget* parent)
{
    auto [wnd, w] = CreateControlOfKind(c, parent);
    CRect r = MapDialogRect(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy));
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
    if ((c.style & WS_DISABLED) != 0)
        w->setEnabled(false);
    wnd->Attach(w, false);
    // IDC_STATIC (-1) becomes the largest UINT. Several controls may carry it, and GetDlgItem then
    // finds only the first.
    wnd->SetDlgCtrlID(static_cast<UINT>(c.id));
    if (auto* edit = dynamic_cast<CEdit*>(wnd.get()))
        edit->LimitText(0);  // what Shift-JIS cannot hold is refused from the start
    if (auto* text = dynamic_cast<CStatic*>(wnd.get()); text != nullptr && c.kind == ControlKind::staticText)
        text->SetBoxWidth(r.Width());
    // Added only now, because CreateRadioButton takes the last entry of m_controls to be the
    // control before its own.
    m_controls.push_back(std::move(wnd));
}

int CDialog::DoModal()
{
    // A second call while the dialog is running changes nothing and returns -1.
    if (m_bRunning)
        return -1;
    m_bRunning = true;
    m_bEnded = false;
    m_nModalResult = -1;
    CreateFromTemplate();
    AfxCallHandler(HandlerKind::other, [this] { OnInitDialog(); });
    // OnInitDialog may already have called EndDialog; then the dialog is never shown and that
    // result is returned.
    if (!m_bEnded) {
        if (std::optional<int> answer = AfxDriveModalDialog(*this)) {
            // A result set through EndDialog while the hook drove the dialog wins over the hook's
            // answer.
            if (!m_bEnded) {
                m_nModalResult = *answer;
                m_bEnded = true;
            }
        } else if (auto* widget = qobject_cast<QDialog*>(m_pWidget.data())) {
            // The owner could be destroyed while the dialog runs; the QPointer then turns null and
            // the activation is skipped.
            QPointer<QWidget> owner = widget->parentWidget();
            {
                // The inner block ends the suspension as soon as exec returns, before the owner is
                // activated.
                CModalCaptureSuspension capture;
                widget->exec();
            }
            if (!m_bEnded)
                m_nModalResult = IDCANCEL;
            // The owner takes the keyboard back when a modal dialog closes,
            // also where no window manager hands it on.
            if (owner)
                owner->activateWindow();
        }
    }
    int result = m_nModalResult;
    // The widgets go first and the control objects after them, because connections made in
    // CreateListBox hold raw pointers to those objects.
    DestroyWindow();
    m_controls.clear();
    m_bRunning = false;
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// A failed validation is not rolled back: members saved before the failing one keep their new
// values while the dialog stays open.
void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Records the result and asks the window to close, but does not destroy it. A handler can still
// read the controls afterwards; DoModal destroys them once the loop has returned. Before the
// window is shown, only the result and the flag are set.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (auto* widget = qobject_cast<QDialog*>(m_pWidget.data()); widget != nullptr && widget->isVisible())
        widget->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // The derived class moves its members here. A CUserException cuts the exchange short and
        // gives FALSE; other exceptions pass through to the caller.
        DoDataExchange(&dx);
        return TRUE;
    } catch (const CUserException&) {
        return FALSE;
    }
}

// The common way in for clicks, list notifications, Escape and the close box, so that all of them
// reach handlers through AfxCallHandler.
void CDialog::OnControlNotify(UINT id, UINT code)
{
    AfxCallHandler(HandlerKind::other, [&] { OnCmdMsg(id, CmdCode::command, code, nullptr); });
}

// Searches in template order and returns the first match. A control whose widget is gone is not
// found.
CWnd* CDialog::GetDlgItem(int id) const
{
    for (const auto& control : m_controls) {
        if (control->GetDlgCtrlID() == static_cast<UINT>(id) && control->GetSafeHwnd() != nullptr)
            return control.get();
    }
    return nullptr;
}

std::string CDialog::GetDlgItemText(int id) const
{
    CWnd* control = GetDlgItem(id);
    return control != nullptr ? control->GetWindowText() : std::string();
}

// Gives 0 also when there is no such control or it is not a button.
UINT CDialog::IsDlgButtonChecked(int id) const
{
    auto* button = dynamic_cast<CButton*>(GetDlgItem(id));
    return button != nullptr ? static_cast<UINT>(button->GetCheck()) : 0;
}

// Walks the template from firstId up to the next control with WS_GROUP. The first control's own
// WS_GROUP does not end the walk, since the style is tested only after it. Other kinds in between
// are skipped. Before the controls are created the result is empty.
std::vector<CButton*> CDialog::RadioGroup(int firstId) const
{
    std::vector<CButton*> group;
    bool inGroup = false;
    for (std::size_t i = 0; i < m_template.controls.size() && i < m_controls.size(); ++i) {
        const DialogControl& c = m_template.controls[i];
        if (!inGroup) {
            inGroup = c.id == firstId;
        } else if ((c.style & WS_GROUP) != 0) {
            break;
        }
        if (inGroup && c.kind == ControlKind::autoRadioButton)
            group.push_back(static_cast<CButton*>(m_controls[i].get()));
    }
    return group;
}

void CDialog::PressEnter()
{
    for (const auto& control : m_controls) {
        auto* button = qobject_cast<QPushButton*>(control->GetSafeHwnd());
        if (button != nullptr && button->isDefault()) {
            // A disabled default button swallows Enter: nothing is pressed and IDOK is not sent
            // either.
            if (button->isEnabled())
                static_cast<CButton*>(control.get())->Click();
            return;
        }
    }
    // With no default button, Enter counts as IDOK.
    OnControlNotify(IDOK, BN_CLICKED);
}
