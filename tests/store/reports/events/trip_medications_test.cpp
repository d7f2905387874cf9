// The trip medication printouts on a three-event trip whose people take
// medications stored under a key of the test's own: doses by person and by
// time, the as-needed list, the medical right, and no medication text in the
// trace or debug.log.

#include "reports/reports_fixture.h"
#include "reports/medication_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/Cipher.h"
#include "data/DebugLog.h"
#include "model/People.h"
#include "reports/events/TripMedications.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using MedicationFixture::AddMedication;

using namespace EventsFixture;

class TripMedicationsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The texts are enciphered under keys no installation has.
        People::CipherKeyPartA = QByteArray("trip test key one").toBase64();
        People::CipherKeyPartB = QByteArray("trip test key two").toBase64();
        Data::MedicalPriv = true;

        // After breakfast, bedtime, bedtime.
        const qint64 medTimes[3] = {1, 4, 4};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[i],
                                           {{QStringLiteral("MedicationTime"), medTimes[i]}}));
        for (int i = 0; i < 3; ++i) trip[i] = Event(camp.ActLoc, camp.EType, kTripDay, camp.Periods[i]);
        Chain(trip[0], trip[1]);
        Chain(trip[1], trip[2]);

        // Amy: on the first event by camper and bunk ticket, on the other two by camper ticket.
        amy = Person(QStringLiteral("Amy"), QStringLiteral("Avery"), kCamper,
                     {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("BirthDate"), QStringLiteral("2012-03-04")}});
        BunkTicket(trip[0], camp.Bunks[0]);
        for (const qint64 e : trip) CamperTicket(e, amy);
        AddMedication(amy, QStringLiteral("Ritalin"), QStringLiteral("10 mg"), {1, 0, 0, 1}, Day(-5), Day(5),
                      QStringLiteral("with food"));
        // A late arrival in Amy's cabin whose dose starts the day after the trip.
        cara = Person(QStringLiteral("Cara"), QStringLiteral("Cole"), kCamper, {{QStringLiteral("BunkID"), camp.Bunks[0]}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, cara,
                                       {{QStringLiteral("StartDate"), SQLDate(DateOfDay(kTripDay + 1))}}));
        AddMedication(cara, QStringLiteral("Claritin"), QStringLiteral("5 mg"), {1, 0, 0, 0}, Day(1), Day(9));
        // Ben: his ticket on the trip is hidden.
        ben = Person(QStringLiteral("Ben"), QStringLiteral("Brook"), kCamper,
                     {{QStringLiteral("BunkID"), camp.Bunks[1]}, {QStringLiteral("BirthDate"), QStringLiteral("2013-05-06")}});
        CamperTicket(trip[0], ben, true);
        AddMedication(ben, QStringLiteral("Zyrtec"), QStringLiteral("1 tab"), {1, 0, 0, 0}, Day(0), Day(0));
        AddMedication(ben, QStringLiteral("Inhaler"), QStringLiteral("2 puffs"), {0, 0, 0, 0}, Day(-9), Day(-8), {},
                      true, QStringLiteral("wheeze"));
        // Dan: staff on the last event, his nickname used; a dose that ends on the trip's day.
        dan = Person(QStringLiteral("Dan"), QStringLiteral("Diaz"), kDeptHead,
                    {{QStringLiteral("UseNickname"), 1},
                     {QStringLiteral("Nickname"), QStringLiteral("Danny")},
                     {QStringLiteral("BirthDate"), QStringLiteral("1990-11-12")}});
        StaffTicket(trip[2], dan);
        AddMedication(dan, QStringLiteral("Melatonin"), QStringLiteral("3 mg"), {0, 0, 0, 1}, Day(-20), Day(0));
        AddMedication(dan, QStringLiteral("Advil"), QStringLiteral("200 mg"), {0, 0, 0, 0}, Day(-9), Day(-8),
                      QStringLiteral("max 3 a day"), false, QStringLiteral("headache"));
        // Eve is not on the trip.
        const qint64 eve = Camper(QStringLiteral("Eve"), QStringLiteral("Earl"), camp.Bunks[1]);
        AddMedication(eve, QStringLiteral("Benadryl"), QStringLiteral("25 mg"), {1, 0, 0, 1}, Day(-5), Day(5), {}, true,
                      QStringLiteral("hives"));
    }
    void TearDown() override
    {
        People::ResetCipherKey();
        Data::MedicalPriv = false;
        ReportsTest::TearDown();
    }

    static constexpr qint64 kCamper = 14, kDeptHead = 4;
    static constexpr qint64 kTripDay = 2;  // Tuesday, July 2, 2024
    static QString Day(qint64 offset) { return SQLDate(DateOfDay(kTripDay + offset)); }


    QString Run(orvo::ReportCallback routine, qint64 eventId)
    {
        return Text(std::move(routine), {{QStringLiteral("EventID"), eventId}});
    }

    // Text from the left margin up to a column of the 80-column file, then more.
    static QString At(const QString& line, int column, const QString& text)
    {
        return line.leftJustified(column, QLatin1Char(' ')) + text;
    }

    static QString TripDate() { return LongDateText(QDateTime(DateOfDay(kTripDay), QTime(0, 0))); }
    QString Heading() const
    {
        const auto centred = [](const QString& text) { return QString((80 - text.size()) / 2, QLatin1Char(' ')) + text; };
        return centred(QStringLiteral("Medications Needed During This Trip")) + End() +
               centred(QStringLiteral("Archery Lessons")) + End() + centred(TripDate()) + End() +
               centred(QStringLiteral(" Week 1  Tuesday Periods 1 - 3")) + End() + End();
    }

    qint64 trip[3] = {0, 0, 0};
    qint64 amy = 0, ben = 0, cara = 0, dan = 0;
};

TEST_F(TripMedicationsTest, ByPersonListsEachDueDoseOnceAndThePrnOfThePeopleShown)
{
    const QString e = End();
    // The doses' column (30 % of the page) moves right, on every line, after
    // the widest date and time ("2 July 2024 After Breakfast" from column 8);
    // the PRN's dose under it moves with it. The people's lines are a table
    // of their own: their type column (35 %) moves right of the widest name
    // and birth date.
    const int dose = 36, type = 29;
    const QString amyLine = At(QStringLiteral("Amy Avery  3/4/2012"), type, QStringLiteral("Camper Cabin 1"));
    const auto expected = [&]() {
        return Heading() + e +
        // Amy's breakfast dose once (camper and bunk ticket), her bedtime dose once per event.
        amyLine + e +
        At(At(QString(), 8, TripDate() + QStringLiteral(" After Breakfast")), dose, QStringLiteral("Ritalin    10 mg")) +
        e + At(QString(), dose, QStringLiteral("with food")) + e +
        At(At(QString(), 8, TripDate() + QStringLiteral(" Bedtime")), dose, QStringLiteral("Ritalin    10 mg")) + e +
        At(QString(), dose, QStringLiteral("with food")) + e +
        At(At(QString(), 8, TripDate() + QStringLiteral(" Bedtime")), dose, QStringLiteral("Ritalin    10 mg")) + e +
        At(QString(), dose, QStringLiteral("with food")) + e +
        // Ben's hidden ticket still brings his dose; no heading for Cara, whose dose starts later.
        e + At(QStringLiteral("Ben Brook  5/6/2013"), type, QStringLiteral("Camper Cabin 2")) + e +
        At(At(QString(), 8, TripDate() + QStringLiteral(" After Breakfast")), dose, QStringLiteral("Zyrtec    1 tab")) + e +
        // The nickname in parentheses; a dose whose end date is the trip's day.
        e + At(QStringLiteral("Dan Diaz (Danny)  11/12/1990"), type, QStringLiteral("Department Head ")) + e +
        At(At(QString(), 8, TripDate() + QStringLiteral(" Bedtime")), dose, QStringLiteral("Melatonin    3 mg")) + e +
        e + e +
        // Ben's ticket is hidden: only Dan's as-needed medication (PRN off, information given).
        QStringLiteral("PRN") + e + e + At(QStringLiteral("Dan Diaz (Danny)  11/12/1990"), type, QStringLiteral("Department Head ")) + e +
        At(QString(), dose, QStringLiteral("Advil    200 mg    headache")) + e + At(QString(), dose, QStringLiteral("max 3 a day")) +
        e + e + e + orvo::ReportFooter;
    };
    // The heading names the trip from any event of it; the list is the same.
    for (const qint64 eventId : trip) {
        const QString text = Run(Reports::PrintTripMedications, eventId);
        EXPECT_EQ(text.toStdString(), expected().toStdString()) << eventId;
    }
}

TEST_F(TripMedicationsTest, ByTimeGroupsTheDosesByEventWithTheirPeople)
{
    const QString e = End();
    // The type column (30 % of the page) moves right, on every line, after
    // the widest person ("Dan Diaz (Danny)  11/12/1990" from column 4), the
    // doses' column (45 %) after the widest type ("Department Head", its
    // trailing blank not counted).
    const int typeAt = 33, doseAt = 49;
    const auto line = [&](const QString& person, const QString& type, const QString& dose) {
        return At(At(At(QString(), 4, person), typeAt, type), doseAt, dose) + e;
    };
    const QString amy = QStringLiteral("Amy Avery  3/4/2012");
    const QString text = Run(Reports::PrintMedicationsByTime, trip[0]);
    const QString expected =
        Heading() + e + QStringLiteral("After Breakfast ") + TripDate() + e + e +
        line(amy, QStringLiteral("Camper Cabin 1"), QStringLiteral("Ritalin    10 mg")) +
        At(QString(), doseAt, QStringLiteral("with food")) + e +
        line(QStringLiteral("Ben Brook  5/6/2013"), QStringLiteral("Camper Cabin 2"), QStringLiteral("Zyrtec    1 tab")) +
        // Cara's dose starts later: nothing under her group's heading from her.
        e + QStringLiteral("Bedtime ") + TripDate() + e + e +
        line(amy, QStringLiteral("Camper Cabin 1"), QStringLiteral("Ritalin    10 mg")) +
        At(QString(), doseAt, QStringLiteral("with food")) + e +
        e + QStringLiteral("Bedtime ") + TripDate() + e + e +
        line(amy, QStringLiteral("Camper Cabin 1"), QStringLiteral("Ritalin    10 mg")) +
        At(QString(), doseAt, QStringLiteral("with food")) + e +
        line(QStringLiteral("Dan Diaz (Danny)  11/12/1990"), QStringLiteral("Department Head "), QStringLiteral("Melatonin    3 mg")) + e + e +
        QStringLiteral("PRN") + e + e +
        At(At(At(QString(), 4, QStringLiteral("Dan Diaz (Danny)  11/12/1990")), typeAt, QStringLiteral("Department Head ")),
           doseAt, QStringLiteral("Advil    200 mg    headache")) +
        e + At(QString(), doseAt, QStringLiteral("max 3 a day")) + e + e + e + orvo::ReportFooter;
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST_F(TripMedicationsTest, NothingWithoutTheMedicalRightAndNoPrnSaidSo)
{
    Data::MedicalPriv = false;
    for (const auto routine : {Reports::PrintTripMedications, Reports::PrintMedicationsByTime})
        EXPECT_EQ(Run(routine, trip[0]), QString());

    // A trip without people: the heading, the PRN note and the footer.
    Data::MedicalPriv = true;
    const qint64 empty = Event(camp.ActLoc, camp.EType, kTripDay + 1, camp.Periods[0]);
    for (const auto routine : {Reports::PrintTripMedications, Reports::PrintMedicationsByTime}) {
        const QString text = Run(routine, empty);
        EXPECT_TRUE(text.endsWith(QStringLiteral("No PRN medications") + End() + End() + orvo::ReportFooter)) << text.toStdString();
    }
}

TEST_F(TripMedicationsTest, AFailedQueryEndsTheRunWithoutItsFooter)
{
    // The doses read medication itself; the as-needed list reads the meds view.
    for (const char* view : {"medication", "meds"}) {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(QLatin1String(view)));
        for (const auto routine : {Reports::PrintTripMedications, Reports::PrintMedicationsByTime}) {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error"));
            EXPECT_EQ(Run(routine, trip[0]), QString()) << view << " leaves no file";
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(QLatin1String(view)));
    }
}

TEST_F(TripMedicationsTest, NoMedicationTextReachesTheTraceOrDebugLog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    struct DebugOff {
        ~DebugOff()
        {
            Data::DebugInfo = Data::DebugSQL = Data::DebugLog = false;
            Globals::CloseDebugLog();
        }
    } debugOff;
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = true;
    TraceCapture trace;
    QString printed;
    for (const auto routine : {Reports::PrintTripMedications, Reports::PrintMedicationsByTime})
        printed += Run(routine, trip[0]);
    Globals::CloseDebugLog();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());

    EXPECT_TRUE(logged.contains(QStringLiteral("AS medevents"))) << "the log was written";
    EXPECT_FALSE(trace.Lines().isEmpty());
    for (const char* text : {"Ritalin", "10 mg", "with food", "Melatonin", "Advil", "headache", "max 3 a day", "Zyrtec"}) {
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << text;
        EXPECT_FALSE(trace.Text().contains(QLatin1String(text))) << text;
        EXPECT_FALSE(logged.contains(QLatin1String(text))) << text;
    }
}

}  // namespace
