#include "camplife/Labels.h"

// An option: its initial value is in its registration row (session/Options.cpp).
QString LabelsInbox;
