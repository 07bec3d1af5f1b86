// What the view tests share: a folder of their own with a database built from
// CSV, a report directory and the profile naming both; the real program
// (application, main frame with its bars, view and document) started over
// them; helpers that paint the view into an image, read the panes and play
// the user through commands, mouse events and the modal hook.
#pragma once

#include "ModalScript.h"
#include "PedigreeApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDialog;
class CMainFrame;
class CPedigreeDoc;
class CPedigreeView;

// A small pedigree with a repeated ancestor in every column. The topic (an
// active horse) is by "repeat sire", who is also the sire of the dam's sire,
// so his line stands twice: slots 1 and 11, 3 and 23, 4 and 24, 7 and 47,
// 10 and 50 are marked; every other known horse stands once.
extern const char* const kChartCsv;

// A UTF-8 text in Shift-JIS; throws for a text that Shift-JIS cannot hold.
std::string Sjis(std::string_view utf8);

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    // Builds the database from UTF-8 CSV and starts the program on it; the
    // main frame is shown.
    void Start(const std::string& csv = kChartCsv);
    // Starts the program on an existing data directory.
    void StartOn(const std::filesystem::path& dataDir);

    CPedigreeApp& App() { return *m_app; }
    // The program's end, as main() ends it once its window is closed.
    void EndProgram() { m_app.reset(); }
    CMainFrame& Frame();
    CPedigreeView& View();
    CPedigreeDoc& Doc();
    IProfile& Profile() { return m_app->Profile(); }
    std::filesystem::path Folder() const;
    std::filesystem::path TextDir() const { return Folder() / "text"; }

    // The record offset of a horse by its UTF-8 name; a failure when there is none.
    long Find(int category, const std::string& utf8Name);
    // The document and the view as the open command leaves them, without the
    // dialog: for the tests of the paint.
    void Load(int category, const std::string& utf8Name);

    // What a user does in the main window: a command as from its menu item
    // or key (only when enabled), whether it is enabled, and real mouse
    // events on the view at a point of its client area.
    void Command(UINT id);
    bool IsEnabled(UINT id);
    void MouseDown(Qt::MouseButton button, QPoint point);
    void MouseMove(QPoint point);
    // Ctrl+K with the horse-name dialog filled in and OK pressed.
    void Open(ModalScript& play, int category, const std::string& utf8Name);

    // The view at a client size of width x height, painted as the window
    // system paints it (background first, then the chart).
    QImage Paint(int width, int height);
    // Status pane text in UTF-8.
    std::string PaneText(int pane);
    // The fifth pane once the worker has filled in the coefficient, waiting
    // for it with a limit that a loaded machine does not reach.
    std::string InbreedingPaneText();

private:
    void WriteDirectories(const std::filesystem::path& dataDir);

    QTemporaryDir m_folder;
    std::unique_ptr<CPedigreeApp> m_app;
};

// Colours of the chart.
constexpr QRgb kWhitePixel = 0xFFFFFFFFu;
constexpr QRgb kBlackPixel = 0xFF000000u;
constexpr QRgb kBluePixel = 0xFF0000FFu;
constexpr QRgb kYellowPixel = 0xFFFFFF00u;
