#pragma once

#include <QString>

// The maker's web site, fixed by the build (define BRELLWICK_MAKER_SITE to
// change it): where the out-of-date message sends the user and where the
// version check asks for the current release.
#ifndef BRELLWICK_MAKER_SITE
#define BRELLWICK_MAKER_SITE "https://www.brellwick.com"
#endif

namespace Data {
inline constexpr const char* kMakerWebAddress = BRELLWICK_MAKER_SITE;
}  // namespace Data

// The program's version text: the application's version from its first digit on.
QString VersionText();
// The same rule applied to any version text (empty when it holds no digit).
QString VersionTextOf(const QString& applicationVersion);
