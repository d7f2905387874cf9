/*
 * Cuts a version text down to the part from its first digit, so "v2.1" gives "2.1".
 */
#include "data/Version.h"

#include "data/App.h"
#include "data/TextEncoding.h"

QString VersionTextOf(const QString& applicationVersion)
{
    for (qsizetype i = 0; i < applicationVersion.size(); ++i) {
        // isDigit also accepts digits of other scripts; the limit keeps to 0 to 9.
        if (applicationVersion[i].isDigit() && applicationVersion[i].unicode() < 128)
            return ToUTF8(applicationVersion.mid(i));
    }
    return QString();
}

QString VersionText() { return VersionTextOf(App().Version); }
