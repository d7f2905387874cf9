#pragma once
// The version check: asks the maker's web site for the current release and
// offers the download page when it is newer than this build.

#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace Data {

// The site the check asks: "<site>/version.txt" holds the current version text
// and "<site>" is the download page. A setting; starts as the maker's web
// address (Data::kMakerWebAddress, data/Version.h).
extern QString UpdateSiteAddress;
void ResetUpdateSiteAddress();

// Opens a web address in the user's browser (QDesktopServices unless replaced;
// tests replace it). An empty function puts the browser back.
using OpenUrlFunction = std::function<void(const QUrl&)>;
void SetOpenUrlFunction(OpenUrlFunction open);

}  // namespace Data

// Fetches the version file through the connection (waiting at most timeoutMs)
// and compares its trimmed text with VersionText() as text. Newer: offers the
// download page. The same or older: says so only when announce is set. A
// failed request, an empty reply or one longer than 10 characters gives its
// stop message whatever announce says. Returns when the last message is answered.
void CheckForUpdates(QNetworkAccessManager* connection, bool announce, int timeoutMs = 10000);
