// One full paint of the pedigree view, as the window system asks for it
// (background, chart, status panes), at 800 x 600 and 1920 x 1080 on the
// offscreen platform, with and without the cross panel. The real program runs
// over the sample database, on a profile in a folder of its own.
#include "DeepChartPainter.h"
#include "DeepChartWindow.h"
#include "DeviceContext.h"
#include "MainFrame.h"
#include "PedigreeApp.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "ProfileKeys.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace {

// The program with the sample's inbred horse on the chart.
class Program {
public:
    Program()
    {
        const std::filesystem::path profileFile = std::filesystem::path(m_folder.path().toStdString()) / "ZENKORA.INI";
        CIniProfile(profileFile).WriteString(kEnvironSection, kDataDirKey, ZENKORA_SAMPLE_DAT);
        m_app = std::make_unique<CPedigreeApp>(profileFile);
        m_app->InitInstance();
        CPedigreeDoc& doc = *m_app->GetDocument();
        doc.BuildPedigree(HorseRef{Category::active, doc.FindHorse(Category::active, "lantern of the moor").match});
        View().ShowTopic();
    }

    CPedigreeView& View() { return *static_cast<CPedigreeView*>(m_app->GetMainFrame()->GetActiveView()); }
    CPedigreeDoc& Doc() { return *m_app->GetDocument(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CPedigreeApp> m_app;
};

void BM_PaintChart(benchmark::State& state)
{
    Program program;
    CPedigreeView& view = program.View();
    const bool crossPanel = state.range(2) != 0;
    view.SetCrossShown(crossPanel);
    QWidget* widget = view.GetSafeHwnd();
    widget->setFixedSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QPixmap pixmap = widget->grab();
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_PaintChart)
    ->ArgNames({"width", "height", "crosses"})
    ->Args({800, 600, 0})
    ->Args({800, 600, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

// A picture at 1920 x 1080 drawn as the deep chart's window draws its
// canvas (white, then the painter over the exposed part): the deep chart at
// 6 to 9 generations fitted to it, and beside it the 5-generation chart
// through its own painter on the same pixmap.
void PaintPicture(const CChartPainter& painter, QPixmap& pixmap)
{
    CDC dc(&pixmap);
    const CRect all(0, 0, pixmap.width(), pixmap.height());
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(&all, &white);
    painter.MapOnto(&dc, all);
    painter.Draw(&dc);
}

void BM_PaintFiveGenerationPicture(benchmark::State& state)
{
    Program program;
    const CChartPainter painter = program.View().Painter();
    QPixmap pixmap(1920, 1080);
    for (auto _ : state)
        PaintPicture(painter, pixmap);
}
BENCHMARK(BM_PaintFiveGenerationPicture)->Unit(benchmark::kMicrosecond);

void BM_PaintDeepPicture(benchmark::State& state)
{
    Program program;
    const int generations = static_cast<int>(state.range(0));
    const auto chart = std::make_shared<const DeepChart>(BuildDeepChart(program.Doc(), generations));
    const CDeepChartPainter painter(program.Doc(), chart, program.View().PictureOptions());
    QPixmap pixmap(1920, 1080);
    for (auto _ : state)
        PaintPicture(painter, pixmap);
    state.counters["boxes"] = static_cast<double>(chart->pedigree.names.size() - 1);
}
BENCHMARK(BM_PaintDeepPicture)->ArgName("generations")->DenseRange(6, 9)->Unit(benchmark::kMicrosecond);

// The window's paint at 1920 x 1080 of the deep chart at the zoom it opens
// with (16 pixels a row of the deepest column, every name drawn), showing the
// chart's middle: the exposed part only, as the canvas paints it.
void BM_PaintDeepVisible(benchmark::State& state)
{
    Program program;
    const int generations = static_cast<int>(state.range(0));
    const auto chart = std::make_shared<const DeepChart>(BuildDeepChart(program.Doc(), generations));
    const CDeepChartPainter painter(program.Doc(), chart, program.View().PictureOptions());
    QPixmap pixmap(1920, 1080);
    const int height = 16 << generations;
    const int top = -(height - pixmap.height()) / 2;
    for (auto _ : state) {
        CDC dc(&pixmap);
        const CRect visible(0, 0, pixmap.width(), pixmap.height());
        CBrush white(RGB(255, 255, 255));
        dc.FillRect(&visible, &white);
        painter.MapOnto(&dc, CRect(0, top, pixmap.width(), top + height));
        painter.DrawVisible(&dc, visible);
    }
}
BENCHMARK(BM_PaintDeepVisible)->ArgName("generations")->DenseRange(6, 9, 3)->Unit(benchmark::kMicrosecond);

// Ctrl+E at 9 generations: the window made, its pedigree built and its first
// paint, then closed.
void BM_OpenDeepChart(benchmark::State& state)
{
    Program program;
    for (auto _ : state) {
        CDeepChartWindow window(program.Doc(), [&] { return program.View().PictureOptions(); }, {});
        window.SetGenerations(9);
        window.resize(1920, 1080);
        QPixmap pixmap = window.grab();
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_OpenDeepChart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The frame writes its placement on closing: never into the user's profile.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
