// The batch texts of the printouts give, event by event, exactly what the
// one-event routines give: staff lists, camper lists, staff with
// bunk and unit, detailed descriptions and chain ends, on a fixture with
// hidden tickets, inactive campers, campers away or busy elsewhere, levels,
// flags, nicknames, custom names and chains.

#include "reports_fixture.h"

#include "data/ItemTypes.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"
#include "reports/EventBatches.h"

namespace {

using namespace EventsFixture;

// One small camp is built, and the same texts are then asked for twice: once from the batch
// routines for a whole list of events, once event by event. The two results are compared with each
// other rather than with written-out texts, so a change made alike on both sides passes here. The
// people and tickets go in before the first batch call, because each batch is read once and its
// result is kept for the loops. The last two checks stand apart from the comparison and show that
// the fixture has something to print.
TEST_F(ReportsTest, BatchTextsAreTheOneEventTexts)
{
    Data::StktFlaggedWord = QStringLiteral("!");
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lakeside")}});
    const qint64 dana = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"),
                              {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unit}});
    const qint64 nick = Staff(QStringLiteral("Bo"), QStringLiteral("Ash"),
                              {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Bobo")}});
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    const qint64 bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), camp.Bunks[0]);
    const qint64 cy = Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), camp.Bunks[0], {{QStringLiteral("Active"), 0}});
    const qint64 dee = Camper(QStringLiteral("Dee"), QStringLiteral("Dunn"), camp.Bunks[1],
                              {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}});
    Camper(QStringLiteral("Eve"), QStringLiteral("Eng"), camp.Bunks[1]);

    QList<qint64> events;
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Swim")}});
    const qint64 c = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    const qint64 d = Event(camp.ActLoc, camp.EType, 2, camp.Periods[2]);
    const qint64 e = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    // 999999 is the id of no event made here. It shows that an unknown id among good ones spoils
    // neither the batch nor the texts of the other events.
    events << a << b << c << d << e << 999999;
    Chain(c, d);
    Chain(d, e);
    BunkTicket(a, camp.Bunks[0]);
    BunkTicket(a, camp.Bunks[1]);
    BunkTicket(c, camp.Bunks[0]);
    BunkTicket(e, camp.Bunks[1]);
    CamperTicket(b, bob);           // Bob is busy in a's period
    CamperTicket(a, cy);            // inactive, with a ticket
    CamperTicket(c, ann, true);     // hidden
    // Day 2 is the day before Dee's start, so her own ticket meets an event she is not yet in camp
    // for. On day 3, her first day, event e has a ticket for her bunk.
    CamperTicket(d, dee);
    StaffTicket(a, dana, 2, true);
    StaffTicket(a, nick, 1);
    StaffTicket(c, nick, 3);
    StaffTicket(e, ann);            // a camper on a staff ticket

    const QString end = Events::PlatformLineEnd();
    for (const QString& separator : {end, QStringLiteral("|")}) {
        const QHash<qint64, QString> staff = Reports::Batch::StaffListTexts(events, separator).value();
        const QHash<qint64, QString> campers = Reports::Batch::CamperListTexts(events, separator).value();
        for (const qint64 id : events) {
            SCOPED_TRACE(id);
            // An event missing from the hash gives an empty string, which equals an empty text.
            // The batch may therefore leave out events without staff, such as b and d.
            EXPECT_EQ(staff.value(id), Events::StaffListText(id, separator));
            EXPECT_EQ(campers.value(id), Events::CamperListText(id, separator));
        }
    }
    const QHash<qint64, QStringList> withBunk = Reports::Batch::StaffListsWithBunkAndUnit(events, true, true).value();
    QHash<qint64, Reports::Batch::ChainEnd> ends;
    EXPECT_TRUE(Reports::Batch::ChainEnds(events, ends));
    for (const bool withDate : {false, true}) {
        const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(events, withDate);
        for (const qint64 id : events) {
            SCOPED_TRACE(id);
            EXPECT_EQ(descriptions.value(id), Events::EventDescription(id, 2, withDate, true));
        }
    }
    const QHash<qint64, QString> headers = Reports::Batch::AllPeriodHeaders().value();
    for (const qint64 period : camp.Periods) EXPECT_EQ(headers.value(period), Events::PeriodHeaders(period));
    for (const qint64 id : events) {
        SCOPED_TRACE(id);
        EXPECT_EQ(withBunk.value(id), Events::StaffListWithTimeOff(id, true, true, false));
        // The unknown id has no period to compare.
        if (id != 999999) {
            EXPECT_EQ(ends.value(id).PeriodID, Events::GetEventPeriodID(id));
            // Together with the line above, this holds the one-event routine to the chain's end as
            // well. Event c lies in the second period, but its chain runs c, d, e, so all three
            // values have to be the period of e, the first one.
            EXPECT_EQ(ends.value(id).PeriodID, Events::GetEventPeriodID(Events::EventChainLast(id)));
        }
    }
    EXPECT_EQ(Events::CamperCount(a), 2) << "Ann; Bob is busy, Cy inactive, Dee not yet in camp, Eve";
    // The comparisons above would also hold between two empty texts.
    EXPECT_NE(Events::CamperListText(a, end), QString()) << "the fixture shows something";
}

}  // namespace
