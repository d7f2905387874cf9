#pragma once
// The event operations, as one include: texts and names, tickets, chains and
// groups, changes and deletions, and the eligibility and schedule checks.

#include "model/EventChains.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/Quality.h"
