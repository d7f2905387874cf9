// main() of every test program: an offscreen QApplication, and a scripted
// prompter for the whole run so that a stray message box fails its test
// instead of waiting for a click.

#include "support/ScriptedPrompter.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstallPrompter(std::make_shared<ScriptedPrompter>());
    const int result = RUN_ALL_TESTS();
    InstallPrompter(nullptr);
    return result;
}
