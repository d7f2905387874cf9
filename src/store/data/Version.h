#pragma once

#include <QString>

// The program's version text: the application's version from its first digit on.
QString VersionText();
// The same rule applied to any version text (empty when it holds no digit).
QString VersionTextOf(const QString& applicationVersion);
