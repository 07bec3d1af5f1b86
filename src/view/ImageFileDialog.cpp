/*
 * Asks the user where and in which picture format to save a chart, and returns both, or nullopt
 * when the dialog or the overwrite question is declined. One table supplies the filters, the
 * default suffix and the fallback format, all found by the same index. A recognised extension in
 * the chosen path decides the format ahead of the selected filter. Nothing is written here; saving
 * is left to the caller.
 */
#include "ImageFileDialog.h"

#include "GuiMessageBox.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QFileDialog>
#include <QFileInfo>

#include <array>

namespace {

struct ImageType {
    ChartFormat format;
    const char* filter;
    const char* suffix;
};
// The filters are listed in this order and looked up by position. Row 0 is also the starting
// suffix, so it has to agree with the ".png" of the name first proposed.
constexpr std::array kImageTypes = {
    ImageType{ChartFormat::png, "PNG (*.png)", "png"},
    ImageType{ChartFormat::svg, "SVG (*.svg)", "svg"},
    ImageType{ChartFormat::pdf, "PDF (*.pdf)", "pdf"},
};

// A file name made of a display name: the characters that file systems
// refuse become "_".
QString FileNameOf(const std::string& sjisName)
{
    QString name = SjisToQString(sjisName).trimmed();
    // Trimming came first, so a name of blanks alone is empty by now and ends as "chart". "A/B: C"
    // becomes "A_B_ C".
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("chart") : name;
}

}  // namespace

std::optional<ChosenImageFile> ChooseImageFile(QWidget* parent, const std::string& sjisName)
{
    QFileDialog dialog(parent, AfxTranslateQ("ImageFileDialog", "画像として保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is the program's own, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const ImageType& type : kImageTypes)
        filters << QString::fromLatin1(type.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kImageTypes[0].suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const qsizetype chosen = filters.indexOf(filter);
        if (chosen >= 0)
            dialog.setDefaultSuffix(QString::fromLatin1(kImageTypes[static_cast<std::size_t>(chosen)].suffix));
    });
    dialog.selectFile(FileNameOf(sjisName) + QStringLiteral(".png"));
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;

    QString path = dialog.selectedFiles().front();
    std::optional<ChartFormat> format = ChartFormatFor(path.toStdString());
    // With SVG selected, "foal.v2" becomes "foal.v2.svg". A filter that is not found gives -1,
    // which max raises to row 0, PNG.
    if (!format) {
        // A name without one of the three extensions takes the chosen type's.
        const std::size_t chosen = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
        path += QStringLiteral(".") + QString::fromLatin1(kImageTypes[chosen].suffix);
        format = kImageTypes[chosen].format;
    }
    // Tested only once the suffix is settled, so the question names the path that is returned.
    if (QFileInfo::exists(path)) {
        const std::string question =
            QStringToSjisLossy(path) + AfxTranslateSjis("ImageFileDialog", " は既に存在します。\n上書きしますか?");
        if (CGuiMessageBox().MessageBox(question, AfxTranslateSjis("ImageFileDialog", "画像として保存"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return std::nullopt;
    }
    return ChosenImageFile{path, *format};
}

