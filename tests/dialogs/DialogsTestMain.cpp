// Runs GoogleTest inside a QApplication on the offscreen platform, with the
// application object over the program's resources: its title captions the
// message boxes that bring no caption of their own.
#include "ProgramResources.h"
#include "WinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qtApp(argc, argv);
    CProgramResources resources;
    CWinApp app(resources);
    return RUN_ALL_TESTS();
}
