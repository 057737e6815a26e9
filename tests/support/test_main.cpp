// The main of every test program: a QApplication on the offscreen platform, then GoogleTest;
// or, when started as a child process of a test (ChildProcess.h), the routine it asks for.
#include "support/ChildProcess.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const std::optional<int> code = testsupport::runChildRoutine(QCoreApplication::arguments()))
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
