/*
 * Chooses a Qt font for a set of logical font attributes and a size in device pixels. RealizeFont
 * first asks FontFamiliesFor for the families, which prefers an installed face and otherwise looks
 * in the substitute table. It then sets the style, and only after that the pixel size and the
 * stretch, because both are worked out by measuring the font built so far.
 */
#include "FontMapper.h"

#include "ShiftJis.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Both strings are compared or copied as they stand, so a new face must be entered in the folded
// form that SubstituteFamily produces, or it will never match.
struct Substitute {
    const char* face;    // compatibility-folded, lower case, UTF-8
    const char* family;  // installed family
};

// The faces that templates and the chart ask for and the installed families
// that share their metrics (Liberation) or their script and style (IPA).
constexpr Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"ms 明朝", "IPAMincho"},
    {"ms mincho", "IPAMincho"},
    {"ms p明朝", "IPAPMincho"},
    {"ms pmincho", "IPAPMincho"},
    {"ms ゴシック", "IPAGothic"},
    {"ms gothic", "IPAGothic"},
    {"ms pゴシック", "IPAPGothic"},
    {"ms pgothic", "IPAPGothic"},
    {"ms ui gothic", "IPAPGothic"},
};

constexpr const char* kJapaneseGothic = "IPAGothic";

// The cell height a Windows font of positive height means is ascent plus
// descent; Qt sizes fonts by the em. This is the face's ratio of the two.
double CellToEmRatio(const QFont& font)
{
    // Measuring at a large size keeps rounding small: a cell of 230 pixels here gives the ratio
    // 1.15.
    constexpr int kReferencePixels = 200;
    QFont reference(font);
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    const double cell = metrics.ascent() + metrics.descent();
    // The fallback of 1.0 keeps the division in RealizeFont from dividing by zero.
    return cell > 0 ? cell / kReferencePixels : 1.0;
}

QFont::StyleHint StyleHintFor(BYTE pitchAndFamily)
{
    // The upper four bits hold the family and the lower ones the pitch: VARIABLE_PITCH | FF_SWISS
    // is 0x22, and the mask leaves 0x20.
    return (pitchAndFamily & 0xF0) == FF_SWISS ? QFont::SansSerif : QFont::AnyStyle;
}

}  // namespace

QString SubstituteFamily(const QString& face)
{
    const QByteArray key = face.normalized(QString::NormalizationForm_KC).trimmed().toLower().toUtf8();
    for (const Substitute& entry : kSubstitutes) {
        // The whole name must match; "arial black" does not find "arial".
        if (key == entry.face)
            return QString::fromLatin1(entry.family);
    }
    return {};
}

QStringList FontFamiliesFor(std::string_view sjisFace, BYTE charSet)
{
    QStringList families;
    const QString face = QString::fromStdString(SjisToUtf8(sjisFace)).trimmed();
    if (!face.isEmpty()) {
        const QStringList installed = QFontDatabase::families();
        const QString substitute = SubstituteFamily(face);
        // An installed face wins over its table entry. A face that is neither installed nor listed
        // is passed on as given.
        if (installed.contains(face, Qt::CaseInsensitive) || substitute.isEmpty())
            families << face;
        else
            families << substitute;
    }
    if (charSet == SHIFTJIS_CHARSET) {
        const QString japanese = QString::fromLatin1(kJapaneseGothic);
        // "MS Gothic" may already have been replaced by this family, which should not be listed
        // twice.
        if (!families.contains(japanese))
            families << japanese;
    }
    return families;
}

QFont RealizeFont(const LogicalFont& logical, int deviceHeight, int deviceWidth)
{
    QFont font;
    const QStringList families = FontFamiliesFor(logical.faceName, logical.charSet);
    // With no face and another character set the list is empty, and the font keeps Qt's default
    // family.
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setStyleHint(StyleHintFor(logical.pitchAndFamily));
    // FW_DONTCARE leaves the default weight; other values are brought into the 1 to 1000 that Qt
    // accepts.
    if (logical.weight != FW_DONTCARE)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(logical.weight, 1, 1000)));
    font.setItalic(logical.italic != 0);
    font.setUnderline(logical.underline != 0);
    font.setStrikeOut(logical.strikeOut != 0);

    // Height 0 asks for the system's default: a 16-pixel cell.
    constexpr int kDefaultCellPixels = 16;
    const int cell = deviceHeight == 0 ? kDefaultCellPixels : deviceHeight;
    // A positive height is divided by the face's ratio: a cell of 115 at 1.15 gives an em of 100.
    // A negative height is the em itself, so -20 gives 20.
    const int em = cell > 0 ? static_cast<int>(std::lround(cell / CellToEmRatio(font))) : -cell;
    font.setPixelSize(std::max(1, em));

    if (deviceWidth > 0) {
        // The average is taken at the final pixel size and before any stretch. If it is 10 pixels
        // and 8 are wanted, the stretch becomes 80 percent.
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * deviceWidth / average)), 1, 4000));
    }
    return font;
}
