#include "Controls.h"

#include "ModalRun.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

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

// Lets a change through only when its text fits: Shift-JIS, within the limit.
// The text already in the box always stands, and a longer text that the
// program put there can still be shortened.
class CEditValidator : public QValidator {
public:
    CEditValidator(CEdit& edit, QLineEdit* parent) : QValidator(parent), m_edit(edit), m_accepted(parent->text())
    {
        connect(parent, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    State validate(QString& input, int& /*pos*/) const override
    {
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
    std::optional<std::string> before = QStringToSjis(previous);
    return before && bytes <= length(*before);
}

void CEdit::LimitText(int nBytes)
{
    m_nLimit = nBytes;
    QLineEdit* line = LineEdit();
    if (line != nullptr && line->validator() == nullptr)
        line->setValidator(new CEditValidator(*this, line));
}

void CEdit::TypeText(const QString& text)
{
    QLineEdit* line = LineEdit();
    if (line == nullptr || !line->isEnabled())
        return;
    if (line->validator() == nullptr)
        line->setValidator(new CEditValidator(*this, line));
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        line->insert(text.mid(i, n));
        i += n;
    }
}

// --- CListBox ---

QListWidget* CListBox::List() const
{
    return qobject_cast<QListWidget*>(m_pWidget.data());
}

int CListBox::AddString(std::string_view sjisText)
{
    QListWidget* list = List();
    if (list == nullptr)
        return LB_ERR;
    QSignalBlocker quiet(list);
    list->addItem(SjisToQString(sjisText));
    return list->count() - 1;
}

void CListBox::SetItemData(int index, DWORD data)
{
    QListWidget* list = List();
    if (QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr)
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<quint32>(data)));
}

void CListBox::AddItem(std::string_view sjisText, DWORD data)
{
    QListWidget* list = List();
    if (list == nullptr)
        return;
    auto* item = new QListWidgetItem(SjisToQString(sjisText));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<quint32>(data)));
    QSignalBlocker quiet(list);
    list->addItem(item);
}

DWORD CListBox::GetItemData(int index) const
{
    QListWidget* list = List();
    QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
    if (item == nullptr)
        return static_cast<DWORD>(LB_ERR);
    return item->data(Qt::UserRole).value<quint32>();
}

int CListBox::GetCurSel() const
{
    QListWidget* list = List();
    if (list == nullptr)
        return LB_ERR;
    QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int index)
{
    QListWidget* list = List();
    if (list == nullptr)
        return LB_ERR;
    QSignalBlocker quiet(list);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

void CListBox::ResetContent()
{
    if (QListWidget* list = List()) {
        QSignalBlocker quiet(list);
        list->clear();
    }
}

int CListBox::GetCount() const
{
    QListWidget* list = List();
    return list != nullptr ? list->count() : 0;
}

std::string CListBox::GetText(int index) const
{
    QListWidget* list = List();
    QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
    return item != nullptr ? QStringToSjisLossy(item->text()) : std::string();
}

int CListBox::SelectString(int start, std::string_view sjisPrefix)
{
    int count = GetCount();
    std::string prefix = AnsiUpper(sjisPrefix);
    for (int k = 1; k <= count; ++k) {
        int index = (start + k + count) % count;
        std::string text = AnsiUpper(GetText(index));
        if (text.compare(0, prefix.size(), prefix) == 0)
            return SetCurSel(index);
    }
    return LB_ERR;
}

void CListBox::ClickItem(int index)
{
    QListWidget* list = List();
    if (list == nullptr || !list->isEnabled() || index < 0 || index >= list->count())
        return;
    SetCurSel(index);
    if (m_notify)
        m_notify(LBN_SELCHANGE);
}

void CListBox::DoubleClickItem(int index)
{
    ClickItem(index);
    if (m_notify && GetCurSel() == index)
        m_notify(LBN_DBLCLK);
}

// --- CStatic ---

void CStatic::SetWindowText(std::string_view sjisText)
{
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
    const int room = label->parentWidget()->width() - label->x();
    const int wanted = label->sizeHint().width();
    label->resize(wanted <= room ? std::max(m_nBoxWidth, wanted) : m_nBoxWidth, label->height());
}
