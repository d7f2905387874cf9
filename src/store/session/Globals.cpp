/*
 * Supplies the fixed English word for a boolean in journal texts.
 */
#include "session/Globals.h"

namespace Globals {

QString YesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace Globals
