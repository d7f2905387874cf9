/*
 * Works out where the program's files live and takes over those of the older product. Both product
 * folders are derived from PreferencesFolder on each call, so an override takes effect at once.
 * ProductFileForReading never creates the product folder; CheckPrefsFolder does, and has to run
 * first for older files to be found.
 */
#include "data/ProductFolder.h"

#include "data/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Globals {

namespace {

std::optional<QString>& Override()
{
    static std::optional<QString> folder;
    return folder;
}

const QString kProductName = QStringLiteral("Brellwick");
const QString kOlderProductName = QStringLiteral("Quorvale");

QString ChildOf(const QString& folder, const QString& name)
{
    // An empty folder has to stay empty: QDir treats an empty path as the current directory, and
    // the name would then be looked up there.
    if (folder.isEmpty()) return QString();
    return QDir(folder).filePath(name);
}

}  // namespace

QString PreferencesFolder()
{
    // Tests whether an override is set, not whether it has text, so an empty one still wins over
    // the environment and the platform.
    if (Override()) return *Override();
    const QByteArray fromEnvironment = qgetenv("BRELLWICK_PREFS_DIR");
    if (!fromEnvironment.isEmpty()) return QString::fromLocal8Bit(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SetPreferencesFolderOverride(std::optional<QString> folder) { Override() = std::move(folder); }

QString ProductFolder() { return ChildOf(PreferencesFolder(), kProductName); }

QString OlderProductFolder() { return ChildOf(PreferencesFolder(), kOlderProductName); }

QString ProductFileForReading(const QString& fileName)
{
    const QString product = ProductFolder();
    // Without a product folder there is nowhere to copy to, and the older file is not looked for
    // either.
    if (product.isEmpty() || !QFileInfo(product).isDir()) return QString();
    const QString own = QDir(product).filePath(fileName);
    if (QFileInfo(own).isFile()) return own;
    const QString older = ChildOf(OlderProductFolder(), fileName);
    if (older.isEmpty() || !QFileInfo(older).isFile()) return QString();
    // From now on the product folder has its own copy; a copy that fails leaves
    // the older file to be read where it is.
    if (QFile::copy(older, own)) return own;
    return older;
}

}  // namespace Globals

bool CheckPrefsFolder()
{
    const QString preferences = Globals::PreferencesFolder();
    if (preferences.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Unable to write log file: SpecialFolder.Preferences not found"),
                   QString(), QString(), QString(), QString(), 1);
        return false;
    }
    const QString product = Globals::ProductFolder();
    if (QFileInfo(product).isDir()) return true;
    // The folder is looked at again after mkpath, so success is reported only when a directory
    // really stands there.
    if (!QDir().mkpath(product) || !QFileInfo(product).isDir()) {
        MessageBox(kIconStop, QStringLiteral("Unable to create Brellwick in SpecialFolder.Preferences"), QString(),
                   QString(), QString(), QString(), 1);
        return false;
    }
    return true;
}
