/*
 * Plays the user in a live dialog and builds the small stud book that the dialog tests run on. The
 * control helpers go through one typed lookup, so a wrong id or control type ends in an exception
 * rather than a null dereference. The fixture's constructor writes the record files, then the
 * profile naming their folder, and only then opens the document over both. Horses are afterwards
 * found by name through that document.
 */
#include "DialogFixture.h"

#include "SmallStudBook.h"
#include "ShiftJis.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

// --- playing the user ---

namespace {

template <class T>
T& Control(CDialog& dlg, int id)
{
    auto* control = dynamic_cast<T*>(dlg.GetDlgItem(id));
    if (control == nullptr)
        throw std::logic_error("dialog " + std::to_string(dlg.GetTemplateId()) + " has no such control " +
                               std::to_string(id));
    return *control;
}

}  // namespace

CButton& Button(CDialog& dlg, int id)
{
    return Control<CButton>(dlg, id);
}

CEdit& Edit(CDialog& dlg, int id)
{
    return Control<CEdit>(dlg, id);
}

CListBox& List(CDialog& dlg, int id)
{
    return Control<CListBox>(dlg, id);
}

void Click(CDialog& dlg, int id)
{
    Button(dlg, id).Click();
}

void Retype(CDialog& dlg, int id, const QString& utf8)
{
    CEdit& edit = Edit(dlg, id);
    edit.LineEdit()->selectAll();
    // Typing an empty text would send no characters and leave the old, selected text standing, so
    // it is deleted instead.
    if (utf8.isEmpty())
        edit.LineEdit()->del();
    else
        edit.TypeText(utf8);
}

bool IsChecked(CDialog& dlg, int id)
{
    // An indeterminate check box, state 2, counts as not checked.
    return Button(dlg, id).GetCheck() == 1;
}

bool IsEnabled(CDialog& dlg, int id)
{
    CWnd* control = dlg.GetDlgItem(id);
    // Unlike the other helpers, a missing control does not throw here but reads as disabled.
    return control != nullptr && control->IsWindowEnabled() != FALSE;
}

std::vector<std::string> Items(CDialog& dlg, int id)
{
    CListBox& list = List(dlg, id);
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.push_back(list.GetText(i));
    return items;
}

// --- files ---

void BuildDatabase(const fs::path& dir, const std::string& csvRows)
{
    // The CSV lies beside the folder, not in it: for <tmp>/dat it is <tmp>/dat.csv.
    BuildStudBook(dir.parent_path() / (dir.filename().string() + ".csv"), "category,name,sire,dam,number\n" + csvRows,
                  dir);
}

std::vector<std::string> FileNames(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// --- DialogTest ---

DialogTest::DialogTest() : m_profile(ProfilePath())
{
    BuildDatabase(DataDir(),
                  "0,deep river,,,1980\n"
                  "0,deep sky,,,1981\n"
                  "0,old lord,,,1970\n"
                  "0,銀河号,,,1975\n"
                  "1,quiet lake,old lord,,1982\n"
                  "1,deep dawn,deep river,quiet lake,1990\n"
                  "0,deep son,deep river,quiet lake,1991\n"
                  "2,swift arrow,deep river,quiet lake,1995\n"
                  "2,the wanderer,deep river,,1996\n");
    fs::create_directories(TextDir());
    m_profile.WriteString("Environ.", "Dir", DataDir().string());
    m_profile.WriteString("Environ.", "TxtDir", TextDir().string());
    m_doc = OpenDocument();
}

std::unique_ptr<CPedigreeDoc> DialogTest::OpenDocument()
{
    return std::make_unique<CPedigreeDoc>(m_profile, m_messages);
}

long DialogTest::OffsetOf(int category, const std::string& sjisName)
{
    const std::uint32_t record = m_doc->FindHorse(static_cast<Category>(category), sjisName).match;
    // Record 0 means no match. The failure is recorded but does not stop the test.
    EXPECT_NE(record, 0u) << sjisName;
    return static_cast<long>(HorseRef{static_cast<Category>(category), record}.Offset());
}

void DialogTest::ShowPedigree(int category, const std::string& sjisName)
{
    long offset = OffsetOf(category, sjisName);
    m_doc->ClearHistory();
    m_doc->BuildPedigree(HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset)),
                         CPedigreeDoc::kChartGenerations);
}
