/*
 * Turns a typed name or a picked candidate into a horse for the dialogs that own the two controls.
 * Find does the work: it checks the name, takes a valid pick, or else empties the list and refills
 * it through Lookup. When that yields neither a match nor near names, the other categories are
 * searched to give the user a hint. m_listedFor ties the list's content to the name it was made
 * for, so the two are changed together.
 */
#include "HorsePicker.h"

#include "InterfaceLanguage.h"
#include "ReportListSave.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DatabaseCheckDlg.h"
#include "Dialog.h"
#include "FileException.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ShiftJis.h"
#include "TypedName.h"

#include <array>

namespace {

constexpr std::string_view kDirectoryErrorCaption = QT_TRANSLATE_NOOP("CHorsePicker", "ディレクトリエラー");
constexpr std::string_view kCheckOffer = QT_TRANSLATE_NOOP("CHorsePicker", "\n 名前を探せませんでした。データの点検をしますか? ");
// Indexed by CategoryIndex, so the order must follow the categories' indices.
constexpr std::array<std::string_view, 3> kCategoryNames = {
    QT_TRANSLATE_NOOP("CHorsePicker", "種牡馬"), QT_TRANSLATE_NOOP("CHorsePicker", "繁殖牝馬"),
    QT_TRANSLATE_NOOP("CHorsePicker", "現役馬")};

}  // namespace

CHorsePicker::CHorsePicker(CDialog& dlg, CPedigreeDoc& doc, int editId, int listId, PickRule rule)
    : m_dlg(dlg), m_doc(doc), m_editId(editId), m_listId(listId), m_rule(rule)
{
}

void CHorsePicker::ExchangeName(CDataExchange* pDX, std::string& name) const
{
    DDX_Text(pDX, m_editId, name);
    // The length is taken after conversion, so what counts is the stored form and not the typed
    // bytes. The edit control gets the same measure below when the values are loaded, so both
    // limits agree.
    DDV_MaxChars(pDX, ConvertTypedName(name), kMaxLookupNameBytes);
    if (!pDX->m_bSaveAndValidate)
        static_cast<CEdit*>(m_dlg.GetDlgItem(m_editId))
            ->SetLengthMeasure([](std::string_view sjis) { return ConvertTypedName(sjis).size(); });
}

void CHorsePicker::Attach()
{
    static_cast<CEdit*>(m_dlg.GetDlgItem(m_editId))->SetListBelow(List());
}

CListBox& CHorsePicker::List() const
{
    return static_cast<CListBox&>(*m_dlg.GetDlgItem(m_listId));
}

// Candidates are only appended, so the caller empties the list first. foundName is left untouched
// when there is no exact match.
std::optional<HorseRef> CHorsePicker::Lookup(CPedigreeDoc& doc, Category category, const std::string& name,
                                             IListBox& candidates, std::string* foundName)
{
    const NameLookupResult result = doc.FindTypedHorse(category, name);
    // The near names a walk passed are listed also beside an exact match.
    std::array<char, record_layout::kNameFieldSize> buffer;
    for (const NearName& near : result.nearNames)
        candidates.AddItem(doc.Database().NearNameText(category, near, buffer), near.record);
    // Record number 0 stands for "no match".
    if (result.match == 0)
        return std::nullopt;
    if (foundName != nullptr)
        *foundName = result.matchedName;
    return HorseRef{category, result.match};
}

std::optional<HorseRef> CHorsePicker::Find(Category category, const std::string& name, std::string* foundName)
{
    // DDV_MaxChars has refused a name too long already.
    const LookupNameFault fault = CheckLookupName(name);
    // A refused name leaves the list and its selection as they were.
    if (fault != LookupNameFault::none) {
        AfxMessageBeep(MB_OK);
        m_dlg.GetDlgItem(m_editId)->SetFocus();
        return std::nullopt;
    }

    CListBox& list = List();
    const int picked = list.GetCurSel();
    // Suppose the list was filled for one name and the user then types another with a candidate
    // still selected: selectionWins returns that candidate, while selectionForItsName falls
    // through to a new lookup.
    if (picked != -1 && (m_rule == PickRule::selectionWins || name == m_listedFor)) {
        if (foundName != nullptr)
            *foundName = list.GetText(picked);
        // The item holds only the record number, and the category comes from the caller. The list
        // must therefore belong to that category, which is why Clear has to run when it changes.
        return HorseRef{category, static_cast<std::uint32_t>(list.GetItemData(picked))};
    }

    // List and name are reset before the lookup, so if it throws, no old candidates remain under
    // the new name.
    list.ResetContent();
    m_listedFor = name;
    std::optional<HorseRef> found;
    try {
        list.Fill([&](IListBox& candidates) { found = Lookup(m_doc, category, name, candidates, foundName); });
    } catch (const CFileException& e) {
        // False means the check was not offered; the bare throw then passes the original exception
        // on to the framework.
        if (!OfferCheck(e))
            throw;
        return std::nullopt;
    }
    if (found)
        return found;
    // The other categories are searched only when the list is empty, since near names already
    // answer the user. After the hint the focus returns to the name box for a correction.
    if (list.GetCount() == 0 && TellOtherCategory(category, name))
        m_dlg.GetDlgItem(m_editId)->SetFocus();
    else
        list.SetFocus();  // the near names are the answer; the user may pick one
    return std::nullopt;
}

bool CHorsePicker::OfferCheck(const CFileException& e)
{
    // Only a database whose record files opened: else the directory is wrong.
    for (Category file : kCategories)
        if (!m_doc.Database().IsOpen(file))
            return false;
    const std::string text = AfxFormatSjis("CHorsePicker", QT_TRANSLATE_NOOP("CHorsePicker", "ファイル「%1」: %2"), {Utf8ToSjisLossy(e.m_strFileName), Utf8ToSjisLossy(e.UserReason())}) +
                             AfxTranslateSjis("CHorsePicker", kCheckOffer);
    if (m_dlg.MessageBox(text, AfxTranslateSjis("CHorsePicker", kDirectoryErrorCaption), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        CDatabaseCheckDlg check(m_doc.Database(), &m_dlg, ReportFolderOf(m_doc));
        check.DoModal();
    }
    // True means that the failure has been shown, also when the user declined the check, so Find
    // does not throw it again.
    return true;
}

// The remembered name goes with the list, so it never describes candidates that are gone.
void CHorsePicker::Clear()
{
    List().ResetContent();
    m_listedFor.clear();
}

// Only exact matches count here, and the first category that has one ends the search, so at most
// one message appears.
bool CHorsePicker::TellOtherCategory(Category category, const std::string& name)
{
    for (const Category other : kCategories) {
        if (other == category)
            continue;
        try {
            if (m_doc.FindTypedHorse(other, name).match == 0)
                continue;
        } catch (const CFileException&) {
            continue;  // the other category's files are not this lookup's: its own went well
        }
        const std::string text =
            AfxFormatSjis("CHorsePicker", QT_TRANSLATE_NOOP("CHorsePicker", "「%1」は%2に登録されていません\n%3に登録されています"),
                          {name, AfxTranslateSjis("CHorsePicker", kCategoryNames[CategoryIndex(category)]),
                           AfxTranslateSjis("CHorsePicker", kCategoryNames[CategoryIndex(other)])});
        m_dlg.MessageBox(text, {}, MB_ICONEXCLAMATION | MB_OK);
        return true;
    }
    return false;
}

// The dam is not looked up until the sire is found, so only one of the two boxes at a time beeps,
// shows near names or takes the focus.
std::optional<TrialMating> FindMating(CHorsePicker& sirePicker, const std::string& sireName, CHorsePicker& damPicker,
                                      const std::string& damName)
{
    const std::optional<HorseRef> sire = sirePicker.Find(Category::stallion, sireName);
    if (!sire)
        return std::nullopt;
    const std::optional<HorseRef> dam = damPicker.Find(Category::broodmare, damName);
    if (!dam)
        return std::nullopt;
    return TrialMating{*sire, *dam};
}
