// The health centre's medication printouts on one small camp: a nickname, a
// camper without a bunk, an inactive camper, a staff member's medication, an
// as-needed-only medication, two namesakes in one bunk and a medication name
// that does not decipher; medications just inside and just outside the range
// at either end. Lines are compared with their blanks collapsed and empty
// lines dropped; "<page>" marks the text file's page rule (it rules every new
// page, the first too) and "<footer>" the report's footer.

#include "reports/reports_fixture.h"
#include "reports/medication_fixture.h"

#include "camplife/MedicationPrintouts.h"
#include "data/Cipher.h"
#include "model/People.h"
#include "reports/launchers/Routines.h"

#include <QRegularExpression>

#include <array>

namespace {

using MedicationFixture::AddMedication;

using namespace EventsFixture;

class MedicationPrintoutsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        People::CipherKeyPartA = QByteArray("med printout key one").toBase64();
        People::CipherKeyPartB = QByteArray("med printout key two").toBase64();
        Data::MedicalPriv = true;

        const qint64 cabin1 = camp.Bunks[0], cabin2 = camp.Bunks[1];
        const qint64 amy = Camper(QStringLiteral("Amy"), QStringLiteral("Avery"), cabin1,
                                  {{QStringLiteral("UseNickname"), 1},
                                   {QStringLiteral("Nickname"), QStringLiteral("Ames")},
                                   {QStringLiteral("BirthDate"), QStringLiteral("2012-03-04")}});
        // Ends on the first day of the range; two breakfast doses.
        AddMedication(amy, QStringLiteral("Ritalin"), QStringLiteral("10 mg"), {1, 0, 0, 1}, QStringLiteral("2024-06-20"),
                      QStringLiteral("2024-07-01"), QStringLiteral("with food"));
        // Starts on the last day.
        AddMedication(amy, QStringLiteral("Claritin"), QStringLiteral("5 mg"), {1, 0, 0, 0}, QStringLiteral("2024-07-10"),
                      QStringLiteral("2024-07-20"));
        // No birth date; one dose in the range, two just outside it.
        const qint64 ben = Camper(QStringLiteral("Ben"), QStringLiteral("Brook"), cabin1);
        // An empty birth date as the table keeps it (the column takes no NULL).
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET BirthDate='0000-00-00', Seq=Seq+1 WHERE StaffID=?"),
                                     {Data::Id(ben)}));
        AddMedication(ben, QStringLiteral("Zyrtec"), QStringLiteral("1 tab"), {0, 0, 1, 0}, QStringLiteral("2024-07-05"),
                      QStringLiteral("2024-07-05"));
        AddMedication(ben, QStringLiteral("Early"), QStringLiteral("1"), {0, 1, 0, 0}, QStringLiteral("2024-06-01"),
                      QStringLiteral("2024-06-30"));
        AddMedication(ben, QStringLiteral("Late"), QStringLiteral("1"), {0, 1, 0, 0}, QStringLiteral("2024-07-11"),
                      QStringLiteral("2024-07-30"));
        // No bunk.
        const qint64 cal = Camper(QStringLiteral("Cal"), QStringLiteral("Cole"), 0,
                                  {{QStringLiteral("BirthDate"), QStringLiteral("2011-01-02")}});
        AddMedication(cal, QStringLiteral("Benadryl"), QStringLiteral("25 mg"), {0, 1, 0, 0}, QStringLiteral("2024-07-01"),
                      QStringLiteral("2024-07-10"));
        // Inactive.
        const qint64 ina = Camper(QStringLiteral("Ina"), QStringLiteral("Irwin"), cabin1,
                                  {{QStringLiteral("Active"), 0}});
        AddMedication(ina, QStringLiteral("Aspirin"), QStringLiteral("81 mg"), {1, 0, 0, 0}, QStringLiteral("2024-07-01"),
                      QStringLiteral("2024-07-10"));
        // A staff member living in Cabin 2.
        const qint64 dan = Person(QStringLiteral("Dan"), QStringLiteral("Diaz"), kDeptHead,
                                  {{QStringLiteral("BunkID"), cabin2},
                                   {QStringLiteral("BirthDate"), QStringLiteral("1990-11-12")}});
        AddMedication(dan, QStringLiteral("Melatonin"), QStringLiteral("3 mg"), {0, 1, 0, 0}, QStringLiteral("2024-07-02"),
                      QStringLiteral("2024-07-03"));
        // As needed only.
        const qint64 pat = Camper(QStringLiteral("Pat"), QStringLiteral("Pike"), cabin2,
                                  {{QStringLiteral("BirthDate"), QStringLiteral("2013-05-06")}});
        AddMedication(pat, QStringLiteral("Inhaler"), QStringLiteral("2 puffs"), {0, 0, 0, 0},
                      QStringLiteral("2024-06-25"), QStringLiteral("2024-07-25"), {}, true, QStringLiteral("wheeze"));
        // Namesakes in Cabin 2; the second one's medication name does not decipher.
        sam1 = Camper(QStringLiteral("Sam"), QStringLiteral("Smith"), cabin2,
                      {{QStringLiteral("BirthDate"), QStringLiteral("2012-01-01")}});
        sam2 = Camper(QStringLiteral("Sam"), QStringLiteral("Smith"), cabin2,
                      {{QStringLiteral("BirthDate"), QStringLiteral("2012-02-02")}});
        AddMedication(sam1, QStringLiteral("Zoloft"), QStringLiteral("50 mg"), {0, 0, 0, 1}, QStringLiteral("2024-07-03"),
                      QStringLiteral("2024-07-04"));
        AddMedication(sam2, {}, QStringLiteral("1 cap"), {0, 0, 0, 1}, QStringLiteral("2024-07-03"),
                      QStringLiteral("2024-07-04"));
    }
    void TearDown() override
    {
        People::ResetCipherKey();
        Data::MedicalPriv = false;
        ReportsTest::TearDown();
    }

    static constexpr qint64 kDeptHead = 4;


    // The report's lines, blanks collapsed, empty lines dropped, page breaks
    // as "<page>".
    QStringList Lines(orvo::ReportCallback routine, QVariantMap options = {})
    {
        options.insert(QStringLiteral("BeginDate"), QStringLiteral("2024-07-01"));
        options.insert(QStringLiteral("EndDate"), QStringLiteral("2024-07-10"));
        return Collapse(Text(std::move(routine), options));
    }
    static QStringList Collapse(QString text)
    {
        text.replace(QLatin1Char('\f'), QStringLiteral("\n<page>\n"));
        QStringList lines;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            const QString simple = line.simplified();
            if (simple == QString(80, QLatin1Char('-')))
                lines << QStringLiteral("<page>");  // the text file's page rule
            else if (simple.startsWith(QStringLiteral("Printed ")))
                lines << Footer();
            else if (!simple.isEmpty())
                lines << simple;
        }
        return lines;
    }
    static std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
    static QString Footer() { return QStringLiteral("<footer>"); }
    static QString Stars() { return QString(23, QLatin1Char('*')); }

    qint64 sam1 = 0, sam2 = 0;
};

TEST_F(MedicationPrintoutsTest, TimesListEachChosenBunksActiveCampersByTimeOfDay)
{
    const QString cabin1 = QString::number(camp.Bunks[0]), cabin2 = QString::number(camp.Bunks[1]);
    // No staff, no as-needed-only camper; namesakes apart.
    const QStringList cabin2Page{QStringLiteral("<page>"),          QStringLiteral("Camp Test"),
                                 QStringLiteral("Cabin Cabin 2"),   QStringLiteral("Before Bedtime"),
                                 QStringLiteral("Sam Smith 1/1/2012"), QStringLiteral("Sam Smith 2/2/2012"),
                                 Footer()};
    // Two breakfast doses give one line; the inactive camper is left out; no
    // birth date, nothing.
    const QStringList cabin1Page{QStringLiteral("<page>"),
                                 QStringLiteral("Camp Test"),
                                 QStringLiteral("Cabin Cabin 1"),
                                 QStringLiteral("After Breakfast"),
                                 QStringLiteral("Amy Avery (Ames) 3/4/2012"),
                                 QStringLiteral("After Dinner"),
                                 QStringLiteral("Ben Brook"),
                                 QStringLiteral("Before Bedtime"),
                                 QStringLiteral("Amy Avery (Ames) 3/4/2012"),
                                 Footer()};
    // Pages in list order; a page's first time keeps its caption though the
    // page before ended with the same time.
    EXPECT_EQ(Joined(Lines(Reports::PrintMedicationTimes, {{QStringLiteral("BunkList"), cabin2 + u',' + cabin1}})),
              Joined(cabin2Page + cabin1Page));
    EXPECT_EQ(Joined(Lines(Reports::PrintMedicationTimes, {{QStringLiteral("BunkList"), cabin1 + u',' + cabin2}})),
              Joined(cabin1Page + cabin2Page));
    // A bunk without anyone taking a medication then, and no bunks: nothing.
    EXPECT_TRUE(Lines(Reports::PrintMedicationTimes, {{QStringLiteral("BunkList"), QStringLiteral("999")}}).isEmpty());
    EXPECT_TRUE(Lines(Reports::PrintMedicationTimes, {{QStringLiteral("BunkList"), QString()}}).isEmpty());
}

TEST_F(MedicationPrintoutsTest, ListByBunkShowsEveryActivePersonsMedicationsDeciphered)
{
    const QStringList expected{
        // No bunk first, under the bunk word alone.
        QStringLiteral("<page>"), QStringLiteral("Camp Test"), QStringLiteral("Cabin"), QStringLiteral("Cal Cole 1/2/2011"),
        QStringLiteral("Benadryl 25 mg Lunch 7/1/2024 - 7/10/2024"), QStringLiteral("<page>"),
        QStringLiteral("Camp Test"), QStringLiteral("Cabin Cabin 1"), QStringLiteral("Amy Avery (Ames) 3/4/2012"),
        QStringLiteral("Ritalin 10 mg Breakfast Bedtime 6/20/2024 - 7/1/2024"), QStringLiteral("with food"),
        QStringLiteral("Claritin 5 mg Breakfast 7/10/2024 - 7/20/2024"), QStringLiteral("Ben Brook"),
        QStringLiteral("Zyrtec 1 tab Dinner 7/5/2024 - 7/5/2024"), QStringLiteral("<page>"),
        QStringLiteral("Camp Test"), QStringLiteral("Cabin Cabin 2"),
        // A name past the 35 % stop (28 columns) moves the birth dates' column
        // right on its bunk's page.
        QStringLiteral("Dan Diaz (Department Head) 11/12/1990"),
        QStringLiteral("Melatonin 3 mg Lunch 7/2/2024 - 7/3/2024"), QStringLiteral("Pat Pike 5/6/2013"),
        QStringLiteral("Inhaler 2 puffs PRN wheeze 6/25/2024 - 7/25/2024"), QStringLiteral("Sam Smith 1/1/2012"),
        QStringLiteral("Zoloft 50 mg Bedtime 7/3/2024 - 7/4/2024"), QStringLiteral("Sam Smith 2/2/2012"),
        Stars() + QStringLiteral(" 1 cap Bedtime 7/3/2024 - 7/4/2024"), Footer()};
    EXPECT_EQ(Joined(Lines(Reports::PrintMedicationList)), Joined(expected));
}

TEST_F(MedicationPrintoutsTest, ListByBunkKeepsBunksNamedAlikeButForCaseOnOnePage)
{
    const qint64 shouted = Bunk(QStringLiteral("CABIN 2"), 2);
    const qint64 zed = Camper(QStringLiteral("Zed"), QStringLiteral("Zane"), shouted,
                              {{QStringLiteral("BirthDate"), QStringLiteral("2010-10-10")}});
    AddMedication(zed, QStringLiteral("Tums"), QStringLiteral("1"), {0, 0, 1, 0}, QStringLiteral("2024-07-01"),
                  QStringLiteral("2024-07-01"));
    const QStringList lines = Lines(Reports::PrintMedicationList);
    EXPECT_EQ(lines.count(QStringLiteral("<page>")), 3);
    EXPECT_FALSE(lines.contains(QStringLiteral("Cabin CABIN 2")));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Zed Zane 10/10/2010"), QStringLiteral("Tums 1 Dinner 7/1/2024 - 7/1/2024"),
                           Footer()}));
}

TEST_F(MedicationPrintoutsTest, ListByDateShowsEachRecordInTheRangeWithoutNames)
{
    // On 80 columns the 10 % stop is 8 characters: the widest first date moves
    // the last dates' column right, the widest last date the medications', and
    // the asterisks (past 45 %) the doses', on every line; each record keeps
    // to its line.
    const auto record = [](const char* start, const char* end, const QString& rest) {
        return QLatin1String(start) + QLatin1Char(' ') + QLatin1String(end) + QLatin1Char(' ') + rest;
    };
    const QStringList expected{
        record("6/20/2024", "7/1/2024", QStringLiteral("Ritalin 10 mg Breakfast Bedtime")),
        record("6/25/2024", "7/25/2024", QStringLiteral("Inhaler 2 puffs PRN wheeze")),
        record("7/1/2024", "7/10/2024", QStringLiteral("Benadryl 25 mg Lunch")),
        record("7/1/2024", "7/10/2024", QStringLiteral("Aspirin 81 mg Breakfast")),
        record("7/2/2024", "7/3/2024", QStringLiteral("Melatonin 3 mg Lunch")),
        record("7/3/2024", "7/4/2024", QStringLiteral("Zoloft 50 mg Bedtime")),
        record("7/3/2024", "7/4/2024", Stars() + QStringLiteral(" 1 cap Bedtime")),
        record("7/5/2024", "7/5/2024", QStringLiteral("Zyrtec 1 tab Dinner")),
        record("7/10/2024", "7/20/2024", QStringLiteral("Claritin 5 mg Breakfast")),
        Footer()};
    EXPECT_EQ(Joined(Lines(Reports::PrintMedicationListByDate)), Joined(expected));
}

TEST_F(MedicationPrintoutsTest, MealTimesListEveryoneWithAMedicationThenNamesakesApart)
{
    const auto heading = [](const char* label) {
        return QStringList{QStringLiteral("<page>"), QStringLiteral("Camp Test"),
                           QStringLiteral("Campers with %1 Medications").arg(QLatin1String(label)),
                           QStringLiteral("7/1/2024 - 7/10/2024")};
    };
    // The inactive camper and the staff member too; no bunk first; no page for
    // as-needed only.
    const QStringList expected =
        heading("Breakfast") +
        QStringList{QStringLiteral("Amy Avery (Cabin 1)"), QStringLiteral("Ina Irwin (Cabin 1)")} +
        heading("Lunch") +
        QStringList{QStringLiteral("Cal Cole ()"), QStringLiteral("Dan Diaz (Cabin 2)")} +
        heading("Dinner") + QStringList{QStringLiteral("Ben Brook (Cabin 1)")} +
        heading("BedTime") +
        QStringList{QStringLiteral("Amy Avery (Cabin 1)"), QStringLiteral("Sam Smith (Cabin 2)"),
                    QStringLiteral("Sam Smith (Cabin 2)"), Footer()};
    EXPECT_EQ(Joined(Lines(Reports::PrintCampersWithMedications)), Joined(expected));
}

TEST_F(MedicationPrintoutsTest, NothingWithoutTheMedicalRightOrForAnEmptyRangeOrABadDate)
{
    Data::MedicalPriv = false;
    for (const auto routine : {Reports::PrintMedicationList, Reports::PrintMedicationListByDate,
                               Reports::PrintCampersWithMedications})
        EXPECT_TRUE(Lines(routine).isEmpty());
    Data::MedicalPriv = true;
    const QVariantMap empty{{QStringLiteral("BeginDate"), QStringLiteral("2025-01-01")},
                            {QStringLiteral("EndDate"), QStringLiteral("2025-01-02")},
                            {QStringLiteral("BunkList"), QString::number(camp.Bunks[0])}};
    QVariantMap bad = empty;
    bad.insert(QStringLiteral("BeginDate"), QStringLiteral("7/1/2024"));
    for (const auto routine : {Reports::PrintMedicationTimes, Reports::PrintMedicationList,
                               Reports::PrintMedicationListByDate, Reports::PrintCampersWithMedications}) {
        EXPECT_TRUE(Collapse(Text(routine, empty)).isEmpty());
        EXPECT_TRUE(Collapse(Text(routine, bad)).isEmpty());
    }
}

TEST_F(MedicationPrintoutsTest, TheReportButtonsFindTheRoutinesByName)
{
    Reports::ResetRoutines();
    for (const char* name : {"PrintMedicationTimes", "PrintMedicationList", "PrintMedicationListByDate",
                             "PrintCampersWithMedications"})
        EXPECT_TRUE(Reports::FindRoutine(QLatin1String(name))) << name;
}

}  // namespace
