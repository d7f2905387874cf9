#pragma once
// The event editor's saves tell their refusals through the data layer's
// SaveRefusal, told once their transaction has ended.

#include "data/SaveRefusal.h"

namespace Events {

using SaveRefusal = Data::SaveRefusal;

}  // namespace Events
