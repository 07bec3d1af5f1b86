/*
 * Runs Qt buttons, line edits, list views and labels behind the interface of dialog controls. The
 * accessors cast the wrapped widget and give null when it is missing or of another type, which the
 * callers answer with a default or by doing nothing. Typed text, from the user or from TypeText,
 * passes through a validator that asks CEdit::Accepts. List items live in a Shift-JIS store, and
 * CListBoxModel publishes them to the view as rows. Programmatic selection raises a quiet flag
 * that silences Notify, while ClickItem and DoubleClickItem select first and then notify.
 */
#include "Controls.h"

#include "ModalRun.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QListView>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

// --- CButton ---

QAbstractButton* CButton::Button() const
{
    return qobject_cast<QAbstractButton*>(m_pWidget.data());
}

int CButton::GetCheck() const
{
    QAbstractButton* button = Button();
    return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int nCheck)
{
    QAbstractButton* button = Button();
    if (button == nullptr || !button->isCheckable())
        return;
    // The blocker lasts until the function returns, so neither the check nor the two changes of
    // exclusivity reach slots connected to the button.
    QSignalBlocker quiet(button);
    // An exclusive group would refuse to uncheck its checked button.
    bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(nCheck != 0);
    button->setAutoExclusive(exclusive);
}

void CButton::Click()
{
    if (QAbstractButton* button = Button())
        button->click();
}

// --- CEdit ---

namespace {

// Down in an edit box goes to its list, which selects its first item when
// none is selected; Up on the list's first item goes back to the box.
class CListBelowKeys : public QObject {
public:
    // The edit box owns the filter, so it goes when the box does. The list is held by reference
    // and has to outlive the box.
    CListBelowKeys(QLineEdit* edit, CListBox& list) : QObject(edit), m_edit(edit), m_list(list)
    {
        edit->installEventFilter(this);
        list.List()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The keypad flag is masked out because arrow keys may carry it; with Shift, Ctrl or Alt
        // held the key keeps its ordinary meaning.
        if (event->type() != QEvent::KeyPress ||
            (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        QListView* view = m_list.List();
        if (watched == m_edit && key == Qt::Key_Down && view != nullptr && view->isEnabled()) {
            view->setFocus(Qt::TabFocusReason);
            // ClickItem rather than SetCurSel, so that the dialog hears of the selection as it
            // would of the user's own.
            if (m_list.GetCurSel() == -1 && m_list.GetCount() > 0)
                m_list.ClickItem(0);
            return true;
        }
        // Index 0 and -1 both pass, so Up also leaves a list in which nothing is selected.
        if (watched == view && key == Qt::Key_Up && m_list.GetCurSel() <= 0) {
            m_edit->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    QLineEdit* m_edit;
    CListBox& m_list;
};

}  // namespace

// Lets a change through only when its text fits: Shift-JIS, within the limit.
// The text already in the box always stands, and a longer text that the
// program put there can still be shortened.
class CEditValidator : public QValidator {
public:
    CEditValidator(CEdit& edit, QLineEdit* parent) : QValidator(parent), m_edit(edit), m_accepted(parent->text())
    {
        // textChanged also fires when the program sets the text, so m_accepted follows both
        // sources and is the base for judging the next edit.
        connect(parent, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    State validate(QString& input, int& /*pos*/) const override
    {
        // Text equal to the accepted one passes without a check, even if it is over the limit.
        // Accepts may rewrite input in place, which is how capitals get into the box.
        if (input == m_accepted || m_edit.Accepts(input, m_accepted))
            return Acceptable;
        AfxMessageBeep(MB_OK);
        return Invalid;
    }

private:
    CEdit& m_edit;
    QString m_accepted;  // the text before the change being validated
};

QLineEdit* CEdit::LineEdit() const
{
    return qobject_cast<QLineEdit*>(m_pWidget.data());
}

// Capitals are made before the conversion and the count, so the measure sees the text that will
// stand in the box. Text without a Shift-JIS form is refused even when there is no limit.
bool CEdit::Accepts(QString& text, const QString& previous) const
{
    if (m_bUpperCase) {
        for (QChar& c : text) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    std::optional<std::string> sjis = QStringToSjis(text);
    if (!sjis)
        return false;
    const auto length = [this](const std::string& s) { return static_cast<int>(m_measure ? m_measure(s) : s.size()); };
    const int bytes = length(*sjis);
    if (m_nLimit <= 0 || bytes <= m_nLimit)
        return true;
    // Over the limit, only a text no longer than the previous one passes. With a limit of 10 and
    // 14 bytes put in by the program, an edit leaving 13 is accepted and one making 15 is refused.
    std::optional<std::string> before = QStringToSjis(previous);
    return before && bytes <= length(*before);
}

void CEdit::LimitText(int nBytes)
{
    m_nLimit = nBytes;
    QLineEdit* line = LineEdit();
    // One validator is enough for the life of the line edit, since it reads m_nLimit through the
    // CEdit at each check; a later call only changes the number.
    if (line != nullptr && line->validator() == nullptr)
        line->setValidator(new CEditValidator(*this, line));
}

void CEdit::SetListBelow(CListBox& list)
{
    if (QLineEdit* line = LineEdit(); line != nullptr && list.List() != nullptr)
        new CListBelowKeys(line, list);
}

void CEdit::TypeText(const QString& text)
{
    QLineEdit* line = LineEdit();
    if (line == nullptr || !line->isEnabled())
        return;
    // A box that never had LimitText called still needs the validator here, or characters without
    // a Shift-JIS form would get in.
    if (line->validator() == nullptr)
        line->setValidator(new CEditValidator(*this, line));
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair goes in as one piece, because half of it is no character and could not
        // be converted.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        line->insert(text.mid(i, n));
        i += n;
    }
}

// --- CListBox ---

// The items of a list box as the system holds them, Shift-JIS with their
// data; the view asks for the text of the rows it lays out and paints. Items
// appended go to the store first and reach the view by Show, so that
// thousands of them cost the view one insertion.
class CListBoxModel : public QAbstractListModel {
public:
    explicit CListBoxModel(QListView* view) : QAbstractListModel(view), m_view(view) {}

    // A list of columns lays out every item to find each column's width. The
    // delegate would lay each text out for it; the model answers instead with
    // the text's width and the margins and height the delegate gives one
    // character. Where the font's characters add up (no kerning, no
    // ligatures: what a probe of such pairs shows), the width is the sum of
    // the characters' advances, each measured once, the same at a fraction of
    // the cost; other fonts have each text measured whole.
    void MeasureByAdvance() { m_bMeasureByAdvance = true; }

    CItemList& Store() { return m_items; }
    const CItemList::Item* Item(int index) const
    {
        // The bound is m_shown, not the size of the store: an item appended but not yet shown does
        // not exist for callers of Item.
        return index >= 0 && index < m_shown ? &m_items.Items()[static_cast<std::size_t>(index)] : nullptr;
    }

    // Shows the items appended to the store since the last call.
    void Show()
    {
        const int count = static_cast<int>(m_items.Items().size());
        if (count <= m_shown)
            return;
        // Qt wants the first and last new row, both inclusive, announced before rowCount changes.
        // With 3 rows shown and 5 items stored, rows 3 to 4 are inserted.
        beginInsertRows({}, m_shown, count - 1);
        m_shown = count;
        endInsertRows();
    }

    void Clear()
    {
        // The store and m_shown have to change inside the same reset, or the view could ask for
        // rows whose items are gone.
        beginResetModel();
        m_items.ResetContent();
        m_shown = 0;
        m_cell.reset();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_shown; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const CItemList::Item* item = Item(index.row());
        if (item == nullptr || !index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return SjisToQString(item->text);
        if (role == Qt::UserRole)
            return QVariant::fromValue(static_cast<quint32>(item->data));
        if (role == Qt::SizeHintRole && m_bMeasureByAdvance)
            return MeasuredSize(*item);
        return {};
    }

private:
    // Measurements that hold for one font. They are replaced as a whole when the view's font
    // changes, and dropped by Clear.
    struct Cell {
        QFont font;
        bool charsAddUp = true;
        int margins = 0;  // what the delegate adds to the text's width
        int height = 0;
        std::unordered_map<char32_t, qreal> advances;  // of each character met
    };

    QVariant MeasuredSize(const CItemList::Item& item) const
    {
        if (!m_cell || m_cell->font != m_view->font()) {
            QStyleOptionViewItem option;
            option.initFrom(m_view);
            option.font = m_view->font();
            option.fontMetrics = QFontMetrics(option.font);
            option.widget = m_view;
            option.textElideMode = m_view->textElideMode();
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            const QString sample = QStringLiteral("0");
            const QStringListModel one({sample});
            const QSize size = m_view->itemDelegate()->sizeHint(option, one.index(0));
            // The cell must exist before Advance is called, since Advance reads its font and fills
            // its advances. It starts as adding up, so the sample is measured by character.
            m_cell = Cell{option.font, true, 0, size.height(), {}};
            // If the delegate makes "0" 13 pixels wide and the character alone takes 7, the
            // margins are 6, added to the width of each item.
            m_cell->margins = size.width() - Advance(sample);
            const QFontMetricsF metrics(option.font);
            for (const QString& probe : {QStringLiteral("AVATAR LT To Wa Yo"), QStringLiteral("fi ffl fj"),
                                         QStringLiteral("ﾊﾔﾃｸﾗｳﾝⅡ"), QStringLiteral("ＡＶ全角かな")}) {
                // Once one probe differs, Advance measures whole texts and the remaining probes
                // agree trivially; the flag is never set back to true, so the first difference
                // decides.
                if (Advance(probe) != static_cast<int>(std::ceil(metrics.horizontalAdvance(probe))))
                    m_cell->charsAddUp = false;
            }
        }
        return QSize(Advance(SjisToQString(item.text)) + m_cell->margins, m_cell->height);
    }

    int Advance(const QString& text) const
    {
        const QFontMetricsF metrics(m_cell->font);
        if (!m_cell->charsAddUp)
            return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
        qreal width = 0;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const char32_t code = n == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
            auto found = m_cell->advances.find(code);
            if (found == m_cell->advances.end())
                found = m_cell->advances.emplace(code, metrics.horizontalAdvance(text.mid(i, n))).first;
            width += found->second;
            i += n;
        }
        // Only the total is rounded up. Three characters of 6.4 give 19.2 and so 20, where
        // rounding each would give 21.
        return static_cast<int>(std::ceil(width));
    }

    QListView* m_view;
    CItemList m_items;
    int m_shown = 0;
    bool m_bMeasureByAdvance = false;
    // Mutable because data() is const and yet fills this cache on demand.
    mutable std::optional<Cell> m_cell;
};

QListView* CListBox::MakeView(QWidget* parent, bool columns)
{
    auto* list = new QListView(parent);
    auto* model = new CListBoxModel(list);
    if (columns)
        model->MeasureByAdvance();
    list->setModel(model);
    return list;
}

QListView* CListBox::List() const
{
    return qobject_cast<QListView*>(m_pWidget.data());
}

CListBoxModel* CListBox::Model() const
{
    QListView* list = List();
    // The unchecked cast relies on the view coming from MakeView, which gives it this model; a
    // view with another model must not be attached.
    return list != nullptr ? static_cast<CListBoxModel*>(list->model()) : nullptr;
}

void CListBox::Notify(UINT code)
{
    if (!m_bQuiet && m_notify)
        m_notify(code);
}

int CListBox::AddString(std::string_view sjisText)
{
    CListBoxModel* model = Model();
    if (model == nullptr)
        return LB_ERR;
    const int index = model->Store().AddString(sjisText);
    model->Show();
    return index;
}

void CListBox::SetItemData(int index, DWORD data)
{
    if (CListBoxModel* model = Model(); model != nullptr && model->Item(index) != nullptr)
        model->Store().SetItemData(index, data);
}

void CListBox::AddItem(std::string_view sjisText, DWORD data)
{
    if (CListBoxModel* model = Model()) {
        model->Store().AddItem(sjisText, data);
        model->Show();
    }
}

void CListBox::Fill(const std::function<void(IListBox&)>& fill)
{
    CListBoxModel* model = Model();
    if (model == nullptr)
        return;
    // The destructor publishes the items on every way out, so those appended before an exception
    // still become rows. Until then GetCount gives the old number.
    struct ShowAtEnd {
        CListBoxModel& model;
        ~ShowAtEnd() { model.Show(); }
    } show{*model};
    fill(model->Store());
}

DWORD CListBox::GetItemData(int index) const
{
    CListBoxModel* model = Model();
    const CItemList::Item* item = model != nullptr ? model->Item(index) : nullptr;
    return item != nullptr ? item->data : static_cast<DWORD>(LB_ERR);
}

int CListBox::GetCurSel() const
{
    QListView* list = List();
    if (list == nullptr)
        return LB_ERR;
    // Reads the selection and not the current index, which in Qt can point at a row that is not
    // selected.
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.front().row();
}

// An index out of range clears the selection just as -1 does, but the result differs. With 3
// items, -1 returns 0 and 3 returns LB_ERR.
int CListBox::SetCurSel(int index)
{
    QListView* list = List();
    if (list == nullptr)
        return LB_ERR;
    m_bQuiet = true;
    int result = index;
    if (index < 0 || index >= GetCount()) {
        list->selectionModel()->clear();
        result = index == -1 ? 0 : LB_ERR;
    } else {
        list->selectionModel()->setCurrentIndex(list->model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
    }
    m_bQuiet = false;
    return result;
}

void CListBox::ResetContent()
{
    if (CListBoxModel* model = Model()) {
        m_bQuiet = true;
        model->Clear();
        m_bQuiet = false;
    }
}

int CListBox::GetCount() const
{
    CListBoxModel* model = Model();
    return model != nullptr ? model->rowCount() : 0;
}

std::string CListBox::GetText(int index) const
{
    CListBoxModel* model = Model();
    const CItemList::Item* item = model != nullptr ? model->Item(index) : nullptr;
    return item != nullptr ? std::string(item->text) : std::string();
}

int CListBox::SelectString(int start, std::string_view sjisPrefix)
{
    int count = GetCount();
    std::string prefix = AnsiUpper(sjisPrefix);
    for (int k = 1; k <= count; ++k) {
        // Adding count keeps the sum from going negative for a start of -1, and the remainder
        // wraps round the end. With 4 items, start -1 tries 0, 1, 2, 3 and start 2 tries 3, 0, 1,
        // 2, the start itself last. An empty list never enters the loop, so nothing is divided by
        // zero.
        int index = (start + k + count) % count;
        std::string text = AnsiUpper(GetText(index));
        if (text.compare(0, prefix.size(), prefix) == 0)
            return SetCurSel(index);
    }
    return LB_ERR;
}

void CListBox::ClickItem(int index)
{
    QListView* list = List();
    if (list == nullptr || !list->isEnabled() || index < 0 || index >= GetCount())
        return;
    // SetCurSel is silent, so the user's click is reported once, by the Notify that follows, and
    // also when the item was already selected.
    SetCurSel(index);
    Notify(LBN_SELCHANGE);
}

void CListBox::DoubleClickItem(int index)
{
    ClickItem(index);
    // The handler of LBN_SELCHANGE has already run and may have changed the selection or emptied
    // the list; the double click then no longer applies.
    if (GetCurSel() == index)
        Notify(LBN_DBLCLK);
}

// --- CStatic ---

void CStatic::SetWindowText(std::string_view sjisText)
{
    // The text has to be in the label first, since FitText takes the wanted width from its size
    // hint.
    CWnd::SetWindowText(sjisText);
    FitText();
}

void CStatic::SetBoxWidth(int width)
{
    m_nBoxWidth = width;
    FitText();
}

void CStatic::FitText()
{
    auto* label = qobject_cast<QLabel*>(m_pWidget.data());
    if (label == nullptr || label->wordWrap() || label->parentWidget() == nullptr || m_nBoxWidth <= 0)
        return;
    // For a box of 60 at x 100 in a parent 200 wide, the room is 100. A text of 80 widens the
    // label to 80, one of 40 leaves it at 60, and one of 130 is cut at 60.
    const int room = label->parentWidget()->width() - label->x();
    const int wanted = label->sizeHint().width();
    label->resize(wanted <= room ? std::max(m_nBoxWidth, wanted) : m_nBoxWidth, label->height());
}
