/*
 * Saves a report list as CSV or as an Excel workbook. SaveReportList asks for the file, settles
 * any overwriting and passes the path to one of two writers, each of which reports 0 or a system
 * error number. Both take the rows by position, so the file follows the sorting on screen, and
 * both put the caller's extra columns after the list's own. The CSV text comes from ReportListCsv,
 * with the extra cells worked in afterwards; the workbook is filled cell by cell.
 */
#include "ReportListSave.h"

#include "FileException.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportCsv.h"
#include "ReportList.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "WholeFile.h"
#include "WinPath.h"
#include "Wnd.h"

#include <QFileDialog>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

enum class ListFormat { csv, xlsx };

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
// In the interface's language, so asked for when the chooser opens.
QString XlsxFilter()
{
    return AfxTranslateQ("ReportListSave", "Excel ブック (*.xlsx)");
}

QString FileNamePart(const QString& text)
{
    QString name = text.trimmed();
    // Control characters and those Windows forbids in file names become underscores, so a name
    // such as "A/B" cannot point into another folder: it turns into "A_B".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    return name;
}

// The number a cell of a figure column shows, with its decimals; none for a
// text such as "―" or "4X3".
struct Figure {
    double value = 0;
    int decimals = 0;
};
// Takes only an optional minus, digits and at most one point with digits after it. "12.50" gives
// 12.5 with 2 decimals and ".5" is accepted, while "5.", "+3" and "1e5" stay text.
std::optional<Figure> FigureOf(std::string_view text)
{
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    // -1 means that no point has been seen yet; from the point on it counts the digits.
    int decimals = -1;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && decimals < 0) {
            decimals = 0;
        } else if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || decimals == 0)
        return std::nullopt;
    Figure figure;
    figure.decimals = std::max(decimals, 0);
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    figure.value = std::strtod(copy.c_str(), nullptr);
    return figure;
}

// Appends the extra columns' cells to each line of the CSV text: a line ends
// at a CR LF outside quotes (a doubled quote inside a field toggles twice).
std::string WithExtraColumns(const std::string& csv, const CReportList& list, const ReportListExport& what)
{
    if (what.extraColumns.empty())
        return csv;
    std::string out;
    out.reserve(csv.size() + static_cast<std::size_t>(list.GetRowCount()) * 8);
    bool quoted = false;
    int line = 0;  // 0 the header, then positions from 1
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            for (const ReportListExport::Column& column : what.extraColumns) {
                out += ',';
                out += line == 0 ? AfxTranslate(kDialogTextContext, column.caption)
                                 : SjisToUtf8(column.cell(list.RowAtPosition(line - 1)));
            }
            ++line;
        }
        out += c;
    }
    return out;
}

// Workbook sheets take at most 31 characters and none of []:*?/\ .
std::string SheetName(const std::string& listName)
{
    QString name = QString::fromStdString(listName);
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    // Cut as a QString, so the limit counts characters and not UTF-8 bytes: a Japanese name is
    // neither shortened too early nor split inside a character.
    name.truncate(31);
    return name.isEmpty() ? std::string("Sheet1") : name.toStdString();
}

// An ending in the path decides, in either case of letters; the chosen filter counts only when the
// path has neither ending.
ListFormat FormatOf(const QString& path, const QString& filter)
{
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return ListFormat::xlsx;
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return ListFormat::csv;
    return filter == XlsxFilter() ? ListFormat::xlsx : ListFormat::csv;
}

}  // namespace

std::string ReportFolderOf(const CPedigreeDoc& doc)
{
    return MapWindowsPath(doc.TextDir()).string();
}

// List and horse are joined by an underscore, as in "血縁関係_A B". An empty part drops out along with
// the underscore, and with both empty the stem is "report".
std::string ReportListFileStem(const ReportListExport& what)
{
    QString stem = FileNamePart(QString::fromStdString(what.listName));
    const QString horse = FileNamePart(SjisToQString(what.sjisHorse));
    if (!horse.isEmpty())
        stem += (stem.isEmpty() ? QString() : QStringLiteral("_")) + horse;
    return stem.isEmpty() ? std::string("report") : stem.toStdString();
}

std::string ReportListCsvText(const CReportList& list, std::span<const ReportColumn> columns,
                              const ReportListExport& what)
{
    return WithExtraColumns(ReportListCsv(list, columns), list, what);
}

int WriteReportListXlsx(const std::string& path, const CReportList& list, std::span<const ReportColumn> columns,
                        const ReportListExport& what)
{
    // Written beside the target under a temporary name, then renamed over
    // it, so a failure leaves what the file held.
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // In the target's own folder, so the rename stays within one file system. The process number
    // keeps two running programs from using the same name: "list.xlsx" becomes
    // ".list.xlsx.1234.tmp".
    temporary.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(temporary.c_str(), &options);
    // EIO stands in when errno holds nothing, since 0 would tell the caller that the file was
    // written.
    if (book == nullptr)
        return errno != 0 ? errno : EIO;
    lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(what.listName).c_str());
    lxw_format* titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);
    lxw_format* headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);
    format_set_bottom(headerFormat, LXW_BORDER_THIN);
    // One format for each number of decimals from 0 to 10, made on first use and shared by the
    // cells. Two decimals give "0.00", and more than 10 are shown as 10. The formats belong to the
    // workbook and go with it.
    lxw_format* decimalsFormat[11] = {};
    const auto numberFormat = [&](int decimals) {
        decimals = std::clamp(decimals, 0, 10);
        if (decimalsFormat[decimals] == nullptr) {
            decimalsFormat[decimals] = workbook_add_format(book);
            const std::string code = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
            format_set_num_format(decimalsFormat[decimals], code.c_str());
        }
        return decimalsFormat[decimals];
    };

    const std::string title = SjisToUtf8(what.sjisTitle.empty() ? what.sjisHorse : what.sjisTitle);
    worksheet_write_string(sheet, 0, 0, title.c_str(), titleFormat);
    const auto columnCount = static_cast<lxw_col_t>(columns.size() + what.extraColumns.size());
    // Indexes from columns.size() on are the extra columns, here and in the rows below.
    for (lxw_col_t c = 0; c < columnCount; ++c) {
        const std::string_view caption =
            c < columns.size() ? columns[c].caption : what.extraColumns[c - columns.size()].caption;
        worksheet_write_string(sheet, 1, c, AfxTranslate(kDialogTextContext, caption).c_str(), headerFormat);
        // Dialog units are about half a character of the list's font.
        const int cx = c < columns.size() ? columns[c].cx : 30;
        // 42 units make a width of 12 characters, an extra column's 30 about 8.6, and anything
        // under 21 units is raised to 6.
        worksheet_set_column(sheet, c, c, std::max(6.0, cx / 3.5), nullptr);
    }
    // Keeps the title and the captions in view while the rows scroll; the list's first row is
    // therefore sheet row 2.
    worksheet_freeze_panes(sheet, 2, 0);
    for (int position = 0; position < list.GetRowCount(); ++position) {
        const int row = list.RowAtPosition(position);
        const auto sheetRow = static_cast<lxw_row_t>(position + 2);
        for (lxw_col_t c = 0; c < columnCount; ++c) {
            const bool inList = c < columns.size();
            const std::string text = inList ? list.GetCellText(row, static_cast<int>(c))
                                            : what.extraColumns[c - columns.size()].cell(row);
            const bool figureColumn = inList ? columns[c].alignRight : what.extraColumns[c - columns.size()].number;
            if (figureColumn) {
                // The number is read back from the text shown, so the sheet holds the figure as
                // rounded in the list, with the same decimals. A text that is no plain number
                // falls through and is written as a string.
                if (const std::optional<Figure> figure = FigureOf(text)) {
                    worksheet_write_number(sheet, sheetRow, c, figure->value, numberFormat(figure->decimals));
                    continue;
                }
            }
            if (!text.empty())
                worksheet_write_string(sheet, sheetRow, c, SjisToUtf8(text).c_str(), nullptr);
        }
    }
    // Writes the file and frees the workbook even when it fails, so the sheet and the formats must
    // not be used after this.
    const lxw_error closed = workbook_close(book);
    std::error_code ec;
    if (closed != LXW_NO_ERROR) {
        // Read before the temporary file is removed, as that call may change errno.
        const int err = errno != 0 ? errno : EIO;
        std::filesystem::remove(temporary, ec);
        return err;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return ec.value() != 0 ? ec.value() : EIO;
    }
    return 0;
}

bool SaveReportList(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                    std::string_view utf8Caption, const ReportListExport& what, const std::string& folder)
{
    const QString caption = QString::fromUtf8(utf8Caption.data(), static_cast<qsizetype>(utf8Caption.size()));
    const std::string sjisCaption = Utf8ToSjisLossy(utf8Caption);
    const QString stem = QString::fromStdString(ReportListFileStem(what));
    QString chosen = QString::fromStdString(folder) + QStringLiteral("/") + stem + QStringLiteral(".csv");
    QString filter = kCsvFilter;
    // A fresh installation's report folder is made for its first report.
    std::error_code ec;
    // A failure here is not reported: the chooser opens all the same, and the user may pick
    // another folder.
    std::filesystem::create_directories(folder, ec);
    // Goes round again only when the user declines to overwrite; the chooser then reopens on the
    // same file and filter. Cancelling it returns false without a message.
    for (;;) {
        QFileDialog dialog(owner.GetSafeHwnd(), caption);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question before replacing a file is the program's own, below.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters({kCsvFilter, XlsxFilter()});
        dialog.selectNameFilter(filter);
        dialog.setDefaultSuffix(filter == XlsxFilter() ? QStringLiteral("xlsx") : QStringLiteral("csv"));
        // The default ending is added to a name typed without one, so it has to change together
        // with the filter.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& selected) {
            dialog.setDefaultSuffix(selected == XlsxFilter() ? QStringLiteral("xlsx") : QStringLiteral("csv"));
        });
        dialog.setDirectory(QFileInfo(chosen).absolutePath());
        dialog.selectFile(QFileInfo(chosen).fileName());
        if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        chosen = dialog.selectedFiles().front();
        filter = dialog.selectedNameFilter();
        if (!QFileInfo::exists(chosen))
            break;
        const std::string question = QStringToSjisLossy(chosen) + AfxTranslateSjis("ReportListSave", " は既に存在します。\n上書きしますか?");
        if (owner.MessageBox(question, sjisCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
            break;
    }
    const std::string path = chosen.toStdString();
    const int err = FormatOf(chosen, filter) == ListFormat::xlsx
                        ? WriteReportListXlsx(path, list, columns, what)
                        : ReplaceWholeFile(path, ReportListCsvText(list, columns, what));
    if (err != 0) {
        owner.MessageBox(QStringToSjisLossy(chosen) + AfxTranslateSjis("ReportListSave", " に書き込めません: ") +
                             Utf8ToSjisLossy(JapaneseSystemError(err)),
                         sjisCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
