// Runs GoogleTest inside a QApplication on the offscreen platform, with the
// application object that gives message boxes their caption.
#include "TestResources.h"
#include "WinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qtApp(argc, argv);
    TestResources resources;
    CWinApp app(resources);
    return RUN_ALL_TESTS();
}
