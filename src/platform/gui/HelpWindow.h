// The program's help window: shows a help file (HTML) with its contents page,
// back and forward. It knows nothing about where the file lies.
#pragma once

#include <QWidget>

#include <filesystem>
#include <optional>

class QTextBrowser;

class CHelpWindow : public QWidget {
public:
    CHelpWindow();
    // Shows the file from its beginning (the contents) and brings the window up.
    void ShowContents(const std::filesystem::path& file);
    QTextBrowser* Browser() const { return m_browser; }

private:
    void Place(QWidget* mainWindow);

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 560;
    QTextBrowser* m_browser;
};

// The file itself, or the one in its folder whose name differs only in the case
// of the letters; nullopt when there is none.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& file);
