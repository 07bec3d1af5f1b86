// The deep chart's window: a second view of the document beside the chart.
// It shows the topic 6 to 9 generations deep (CDeepChartPainter), a legend of
// the repeated ancestors and their patterns, zooms (Ctrl+wheel, Ctrl++ and
// Ctrl+-, Ctrl+0 to fit the window) and scrolls, painting at the screen's
// resolution. F6 and a click (Escape or a right click cancels), or a
// double-click, make a box the topic; F7 steps back; F8 turns the chart's
// fifth column; Escape ends topic-move mode, or else closes the window.
// Prints and saves through the chart's files and pages, saved pictures at
// least at the size where every name can be read. Its place and size are
// kept in the profile, as the main window's are.
#pragma once

#include "DeepChartPainter.h"
#include "Document.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class CPedigreeDoc;
class QComboBox;
class QSplitter;
class QPrinter;
class QScrollArea;
class QTreeWidget;
class CDeepChartCanvas;

class CDeepChartWindow : public QMainWindow, public IDocumentView {
public:
    // options gives the chart's faces; chartCommand runs a command of the
    // chart's window (its fifth-column switch). The document must outlive
    // the window or tell it that it goes.
    CDeepChartWindow(CPedigreeDoc& doc, std::function<ChartOptions()> options,
                     std::function<void(unsigned)> chartCommand, QWidget* parent = nullptr);
    ~CDeepChartWindow() override;

    void OnUpdate() override;
    void OnDocumentGone() override;

    int Generations() const { return m_generations; }
    void SetGenerations(int generations);
    // Device pixels per row of the deepest column; FitToWindow makes the
    // whole chart fit the visible area.
    double RowPixels() const { return m_rowPixels; }
    void SetRowPixels(double pixels, std::optional<QPoint> anchor = std::nullopt);
    void ZoomBy(double factor, std::optional<QPoint> anchor = std::nullopt);
    // The whole chart in the visible area, across and down.
    void FitToWindow();
    bool IsFitted() const { return m_fitted; }
    // The canvas's size in pixels: the whole chart at this zoom.
    QSize ChartPixels() const;

    CDeepChartPainter Painter() const;
    std::shared_ptr<const DeepChart> Chart() const { return m_chart; }
    QWidget* Canvas() const;
    QTreeWidget* Legend() const { return m_legend; }

    // Topic-move mode (F6): the next left click on a box asks to make it the topic.
    void BeginMoveMode();
    bool InMoveMode() const { return m_moveMode; }
    // A click (F6 mode) or a double-click at a point of the canvas.
    void ClickAt(QPoint canvasPoint);
    void DoubleClickAt(QPoint canvasPoint);
    // The slot under a point of the canvas, and the text its tooltip shows.
    std::optional<int> SlotAtCanvas(QPoint canvasPoint) const;
    QString HoverText(int slot) const;

    // The printed pages on printer; throws CFileException when it refuses.
    void PrintPages(QPrinter& printer) const;
    int PageCount(QPrinter& printer) const;
    void OnPrint();
    void OnSaveImage();

protected:
    // The visible area's resizes lay the canvas out anew.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first show zooms to readable names when fitting would not give them.
    void showEvent(QShowEvent* event) override;
    // The place and size go into the profile for the next opening.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CDeepChartCanvas;
    void Rebuild();
    void FillLegend();
    void UpdateTitle();
    void LayOutCanvas();
    void MakeTopic(int slot);
    void StepBack();
    double FitRowPixels() const;
    // Opens where the profile says, inside the screen's available area; the
    // first time centred there, at most 1100 x 760.
    void RestorePlace(QWidget* parent);
    void StorePlace();
    void FitLegendWidth();

    CPedigreeDoc* m_doc;
    std::function<ChartOptions()> m_options;
    std::function<void(unsigned)> m_chartCommand;
    std::shared_ptr<const DeepChart> m_chart;
    int m_generations;
    double m_rowPixels = 0;  // 0 until the window first fits
    bool m_fitted = true;    // follows the window's size until zoomed
    bool m_moveMode = false;
    bool m_opened = false;
    QComboBox* m_depth = nullptr;
    QScrollArea* m_scroll = nullptr;
    CDeepChartCanvas* m_canvas = nullptr;
    QTreeWidget* m_legend = nullptr;
    QSplitter* m_splitter = nullptr;
};
