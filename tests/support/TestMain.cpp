// main() of every store test program: a window-less Qt application (fonts and
// images work, no widget exists) and a scripted prompter for the whole run, so
// that a stray message fails its test instead of going unseen. Run with
// --child-role=NAME, it is a test's second process instead (ChildRole.h).

#include "app/ModuleState.h"
#include "support/ChildRole.h"
#include "support/RunGuards.h"
#include "support/ScriptedPrompter.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterModuleOptions();  // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    if (const std::optional<int> child = ChildRole::RunIfAsked(argc, argv)) return *child;
    RunGuards::Install(std::make_shared<ScriptedPrompter>());
    const int result = RUN_ALL_TESTS();
    InstallPrompter(nullptr);
    return result;
}
