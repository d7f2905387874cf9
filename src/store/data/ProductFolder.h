#pragma once
// The product folder: "Brellwick" inside the user's preferences folder, which
// holds the options file, Geometry.ini and debug.log. The older product kept the
// same files in "Quorvale" next to it; they are taken over when ours are missing.
//
// The preferences folder is QStandardPaths::GenericConfigLocation (~/.config on
// Linux, ~/Library/Preferences on macOS, AppData/Local on Windows). The
// environment variable BRELLWICK_PREFS_DIR, or SetPreferencesFolderOverride,
// puts it elsewhere (tests use a temporary folder).

#include <QString>

#include <optional>

namespace Globals {

// The user's preferences folder; empty when the platform names none.
QString PreferencesFolder();
// An override for PreferencesFolder: a path, or an empty text for "the platform
// has no preferences folder". std::nullopt goes back to the environment and the platform.
void SetPreferencesFolderOverride(std::optional<QString> folder);

// The product folder and the older product's folder (whether or not they
// exist); empty when there is no preferences folder.
QString ProductFolder();
QString OlderProductFolder();

// Path of a file of the product folder to read: the product folder's own file
// when it exists, else the older product's file copied into the product folder
// first (the older file stays). When the copy cannot be made, the older file
// itself; empty when neither exists or there is no product folder.
QString ProductFileForReading(const QString& fileName);

}  // namespace Globals

// Makes sure the product folder exists, creating it when missing. False after
// telling the user that there is no preferences folder or that the product
// folder cannot be made; start-up then quits.
bool CheckPrefsFolder();
