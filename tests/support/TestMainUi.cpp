// main() of every UI test program: an offscreen QApplication, the windows'
// seams as the program installs them, and a scripted prompter for the whole
// run so that a stray message box fails its test instead of waiting for a click.

#include "app/ModuleState.h"
#include "support/RunGuards.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowsLeftBehind.h"
#include "ui/program/Startup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterModuleOptions();  // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Startup::InstallWindowSeams();
    RunGuards::Install(std::make_shared<ScriptedPrompter>(), DeleteWindowsLeftBehind, Startup::ResetState);
    const int result = RUN_ALL_TESTS();
    InstallPrompter(nullptr);
    return result;
}
