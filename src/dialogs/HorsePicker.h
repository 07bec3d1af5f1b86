// CHorsePicker: one horse chosen by name in a dialog, over a name box and a
// candidate list of the dialog's template. It holds the horse-name dialog's
// rules: a name refused (beep; the lower-case reminder), an exact match, or
// the near names in the list to pick from (by selection or double click; the
// dialog binds those). A name that has neither an exact match nor a near name
// in its category but is a horse of another category is said to be so. The
// Down key in the name box goes to the list. All lookups go through
// Lookup, the one call of the document's name lookup in the dialogs.
#pragma once

#include "GuiTypes.h"
#include "HorseRef.h"
#include "Topic.h"

#include <optional>

#include <string>

class CDataExchange;
class CDialog;
class CFileException;
class CListBox;
class CPedigreeDoc;
class IListBox;

class CHorsePicker {
public:
    // Which pick the next Find takes.
    enum class PickRule {
        selectionWins,        // the selected candidate, whatever the name box now holds
        selectionForItsName,  // the selected candidate while the name box still holds the name it was offered for
    };

    CHorsePicker(CDialog& dlg, CPedigreeDoc& doc, int editId, int listId, PickRule rule);

    // The name box with its member, its limit counting the name in stored
    // form, as the lookup takes it: thirteen full-width kana fit, as thirteen
    // half-width bytes. Call from the dialog's DoDataExchange.
    void ExchangeName(CDataExchange* pDX, std::string& name) const;
    // After the dialog's controls exist (OnInitDialog).
    void Attach();

    // The horse of name in category: the candidate picked, or the name
    // looked up afresh. Nothing when the name is refused (the focus then goes
    // to the name box) or has no exact match (the near names are in the list
    // then, and the focus goes there). foundName, when given, receives the
    // stored name that matched, or the candidate's text.
    std::optional<HorseRef> Find(Category category, const std::string& name, std::string* foundName = nullptr);
    // Empties the list: its near names were of another category.
    void Clear();

    CListBox& List() const;

    // The lookup of a typed name, as the document does it: the exact match
    // or nothing, the near names appended to candidates (each item's data
    // its record).
    static std::optional<HorseRef> Lookup(CPedigreeDoc& doc, Category category, const std::string& name,
                                          IListBox& candidates, std::string* foundName = nullptr);

private:
    // The message for a name that no horse of category has, when a horse of
    // another category has it; false when none has.
    bool TellOtherCategory(Category category, const std::string& name);
    // A lookup that failed on a file of a database whose record files open:
    // the directory message with the file and the reason offers the check,
    // and runs it when the user says yes. False when the record files do not
    // all open, which the framework's message covers.
    bool OfferCheck(const CFileException& e);

    CDialog& m_dlg;
    CPedigreeDoc& m_doc;
    int m_editId;
    int m_listId;
    PickRule m_rule;
    std::string m_listedFor;  // the name whose near names the list holds
};

// The trial mating of a stallion's and a broodmare's name boxes, each found
// as Find finds it (the sire first): nothing while either has no exact match.
std::optional<TrialMating> FindMating(CHorsePicker& sirePicker, const std::string& sireName, CHorsePicker& damPicker,
                                      const std::string& damName);

