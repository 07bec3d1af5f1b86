// One full paint of the pedigree view, as the window system asks for it
// (background, chart, status panes), at 800 x 600 and 1920 x 1080 on the
// offscreen platform, with and without the cross panel. The real program runs
// over the sample database, on a profile in a folder of its own.
#include "ListBox.h"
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
        CItemList candidates;
        const long offset = doc.FindHorse(2, "lantern of the moor", candidates);
        doc.BuildPedigree(2, offset);
        View().m_bLoaded = 1;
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
    view.m_bShowCross = crossPanel ? 1 : 0;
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
