#include "ui/app/Pictures.h"

#include "ui/controls/ControlSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

// The resources live in the core library; naming their initialiser here makes
// the linker keep them in every program that uses the pictures.
static void InitPictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Pictures {

namespace {

const QString kResourceFolder = QStringLiteral(":/pictures");

struct Store {
    QString Folder;  // empty: the resources
    QHash<QString, QPixmap> Kept;
};

void ForgetKept();

Store& TheStore()
{
    static Store store;
    static const bool cleanup = [] {
        // The kept pictures go with the application object, not after it.
        if (QCoreApplication::instance()) qAddPostRoutine(ForgetKept);
        return true;
    }();
    Q_UNUSED(cleanup);
    return store;
}

void ForgetKept() { TheStore().Kept.clear(); }

}  // namespace

QPixmap Get(const QString& name)
{
    InitPictureResources();
    Store& store = TheStore();
    const auto it = store.Kept.constFind(name);
    if (it != store.Kept.constEnd()) return *it;
    const QString folder = store.Folder.isEmpty() ? kResourceFolder : store.Folder;
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !QFileInfo::exists(file)) return {};
    QPixmap picture(file, "PNG");
    if (picture.isNull()) return {};
    store.Kept.insert(name, picture);
    return picture;
}

QStringList Names()
{
    InitPictureResources();
    QStringList names;
    const QStringList files = QDir(kResourceFolder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) names << QFileInfo(file).completeBaseName();
    return names;
}

void Install()
{
    InitPictureResources();
    Controls::SetPictureSource(&Get);
}

void SetPictureFolder(const QString& folder)
{
    TheStore().Folder = folder;
    TheStore().Kept.clear();
}

}  // namespace Pictures
