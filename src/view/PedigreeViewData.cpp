// The view's commands on the database as a whole: the CSV of every horse
// written into a file the user chooses, and the check of the data files.
#include "PedigreeView.h"

#include "CheckTexts.h"
#include "DatabaseCheck.h"
#include "DatabaseCheckDlg.h"
#include "DatabaseDump.h"
#include "FileException.h"
#include "InterfaceLanguage.h"
#include "HandlerGuard.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportListSave.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr std::string_view kDumpCaption = QT_TRANSLATE_NOOP("CPedigreeView", "CSVに書き出し");
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CPedigreeView", "計算中");
// The horses left out that the message names; the rest are counted.
constexpr std::size_t kProblemsNamed = 10;

}  // namespace

bool CPedigreeView::WholeBookFilesHoldRecords(std::initializer_list<Category> files)
{
    const CHorseDatabase& database = GetDocument()->Database();
    const std::vector<Category> list(files);
    const std::optional<Category> empty = FileWithoutRecords(database, list);
    if (!empty)
        return true;
    const std::string path =
        PathForMessage(MapWindowsPath(database.DataFilePath(record_layout::kRecordFileNames[CategoryIndex(*empty)])));
    const std::string text =
        AfxFormatSjis("CPedigreeView", QT_TRANSLATE_NOOP("CPedigreeView", "%1 にはレコードが一つもありません。\n%2 バイトで、1 レコードの 40 バイトに足りません。"),
                      {Utf8ToSjisLossy(path), std::to_string(database.HeldBytes(*empty))});
    MessageBox(text, {}, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CPedigreeView::OnDumpCsv()
{
    if (!WholeBookFilesHoldRecords())
        return;
    QFileDialog dialog(GetSafeHwnd()->window(), AfxTranslateQ("CPedigreeView", kDumpCaption));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is the program's own, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("CSV (*.csv)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("horses.csv"));
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    if (QFileInfo::exists(path)) {
        const std::string question = QStringToSjisLossy(path) + AfxTranslateSjis("CPedigreeView", " は既に存在します。\n上書きしますか?");
        if (MessageBox(question, AfxTranslateSjis("CPedigreeView", kDumpCaption), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }

    // Off the window's thread; a newer request replaces this one. A dump
    // that ends soon is told at once; a longer one says on the status line
    // that it runs, until it ends.
    if (m_dump.IsRunning())
        ShowMessage({});  // the one replaced said it ran
    auto toldRunning = std::make_shared<bool>(false);
    const auto ended = [this, toldRunning] {
        if (*toldRunning)
            ShowMessage({});
    };
    m_dump.Start<DatabaseDump>(
        [database = GetDocument()->SharedDatabase()](CJob& job) {
            return DumpDatabase(*database, [&job] { return job.IsCancelled(); });
        },
        [this, path, ended](DatabaseDump dump) {
            ended();
            try {
                WriteDump(path, dump);
            } catch (...) {
                AfxReportHandlerException(HandlerKind::command, std::current_exception());
            }
        },
        {},
        [ended](std::exception_ptr e) {
            ended();
            AfxReportHandlerException(HandlerKind::command, e);
        });
    if (!m_dump.WaitFor(kQuickAnswerMs)) {
        *toldRunning = true;
        ShowMessage(AfxTranslateSjis("CPedigreeView", kDumpCaption) + " " + AfxTranslateSjis("CPedigreeView", kComputing));
    }
}

void CPedigreeView::WriteDump(const QString& path, const DatabaseDump& dump)
{
    // With a byte-order mark, so that a spreadsheet reads it as UTF-8; the
    // builder skips it. Whole or nothing, as the reports are written.
    const std::string native = path.toStdString();
    if (const int error = ReplaceWholeFile(native, std::string(kUtf8Bom) + dump.csv); error != 0)
        throw CFileException(CFileException::generic, native, FileErrorText(error), error);
    // What was written, always; then the horses left out and those whose
    // parent was written as unknown, each counted once.
    std::set<HorseRef> leftOut, parentUnknown;
    for (const DumpProblem& problem : dump.problems)
        (problem.reason.ends_with("left out") ? leftOut : parentUnknown).insert(problem.horse);
    for (const HorseRef& horse : leftOut)
        parentUnknown.erase(horse);
    const std::size_t lines = static_cast<std::size_t>(std::count(dump.csv.begin(), dump.csv.end(), '\n'));
    const std::size_t written = lines > 0 ? lines - 1 : 0;  // less the header
    std::string text = AfxFormatSjis("CPedigreeView", QT_TRANSLATE_NOOP("CPedigreeView", "%1 に %2 頭を書き出しました。"), {QStringToSjisLossy(path), std::to_string(written)});
    if (!parentUnknown.empty())
        text += "\n" + std::to_string(parentUnknown.size()) + AfxTranslateSjis("CPedigreeView", " 頭は親を不明として書き出しました。");
    if (!leftOut.empty())
        text += "\n" + std::to_string(leftOut.size()) + AfxTranslateSjis("CPedigreeView", " 頭は書き出せませんでした。");
    if (!dump.problems.empty())
        text += "\n";
    for (std::size_t i = 0; i < dump.problems.size() && i < kProblemsNamed; ++i)
        text += "\n" + JapaneseDumpReason(dump.problems[i].reason);
    if (dump.problems.size() > kProblemsNamed)
        text += "\n" + AfxFormatSjis("CPedigreeView", QT_TRANSLATE_NOOP("CPedigreeView", "ほか %1 件"), {std::to_string(dump.problems.size() - kProblemsNamed)});
    MessageBox(text, AfxTranslateSjis("CPedigreeView", kDumpCaption), dump.problems.empty() ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
}

void CPedigreeView::OnUpdateDumpCsv(CCmdUI* pCmdUI)
{
    const CPedigreeDoc* doc = GetDocument();
    bool open = doc != nullptr;
    for (Category category : kCategories)
        open = open && doc->Database().IsOpen(category);
    pCmdUI->Enable(open);
}

void CPedigreeView::OnCheckDatabase()
{
    CDatabaseCheckDlg dialog(GetDocument()->Database(), this, ReportFolderOf(*GetDocument()));
    if (dialog.DoModal() == IDOK && dialog.m_chosen)
        OpenFoundHorse(*dialog.m_chosen);
}
