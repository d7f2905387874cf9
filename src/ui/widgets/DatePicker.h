#pragma once
// The date picker moved to setup/DatePicker.h, beside its window frmCalendar;
// this name stays for code written against the old place.

#include "setup/DatePicker.h"
