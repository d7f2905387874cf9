// The camper and the staff imports are registered for the main window's
// Import items: opening their ids runs the import, which checks the rights
// itself before it asks anything.

#include "data/Data.h"
#include "data/MessageBox.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/program/Startup.h"

#include <gtest/gtest.h>

namespace {

TEST(PeopleImportCommandsTest, TheImportIdsRunTheImportsWhichCheckTheRights)
{
    Data::ResetGlobals();
    // The program's message dialogs, which the start installs, never show here.
    const std::shared_ptr<Prompter> kept = InstallPrompter(nullptr);
    Startup::SetUpApplication();
    InstallPrompter(kept);
    Data::UpdatePriv = true;  // without the data administrator's right
    const std::pair<WindowId, const char*> cases[] = {
        {WindowId::ImportCamperNames, "You are not allowed to import campers."},
        {WindowId::ImportStaffNames, "You are not allowed to import staff."},
    };
    for (const auto& [id, refusal] : cases) {
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(refusal), 1, kIconStop);
        EXPECT_TRUE(Windows::Open(id)) << refusal;
    }
    Data::ResetGlobals();
}

}  // namespace
