// The schedule data export: the file's text for a small camp (who is listed
// on an event and who is not, quoting, namesakes), and no file after a
// refusal, a failed query, a Cancel or a failed write.

#include "integration/ScheduleExport.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using namespace EventsFixture;
using ExportOutcome = Integration::ScheduleExportResult::Outcome;

#ifdef Q_OS_WIN
const QString kScheduleTestLineEnd = QStringLiteral("\r\n");
#else
const QString kScheduleTestLineEnd = QStringLiteral("\n");
#endif

QString ReadScheduleFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Two events at day 2 (Tuesday 7/2/2024), period 1, a hidden one at the same
// time and an empty one in period 2. Staff: Dana "D" Ortiz (level 1, Cabin 1
// of the unit Seniors) and Eli Park (level 4, no bunk) on A; Dana on the
// hidden event. Campers of Cabin 1, which is ticketed on A twice: two Sam Lees
// (one also holding a ticket on A), Amy Fox (hidden ticket on A), Ben Cole
// (ticketed on B in the same slot) and Cal Dee (gone home the day before). Zoe Ng of Cabin 2 (no unit), also gone home,
// holds a ticket on A.
struct ScheduleCamp {
    qint64 A = 0, B = 0, Hidden = 0, Empty = 0;
};

ScheduleCamp MakeScheduleCamp()
{
    const Camp camp = MakeCamp();
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Dept, camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Sports Dept")}}));
    const qint64 area = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North Field")}});
    const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}, {QStringLiteral("AreaID"), area}});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), loc}}));
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}, {QStringLiteral("DisplayOrder"), 2}});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), unit}}));

    ScheduleCamp s;
    s.A = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    s.B = Event(camp.ActLoc, 0, 2, camp.Periods[0]);
    s.Hidden = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    s.Empty = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);

    const qint64 dana = Staff(QStringLiteral("Dana"), QStringLiteral("Ortiz"),
                              {{QStringLiteral("Nickname"), QStringLiteral("D")}, {QStringLiteral("BunkID"), camp.Bunks[0]}});
    const qint64 eli = Staff(QStringLiteral("Eli"), QStringLiteral("Park"));
    StaffTicket(s.A, eli, 4);
    StaffTicket(s.A, dana, 1);
    StaffTicket(s.Hidden, dana, 1);

    const QString dayBefore = SQLDate(DateOfDay(1));
    BunkTicket(s.A, camp.Bunks[0]);
    BunkTicket(s.A, camp.Bunks[0]);
    CamperTicket(s.A, Camper(QStringLiteral("Sam"), QStringLiteral("Lee"), camp.Bunks[0]));
    Camper(QStringLiteral("Sam"), QStringLiteral("Lee"), camp.Bunks[0]);
    CamperTicket(s.A, Camper(QStringLiteral("Amy"), QStringLiteral("Fox"), camp.Bunks[0]), true);
    CamperTicket(s.B, Camper(QStringLiteral("Ben"), QStringLiteral("Cole"), camp.Bunks[0]));
    Camper(QStringLiteral("Cal"), QStringLiteral("Dee"), camp.Bunks[0], {{QStringLiteral("EndDate"), dayBefore}});
    CamperTicket(s.A, Camper(QStringLiteral("Zoe"), QStringLiteral("Ng"), camp.Bunks[1], {{QStringLiteral("EndDate"), dayBefore}}));
    return s;
}

void UseScheduleWords()
{
    Data::BunkWord = QStringLiteral("Cabin");
    Data::UnitWord = QStringLiteral("Village");
    Data::StktLevel1Indicator = QStringLiteral("Lead");
    Data::StktLevel2Indicator = QStringLiteral("Asst");
    Data::StktLevel3Indicator = QStringLiteral("Tr");
    Data::PrintPriv = true;
}

// A display that stops at the report of step stopAt, or runs what it is
// given when a run begins.
class ScheduleTestDisplay : public ProgressDisplay {
public:
    explicit ScheduleTestDisplay(qint64 stopAt) : stopAt_(stopAt) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        class Run : public ProgressRun {
        public:
            explicit Run(qint64 stopAt) : stopAt_(stopAt) {}
            bool Report(qint64 done, qint64) override { return done != stopAt_; }

        private:
            qint64 stopAt_;
        };
        return std::make_unique<Run>(stopAt_);
    }

private:
    qint64 stopAt_;
};

class ScheduleExportTest : public DatabaseTest {
protected:
    QTemporaryDir folder;
    QString Path() const { return folder.filePath(QStringLiteral("ScheduleData.csv")); }
};

TEST_F(ScheduleExportTest, ListsStaffThenCampersPerEventWithTheirBunksAndUnits)
{
    UseScheduleWords();
    const ScheduleCamp s = MakeScheduleCamp();
    const auto result = Integration::ExportScheduleData(Path(), 0, Data::MaxDay);
    ASSERT_EQ(result.Result, ExportOutcome::Written);
    EXPECT_EQ(result.Events, 2);
    EXPECT_EQ(result.Lines, 6);

    const QString a = QString::number(s.A) + QStringLiteral(",1,Tuesday,2,\"7/2\",1,1,\"Sports Dept\",\"North Field\",Archery,Range,Regular,");
    const QString b = QString::number(s.B) + QStringLiteral(",1,Tuesday,2,\"7/2\",1,1,\"Sports Dept\",\"North Field\",Archery,Range,,");
    const QStringList expected = {
        QStringLiteral("EventID,Week,Day,DayOfCamp,Date,Period,PeriodOrder,Department,Area,Activity,Location,EventType,"
                       "Staff/Camper,FirstName,LastName,StaffLevel,Cabin,CabinOrder,Village,VillageOrder"),
        a + QStringLiteral("Staff,\"Dana \"\"D\"\"\",Ortiz,Lead,\"Cabin 1\",1,Seniors,2"),
        a + QStringLiteral("Staff,Eli,Park,,,,,"),
        // Namesakes in one bunk are two people, two lines; the one who also
        // holds a ticket, and the bunk ticketed twice, give no more.
        a + QStringLiteral("Camper,Sam,Lee,,\"Cabin 1\",1,Seniors,2"),
        a + QStringLiteral("Camper,Sam,Lee,,\"Cabin 1\",1,Seniors,2"),
        // Ticketed, so listed though gone home; her bunk has no unit.
        a + QStringLiteral("Camper,Zoe,Ng,,\"Cabin 2\",2,,"),
        b + QStringLiteral("Camper,Ben,Cole,,\"Cabin 1\",1,Seniors,2"),
    };
    EXPECT_EQ(ReadScheduleFile(Path()), expected.join(kScheduleTestLineEnd) + kScheduleTestLineEnd);

    // The range leaves out the days around it.
    const auto later = Integration::ExportScheduleData(Path(), 3, Data::MaxDay);
    ASSERT_EQ(later.Result, ExportOutcome::Written);
    EXPECT_EQ(ReadScheduleFile(Path()), expected.first() + kScheduleTestLineEnd);
}

TEST_F(ScheduleExportTest, StaffLinesFollowTheServersNameOrderWithATicketALine)
{
    UseScheduleWords();
    const qint64 event = MakeScheduleCamp().B;
    // Made in this order; the lines go by last name as the server orders
    // it ("Ábel" before "Adams", which a plain comparison of the letters
    // would not give), then first name, then StaffID; a person's two tickets
    // in the order they were made.
    const qint64 young = Staff(QStringLiteral("Ann"), QStringLiteral("Young"));
    const qint64 adams = Staff(QStringLiteral("Bob"), QStringLiteral("Adams"));
    const qint64 abel = Staff(QStringLiteral("Cy"), QStringLiteral("\u00C1bel"));
    const qint64 gone = Staff(QStringLiteral("Dee"), QStringLiteral("Gone"));
    StaffTicket(event, young, 3);
    StaffTicket(event, adams, 2);
    StaffTicket(event, abel, 1);
    StaffTicket(event, adams, 1);
    StaffTicket(event, gone, 1);
    // A ticket whose person has been deleted gives no line.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=?"), {Data::Id(gone)}));

    const auto result = Integration::ExportScheduleData(Path(), 0, Data::MaxDay);
    ASSERT_EQ(result.Result, ExportOutcome::Written);
    QStringList lines;
    for (const QString& line : ReadScheduleFile(Path()).split(kScheduleTestLineEnd, Qt::SkipEmptyParts))
        if (line.startsWith(QString::number(event) + QLatin1Char(',')) && line.section(QLatin1Char(','), 12, 12) == QLatin1String("Staff"))
            lines << line.section(QLatin1Char(','), 12, 15);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Staff,Cy,\"\u00C1bel\",Lead"), QStringLiteral("Staff,Bob,Adams,Asst"),
                                  QStringLiteral("Staff,Bob,Adams,Lead"), QStringLiteral("Staff,Ann,Young,Tr")}));
}

TEST_F(ScheduleExportTest, ARefusalAFailureOrACancelLeavesNoFileAndKeepsAnOldOne)
{
    UseScheduleWords();
    MakeScheduleCamp();
    struct Case {
        const char* Name;
        ExportOutcome Expected;
        std::function<void()> Before, After;
        qint64 StopAt = -1;
    };
    const std::vector<Case> cases = {
        {"no print right", ExportOutcome::Refused, [] { Data::PrintPriv = false; }, [] { Data::PrintPriv = true; }},
        {"the camper query fails", ExportOutcome::QueryFailed,
         [] { TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away")); },
         [] { TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt")); }},
        {"cancelled at the second event", ExportOutcome::Cancelled, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool oldFile : {false, true}) {
            QFile::remove(Path());
            if (oldFile) {
                QFile file(Path());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("old");
            }
            ScopedPrompter prompter;
            if (c.Expected == ExportOutcome::QueryFailed) prompter->ExpectPrefix(QString());
            std::shared_ptr<ProgressDisplay> previous;
            if (c.StopAt >= 0) previous = InstallProgressDisplay(std::make_shared<ScheduleTestDisplay>(c.StopAt));
            if (c.Before) c.Before();
            const auto result = Integration::ExportScheduleData(Path(), 0, Data::MaxDay);
            if (c.After) c.After();
            if (c.StopAt >= 0) InstallProgressDisplay(previous);
            EXPECT_EQ(result.Result, c.Expected);
            EXPECT_EQ(QFile::exists(Path()), oldFile);
            if (oldFile) {
                EXPECT_EQ(ReadScheduleFile(Path()), QStringLiteral("old"));
            }
            // No temporary file is left beside it either.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), oldFile ? 1 : 0);
        }
    }

    // A folder that does not exist cannot take the file.
    const QString nowhere = folder.filePath(QStringLiteral("missing/ScheduleData.csv"));
    const auto result = Integration::ExportScheduleData(nowhere, 0, Data::MaxDay);
    EXPECT_EQ(result.Result, ExportOutcome::WriteFailed);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
