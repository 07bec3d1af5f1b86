// ZENKORA: shows the pedigrees of the horses in the database of its data
// directory. Started without a display, it says so and ends.
#include "InterfaceLanguage.h"
#include "PedigreeApp.h"
#include "Profile.h"
#include "ProfileKeys.h"

#include <QApplication>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk is, instead of the signal ending the program mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "zenkora: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); start it in a graphical session.\n");
        return 1;
    }
    QApplication application(argc, argv);
    // The menu entry's name: Wayland compositors and docks find the icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zenkora.Zenkora"));
    // The interface's language, before any window or title is made: the
    // profile's choice, or at the first start the locale's (Japanese under a
    // Japanese locale, else English). Qt's own windows (the folder chooser)
    // follow it.
    const std::string language =
        CIniProfile(CIniProfile::DefaultPath()).GetString(kEnvironSection, kLanguageKey, "");
    AfxSetInterfaceLanguage(ChosenLanguage(language, QLocale::system()));
    CPedigreeApp app;
    return app.Run();
}
