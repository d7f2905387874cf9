#include "app/ModuleState.h"
#include "ui/app/Application.h"
#include "ui/program/Startup.h"
#include "ui/widgets/QtFileChooser.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // Every module's options, at their initial values, before anything reads one.
    RegisterModuleOptions();
    // Jobs that need no screen are recognised before any window system is touched.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const qsizetype create = args.indexOf(QStringLiteral("--create-database"));
    if (create >= 0) {
        QCoreApplication app(argc, argv);
        const QString name = create + 1 < args.size() ? args[create + 1] : QString();
        const qsizetype pw = args.indexOf(QStringLiteral("--admin-password"));
        const QString password = pw >= 0 && pw + 1 < args.size() ? args[pw + 1] : QString();
        return Startup::CreateDatabaseFromCommandLine(name, password);
    }

    Startup::InitializeProject();
    BrellwickApplication app(argc, argv);
    Startup::SetUpApplication();
    InstallFileChooser(std::make_shared<QtFileChooser>());
    return Startup::RunWindowed(app);
}
