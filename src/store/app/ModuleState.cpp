/*
 * Gathers the reset and the option registration of the separate modules behind two functions. A
 * module that gains process-wide state or options of its own has to be added here to take part.
 */
#include "app/ModuleState.h"

#include "app/AppOptions.h"
#include "camplife/Labels.h"
#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/DataOptions.h"
#include "data/DatabaseState.h"
#include "data/VersionCheck.h"
#include "model/Events.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "orvo/OrvoOptions.h"
#include "reports/analysis/RuleRunner.h"
#include "slack/SlackConnector.h"

void ResetModuleState()
{
    Data::ResetGlobals();
    orvo::ResetGlobals();
    People::ResetState();
    Events::ResetTextsState();
    Events::ResetQualityState();
    Events::AutoGroupProgress = 0;
    Data::ResetUpdateSiteAddress();
    Data::ResetChangeFeed();
    Data::ForgetDatabaseState();  // every module's part of the open database
    Reports::ResetRuleRunner();
    Slack::ResetSettings();
    Slack::ForgetHeldTokens();
}

void RegisterModuleOptions()
{
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so that a call arriving here during registration would return at
    // once.
    registered = true;
    Data::RegisterOptions();
    orvo::RegisterOptions();
    MedLabels::RegisterOptions();
    RegisterAppOptions();
}
