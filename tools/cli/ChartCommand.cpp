// zenkora-cli chart: the window's chart of a horse as a PNG, SVG or PDF file,
// drawn by the view's own painter on Qt's offscreen platform when there is
// no display.
#include "ChartExport.h"
#include "ChartFont.h"
#include "ChartPainter.h"
#include "DeepChartPainter.h"
#include "CliCommand.h"
#include "CliDatabase.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

namespace {

// Both ends are allowed values, and one range serves width and height alike.
struct SizeRange {
    long lo;
    long hi;
};
constexpr SizeRange kPixelRange{16, 8192};  // PNG and SVG
constexpr SizeRange kPointRange{72, 14400};  // PDF: 1 to 200 inches

ChartFormat FormatOption(const std::string& out)
{
    const std::optional<ChartFormat> format = ChartFormatFor(out);
    if (!format)
        throw CUsageError("--out must end in .png, .svg or .pdf, not \"" + out + "\"");
    return *format;
}

// The number goes into ChartOptions: 0 puts the sires in the fifth column, 1 the dams. Leaving the
// option out means the same as "sires" here, but Run still tells the two apart for deep charts.
std::int16_t FifthOption(const CCliArgs& args)
{
    const std::optional<std::string> side = args.Option("fifth");
    if (!side || *side == "sires")
        return 0;
    if (*side == "dams")
        return 1;
    throw CUsageError("--fifth must be sires or dams, not \"" + *side + "\"");
}

// The face the window would use: the profile's, else the default.
std::string FaceFromProfile(IProfile& user, std::string_view key, const std::string& fallback)
{
    // An empty face counts as none, so a key that is present without a value also gives the
    // fallback.
    const std::string face = user.GetString(kEnvironSection, key, "");
    return face.empty() ? fallback : face;
}

// Qt's own warnings (such as QStandardPaths' about a missing
// XDG_RUNTIME_DIR under sudo or in a container) are no part of the tool's
// output, which carries only its own messages.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's fonts need a GUI application; without a display it runs offscreen.
class ChartApplication {
public:
    // The order matters: the handler must be in place before Qt can warn, and the platform must be
    // set before the application's constructor reads it. That is why m_app is an optional filled
    // in at the end and not a plain member, which would be built before this body runs.
    ChartApplication()
    {
        qInstallMessageHandler(DropQtMessage);
        // A platform the user has chosen is kept, and either kind of display leaves the choice to
        // Qt.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
            std::getenv("WAYLAND_DISPLAY") == nullptr)
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_app.emplace(m_argc, m_argv);
    }

private:
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are members declared before m_app and destroyed after it. The name takes 11 characters and
    // its terminator, which fills the 12 bytes.
    int m_argc = 1;
    char m_name[12] = "zenkora-cli";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QGuiApplication> m_app;
};

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "out", "width", "height", "fifth",
                                      "generations"},
                        {"crosses"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    const std::optional<std::string> out = args.Option("out");
    if (!out)
        throw CUsageError("give --out FILE (.png, .svg or .pdf)");
    const ChartFormat format = FormatOption(*out);
    const SizeRange range = format == ChartFormat::pdf ? kPointRange : kPixelRange;
    const std::int16_t fifthParent = FifthOption(args);
    const int generations = static_cast<int>(
        args.IntOption("generations", CPedigreeDoc::kChartGenerations, deep_chart::kMaxGenerations)
            .value_or(CPedigreeDoc::kChartGenerations));
    const bool deep = generations > CPedigreeDoc::kChartGenerations;
    // The deep chart is drawn by default at the least size where every name
    // can be read (pixels, or points for PDF).
    const QSize readable(deep_chart::ReadableWidth(generations), deep_chart::ReadableHeight(generations));
    // Each side is first capped at the range's upper end, then raised to the format's default. For
    // 6 generations the readable size is 6 x 160 = 960 by 64 x 14 = 896, so a PNG of 1024 x 768 by
    // default becomes 1024 x 896.
    const QSize fallback = deep ? readable.boundedTo(QSize(range.hi, range.hi)).expandedTo(DefaultChartSize(format))
                                : DefaultChartSize(format);
    // The sides are independent: giving only --width leaves the height at its fallback.
    const QSize size(static_cast<int>(args.IntOption("width", range.lo, range.hi).value_or(fallback.width())),
                     static_cast<int>(args.IntOption("height", range.lo, range.hi).value_or(fallback.height())));
    // The test is whether --fifth was given at all, so even "--fifth sires", the default, is
    // refused with a deep chart.
    if (deep && (args.Flag("crosses") || args.Option("fifth")))
        throw CUsageError("--crosses and --fifth belong to the 5-generation chart, not to --generations " +
                          std::to_string(generations));

    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "chart");
    if (!horse)
        return 1;
    CPedigreeDoc& doc = db.Doc();
    // The document is built to 5 generations even for a deep chart; BuildDeepChart is told the
    // greater depth itself.
    doc.BuildPedigree(*horse, CPedigreeDoc::kChartGenerations);

    // It must exist before the painters use fonts and outlive them, which its place above them
    // ensures. Coming after the lookup, it is not started for a horse that was not found.
    const ChartApplication application;
    CIniProfile user(CIniProfile::DefaultPath());  // read once, never written
    const ChartOptions options{fifthParent, args.Flag("crosses"), FaceFromProfile(user, kEngFontKey, std::string(kDefaultLatinFace)),
                               FaceFromProfile(user, kJpnFontKey, FixedSjis(kDefaultJapaneseFace))};
    const CChartPainter chart(doc, options);
    const CDeepChartPainter deepChart(doc, std::make_shared<const DeepChart>(BuildDeepChart(doc, generations)), options);
    // The deep painter is itself a CChartPainter, so this refers to the chosen object without
    // copying or slicing it.
    const CChartPainter& painter = deep ? deepChart : chart;
    SaveChart(painter, format, *out, size, QString::fromStdString(SjisToUtf8(painter.SlotName(0))));
    // This is advice and not a failure: with 9 generations and --width 1000, less than 1440, the
    // file is already written, the note goes to standard error and the status stays 0.
    if (deep && (size.width() < readable.width() || size.height() < readable.height()))
        std::cerr << "chart: at " << size.width() << " x " << size.height() << " the deepest names of "
                  << generations << " generations cannot be read; they need at least " << readable.width() << " x "
                  << readable.height() << '\n';
    std::cout << *out << '\n';
    return 0;
}

}  // namespace

const CliCommand kChartCommand{
    "chart",
    "chart [--data DIR] --category C (--number N | --offset O | --name NAME) --out FILE\n"
    "      [--width W] [--height H] [--crosses] [--fifth sires|dams] [--generations G]",
    "  Draws the horse's chart exactly as the window does at that size and writes it\n"
    "  to FILE, a .png, .svg or .pdf file. W and H are pixels for PNG and SVG (default\n"
    "  1024 x 768) and points for PDF (default A4 landscape). --crosses adds the cross\n"
    "  panel; --fifth dams shows the dams in the fifth column. --name looks the horse\n"
    "  up as find does; without an exact match it prints the candidates and writes\n"
    "  nothing (exit status 1). A file that cannot be written is exit status 2, and\n"
    "  no part of it is left behind. --generations 6 to 9 draws the deep chart of the\n"
    "  window 拡大血統表 instead (default 5, the chart; --crosses and --fifth are the\n"
    "  5-generation chart's), by default at the least size where every name can be\n"
    "  read (160 per column by 14 per box of the last column: 1440 x 7168 for 9); a\n"
    "  smaller W or H draws as asked and says on standard error the size needed.",
    Run,
};
