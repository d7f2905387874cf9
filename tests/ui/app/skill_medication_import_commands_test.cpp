// The staff skills and medication imports open through the registry by their
// WindowIds: the menu items run the imports (here refused for want of rights,
// before any question or file dialog).

#include "data/Data.h"
#include "data/MessageBox.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/program/SkillMedicationImportCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(SkillMedicationImportCommandsTest, TheirWindowIdsRunTheImports)
{
    SkillMedicationImportCommands::RegisterOpeners();
    const qint64 user = Data::CurrentUserID;
    Data::CurrentUserID = 0;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot import staff skills"), 1, kIconStop);
        prompter->ExpectPrefix(QStringLiteral("You cannot import medications"), 1, kIconStop);
        EXPECT_FALSE(Windows::Open(WindowId::ImportStaffSkills));
        EXPECT_FALSE(Windows::Open(WindowId::ImportMedications));
    }
    Data::CurrentUserID = user;
    Windows::SetOpener(WindowId::ImportStaffSkills, nullptr);
    Windows::SetOpener(WindowId::ImportMedications, nullptr);
}

}  // namespace
