#pragma once
// What the request tests share: the sign-up camp, a trigger that makes a
// statement fail, and counting the rows of a few tables.

#include "scheduling/signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace RequestsFixture {

using namespace SignupFixture;

// A trigger that makes a statement fail, dropped again when the test ends.
class FailingTrigger {
public:
    FailingTrigger(const QString& timing, const QString& table)
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_injected_failure %1 ON `%2` FOR EACH ROW SIGNAL SQLSTATE "
                                            "'45000' SET MESSAGE_TEXT='injected failure'")
                                 .arg(timing, table));
    }
    ~FailingTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_injected_failure")); }
};

// The rows of the tables a request window writes, to show that nothing changed.
inline QStringList WrittenRows()
{
    return PeopleFixture::TableImages(QStringLiteral("request"), QStringLiteral("RequestID")) +
           PeopleFixture::TableImages(QStringLiteral("gowith"), QStringLiteral("GoWithID")) +
           PeopleFixture::TableImages(QStringLiteral("ctkt"), QStringLiteral("CtktID")) +
           PeopleFixture::TableImages(QStringLiteral("log"), QStringLiteral("LogID"));
}

class SignupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }
    qint64 Kid(int index) const { return camp.Campers[static_cast<size_t>(index)]; }
    // The electives of a slot (0 day 2 A, 1 day 2 B, 2 day 3 A, 3 day 3 B): 0 archery, 1 swim, 2 craft.
    qint64 Elective(int slot, int which) const { return camp.Electives[static_cast<size_t>(slot * 3 + which)]; }
    SignupCamp camp;
};

}  // namespace RequestsFixture
