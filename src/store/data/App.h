#pragma once
// The application object: one instance for the whole run, reached through App().
// It holds what the lowest floor of the store needs of the run (the saved
// connections, the field table, the version text, the random numbers), so it
// lives with the connection in the data room.

#include "data/FieldInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <random>

class Application {
public:
    Application();

    // Saved server connections: slots 1..25 hold the Base64 text of one connection
    // entry each, an empty text marks a free slot; slot 0 holds no connection.
    std::array<QString, 26> DatabaseConnection;
    qint64 DatabaseConnectionIndex = 0;

    bool AppStarted = false;

    BackupRestore::FieldTable Fields;

    // The program's version text, fixed by the build.
    QString Version;

    // Draws a whole number evenly from [minimum, maximum].
    qint64 RndInRange(qint64 minimum, qint64 maximum);
    void SeedRnd(quint64 seed);

    // Forgets every connection and field definition (tests start from here).
    void Reset();

private:
    std::mt19937_64 rnd_;
};

Application& App();
