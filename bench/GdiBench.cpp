// What the device context costs per paint: text output in the chart's fonts,
// creating and realising those fonts, and a chart-like frame of lines and 62
// opaque, clipped names, at 800 x 600 and 1920 x 1080 on the offscreen
// platform.
#include "DeviceContext.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <string>

namespace {

const std::string kMsMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝
const std::string kKatakanaName = "\xcf\xc1\xb6\xc8\xc0\xdd\xce\xb2\xbb\xde";
const std::string kLatinName = "Northern Dancer";

void CreateChartFont(CFont& font, const std::string& face, BYTE charSet)
{
    // The height is in logical units, so its size in pixels follows the mapping: 102 of 2048 units
    // come to about 30 pixels on an image 600 high and 54 on one 1080 high. The name boxes are 102
    // units high as well.
    font.CreateFont(102, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, FF_SWISS, face);
}

void SetChartMapping(CDC& dc, const QImage& image)
{
    // The mode comes first, since GDI ignores extents set under a fixed mapping mode.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, 2048);
    // The negative height turns the y axis upwards, so the chart runs from y = 0 at the top edge
    // to y = -2048 at the bottom; y = -1024 falls on row 300 of 600.
    dc.SetViewportExt(image.width(), -image.height());
}

QImage ImageFor(const benchmark::State& state)
{
    QImage image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    return image;
}

// One name box of the chart: opaque, clipped extended text output.
void BM_NameBox(benchmark::State& state, const std::string& face, BYTE charSet, const std::string& name)
{
    QImage image = ImageFor(state);
    CDC dc(&image);
    SetChartMapping(dc, image);
    CFont font;
    CreateChartFont(font, face, charSet);
    CFont* old = dc.SelectObject(&font);
    // Top is greater than bottom because y grows upwards. This is the box that BM_ChartLikeFrame
    // places first in its column 2: x = 10 + 400 * 2, y = -2048 / 16 + 51.
    const CRect box(810, -77, 1190, -179);
    for (auto _ : state)
        dc.ExtTextOut(box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, name);
    // The font is destroyed before the device context, being declared after it, so it must not
    // stay selected.
    dc.SelectObject(old);
}
BENCHMARK_CAPTURE(BM_NameBox, latin, std::string("Arial"), ANSI_CHARSET, kLatinName)
    ->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NameBox, japanese, kMsMincho, SHIFTJIS_CHARSET, kKatakanaName)
    ->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Every paint creates its two fonts anew and measures a label with them.
void BM_CreateFonts(benchmark::State& state)
{
    QImage image = ImageFor(state);
    CDC dc(&image);
    SetChartMapping(dc, image);
    for (auto _ : state) {
        CFont latin, japanese;
        CreateChartFont(latin, "Arial", ANSI_CHARSET);
        CreateChartFont(japanese, kMsMincho, SHIFTJIS_CHARSET);
        CFont* old = dc.SelectObject(&latin);
        benchmark::DoNotOptimize(dc.GetTextExtent(kLatinName));
        dc.SelectObject(&japanese);
        benchmark::DoNotOptimize(dc.GetTextExtent(kKatakanaName));
        // Both fonts die at the end of each pass while the device context lives on to the next.
        dc.SelectObject(old);
    }
}
BENCHMARK(BM_CreateFonts)->Args({800, 600})->Unit(benchmark::kMicrosecond);

// Roughly the chart: a fresh device context, fonts and pens, the grid lines
// and 62 name boxes, half of them Japanese.
void BM_ChartLikeFrame(benchmark::State& state)
{
    QImage image = ImageFor(state);
    for (auto _ : state) {
        CDC dc(&image);
        SetChartMapping(dc, image);
        CFont latin, japanese;
        CreateChartFont(latin, "Arial", ANSI_CHARSET);
        CreateChartFont(japanese, kMsMincho, SHIFTJIS_CHARSET);
        CPen thick(PS_SOLID, 7, RGB(0, 0, 255));
        CPen thin(PS_SOLID, 1, RGB(0, 0, 255));
        CPen dotted(PS_DOT, 1, RGB(0, 0, 255));
        CPen* oldPen = dc.SelectObject(&thin);
        for (int x = 400; x <= 1600; x += 400) {
            dc.MoveTo(x, 0);
            dc.LineTo(x, -2048);
        }
        dc.SelectObject(&thick);
        dc.MoveTo(0, -1024);
        dc.LineTo(2000, -1024);
        dc.SelectObject(&dotted);
        // Four lines, at -256, -768, -1280 and -1792.
        for (int y = -256; y > -2048; y -= 512) {
            dc.MoveTo(800, y);
            dc.LineTo(2000, y);
        }
        dc.SelectObject(oldPen);
        CFont* oldFont = dc.SelectObject(&latin);
        int boxes = 0;
        for (int column = 0; column < 5; ++column) {
            const int n = column == 4 ? 32 : 4 << column;
            for (int k = 0; k < n / 2 && boxes < 62; ++k, ++boxes) {
                const int x = 10 + 400 * column;
                // Centres each box on its place: 51 is half the box height. With n = 16 the first
                // box spans -77 to -179 around -128, and the next lies 256 units lower.
                const int y = -2048 / n + 51 - k * 2 * 2048 / n;
                const bool japaneseName = (boxes % 2) != 0;
                dc.SelectObject(japaneseName ? &japanese : &latin);
                // ETO_OPAQUE fills the box with this colour before the text is drawn.
                dc.SetBkColor(RGB(255, 255, 255));
                const CRect box(x, y, x + 380, y - 102);
                dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &box, japaneseName ? kKatakanaName : kLatinName);
            }
        }
        dc.SelectObject(oldFont);
    }
}
BENCHMARK(BM_ChartLikeFrame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable while constructing the application, so it is set beforehand; a
    // platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv here, before the benchmark library parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
