#include "camplife/Labels.h"

namespace {
QString InitialLabelsInbox() { return QStringLiteral("C:\\LabelsToPrint"); }
}  // namespace

QString LabelsInbox = InitialLabelsInbox();

void ResetLabelsInbox() { LabelsInbox = InitialLabelsInbox(); }
