// main() of the app tests: like every test program's, an offscreen Qt and a
// scripted prompter and the windows' seams, but with the program's own
// application class, so that the exception report of its notify() is the one
// under test.

#include "app/ModuleState.h"
#include "support/RunGuards.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowsLeftBehind.h"
#include "ui/app/Application.h"
#include "ui/program/Startup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterModuleOptions();  // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    BrellwickApplication app(argc, argv);
    Startup::InstallWindowSeams();
    RunGuards::Install(std::make_shared<ScriptedPrompter>(), DeleteWindowsLeftBehind, Startup::ResetState);
    const int result = RUN_ALL_TESTS();
    InstallPrompter(nullptr);
    return result;
}
