#pragma once
// What the start-up and login-window tests share: a fixture on the test
// database with a private preferences folder, no start-up window left open
// and no script left behind, and helpers to write an options file and to
// give the BRELLWICK_DB_* environment a value for one test.

#include "schema/Connect.h"
#include "support/DatabaseFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace AppTest {

// Sets (or with nullopt removes) environment variables until destroyed.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    void Set(const char* name, const std::optional<QString>& value);

private:
    struct Saved {
        QByteArray Name;
        std::optional<QByteArray> Value;
    };
    std::vector<Saved> saved_;
};

// A TCP port of 127.0.0.1 on which nothing listens.
quint16 ClosedPort();

// Closes (deletes) every top-level window the start can open.
void CloseAllWindows();

// The Admin account of the test database: its id and password.
qint64 AdminID();
inline const QString kAdminName = QStringLiteral("Admin");
inline const QString kAdminPassword = QStringLiteral("admin");

// Puts what Remember Me stores for the user and password into the globals.
void RememberLogin(const QString& user, const QString& password);

}  // namespace AppTest

class StartupFixture : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Options.ini into the product folder from the option globals that
    // `set` gives values to (starting from their initial values), then puts
    // every global back to its initial value, as at a program start.
    void WriteOptionsFile(const std::function<void()>& set);
    QString ProductFile(const QString& name) const;
    // Both files' contents, empty when missing.
    QByteArray ReadProductFile(const QString& name) const;
    // The start-up's state before EventOpen: initial globals, nothing saved.
    void FreshProcessState();

    QTemporaryDir Preferences;
    Data::ConnectionEntry TestEntry;
    // The test server's environment is hidden so that the start-up does not
    // take its connection from it; tests that want it set it again.
    AppTest::ScopedEnvironment Environment;
};
