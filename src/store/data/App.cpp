/*
 * Keeps the run's shared state in one object that App() builds on first use. Construction goes
 * through Reset, which also reseeds the random numbers, so SeedRnd must come after a Reset to
 * hold.
 */
#include "data/App.h"

#include "data/BuildVersion.h"

Application::Application() { Reset(); }

void Application::Reset()
{
    DatabaseConnection.fill(QString());
    DatabaseConnectionIndex = 0;
    AppStarted = false;
    Fields = BackupRestore::FieldTable();
    Version = QString::fromLatin1(kBrellwickVersion);
    rnd_.seed(std::random_device{}());
}

qint64 Application::RndInRange(qint64 minimum, qint64 maximum)
{
    // minimum must not exceed maximum, or the behaviour is undefined.
    std::uniform_int_distribution<qint64> dist(minimum, maximum);
    return dist(rnd_);
}

void Application::SeedRnd(quint64 seed) { rnd_.seed(seed); }

Application& App()
{
    static Application instance;
    return instance;
}
