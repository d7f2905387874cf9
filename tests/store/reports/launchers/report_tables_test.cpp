// Every report button whose printout is a table gives the same table in the
// preview, on a CSV file and on a text file, and keeps every word of its PDF
// file inside the printable area. Each button runs on one small camp four
// times. The preview's lines (the texts it draws on one line, a
// text that goes on where the one before it ended being one cell with it)
// of two cells or more are a table's rows, and so is a line right under one
// whose cells stand at the table's columns; the report's footer ends a
// table. Each row is a record of the CSV file, its fields the cells' texts,
// as many as the table has columns (the headings' row included), and one
// file is one set of fields: every table of it (each section, page or bunk)
// has as many, a text drawn at one place of the page in one field in every
// record; on the text file the cells the preview starts at one place start
// (or centre, or end) at one column on every line whose texts fit their
// columns, a cell's further lines under its first, and no text runs into
// the next column on a line where that column is empty.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"

#include "../../orvo/pdf_tools.h"
#include "../medication_fixture.h"
#include "../report_tables.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "orvo/Orvo.h"
#include "orvo/OutputKind.h"
#include "orvo/Seams.h"
#include "reports/launchers/Launch.h"

#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

namespace {

using namespace EventsFixture;

// A cell of the preview: where it begins across, its text.
struct Cell {
    qreal Left = 0;
    QString Text;
    qreal End = 0;  // where its last text ended across
};
// A line of the preview: its page and top, its cells from left to right.
struct Row : std::vector<Cell> {
    qint64 Page = 0, Top = 0;
    // The lines under it that may go on with it (see CheckTables).
    std::vector<Row> More;
    bool Counted = true;  // one of the table's rows, of its count of columns
    size_t Main = 0;      // its own cells, before those of lines joined to it
    bool Continued = false;  // the line under it holds the rest of its cells
    bool Rest = false;       // (a line joined to a row) the rest of its cells
    bool Wrapped = false;    // (a line joined to a row) lines of its cells the page wrapped
};

// The preview's lines of a run in the order first drawn, each its cells
// from left to right; a text drawn where the text before it on the line
// ended goes on that cell (an empty text is a cell of its own).
std::vector<Row> PreviewLines(const std::vector<orvo::DrawnText>& drawn)
{
    std::map<std::pair<qint64, qint64>, size_t> lineOf;
    std::vector<std::vector<orvo::DrawnText>> lines;
    for (const orvo::DrawnText& text : drawn) {
        const auto key = std::make_pair(text.Page, text.Top);
        auto at = lineOf.find(key);
        if (at == lineOf.end()) {
            at = lineOf.emplace(key, lines.size()).first;
            lines.emplace_back();
        }
        lines[at->second].push_back(text);
    }
    std::vector<Row> rows;
    for (std::vector<orvo::DrawnText>& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const orvo::DrawnText& a, const orvo::DrawnText& b) { return a.Left < b.Left; });
        Row row;
        row.Page = line.front().Page;
        row.Top = line.front().Top;
        qreal end = -1;
        bool lastEmpty = true;
        for (const orvo::DrawnText& text : line) {
            if (!row.empty() && !text.Text.isEmpty() && !lastEmpty && std::abs(text.Left - end) < 0.01)
                row.back().Text += text.Text;
            else
                row.push_back({text.Left, text.Text, text.End});
            row.back().End = std::max(row.back().End, text.End);
            end = text.End;
            lastEmpty = text.Text.isEmpty();
        }
        row.Main = row.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList Texts(const Row& row)
{
    QStringList texts;
    for (const Cell& cell : row) texts << cell.Text;
    return texts;
}

// A text's length without its blanks at the end.
qsizetype Held(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return end;
}

QString Shown(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields) quoted << QLatin1Char('[') + field + QLatin1Char(']');
    return quoted.join(QLatin1Char(' '));
}

// One button's run: the chooser's answers and the window's options.
struct Press {
    const char* Button;
    std::function<QList<qint64>(qint64 listCode)> Chosen;
    Reports::LaunchOptions Options;
    // Lines of label and value that stand apart from a table, by their first text.
    QStringList Apart = {};
};

class ReportTablesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::StaffPriv = Data::MedicalPriv = Data::PrintPriv = true;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::UnitWord = QStringLiteral("Unit");
        Data::CALWord = QStringLiteral("CAL");
        Data::CAL2Word = QStringLiteral("CAL2");
        Data::CITWord = QStringLiteral("CIT");
        Data::DayBegin = 1;
        Data::DayEnd = 3;
        orvo::ReportHeading = QStringLiteral("Camp Test");
        keptKind = Data::PrintTo;
        MakeCampPeople();
        Reports::SetRecordChooser([this](qint64 listCode) -> std::optional<QList<qint64>> { return chosen(listCode); });
        Reports::SetPeopleChooser([this](int kind) -> std::optional<QList<qint64>> { return chosen(-kind); });
    }
    void TearDown() override
    {
        Reports::SetRecordChooser(nullptr);
        Reports::SetPeopleChooser(nullptr);
        orvo::WatchDrawnTexts(nullptr);
        Data::PrintTo = keptKind;
        DatabaseTest::TearDown();
    }

    void MakeCampPeople()
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[i],
                                           {{QStringLiteral("Header1"), QStringLiteral("Period %1").arg(i + 1)},
                                            {QStringLiteral("Header2"), QStringLiteral("%1:00").arg(9 + i)}}));
        arts = Dept(QStringLiteral("Arts"), {{QStringLiteral("Description"), QStringLiteral("Arts and Crafts")}});
        lake = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        hill = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hill")}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), lake}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[1], {{QStringLiteral("UnitID"), hill}}));
        swim = Act(QStringLiteral("Swim"), arts, {{QStringLiteral("Description"), QStringLiteral("Swim Lessons")}});
        beach = ActLoc(swim, QStringLiteral("Beach"));

        const auto with = [](Data::ColumnValues a, const Data::ColumnValues& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const Data::ColumnValues lake1{{QStringLiteral("UnitID"), lake}, {QStringLiteral("BunkID"), camp.Bunks[0]}};
        const Data::ColumnValues hill2{{QStringLiteral("UnitID"), hill}, {QStringLiteral("BunkID"), camp.Bunks[1]}};
        dana = Person(QStringLiteral("Dana"), QStringLiteral("Lee"), 1,
                      with(lake1, {{QStringLiteral("Nickname"), QStringLiteral("Dee")},
                                   {QStringLiteral("UseNickname"), 1},
                                   {QStringLiteral("Dept1ID"), camp.Dept},
                                   {QStringLiteral("Dept1Target"), 60},
                                   {QStringLiteral("Dept2ID"), arts},
                                   {QStringLiteral("Dept2Target"), 40},
                                   {QStringLiteral("DayOff"), 2},
                                   {QStringLiteral("NitOff"), 4},
                                   {QStringLiteral("Veteran"), 1}}));
        eli = Person(QStringLiteral("Eli"), QStringLiteral("Ng"), 2,
                     with(hill2, {{QStringLiteral("Dept1ID"), arts},
                                  {QStringLiteral("Dept1Target"), 100},
                                  {QStringLiteral("DayOff"), 3},
                                  {QStringLiteral("NitOff"), 5},
                                  {QStringLiteral("EMail"), QStringLiteral("eli@example.org")}}));
        fay = Person(QStringLiteral("Fay"), QStringLiteral("Ford"), 3,
                     {{QStringLiteral("UnitID"), lake}, {QStringLiteral("Dept1ID"), camp.Dept},
                      {QStringLiteral("Dept1Target"), 100}, {QStringLiteral("DayOff"), 5}, {QStringLiteral("NitOff"), 1}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, lake, {{QStringLiteral("LeaderStaffID"), fay}}));
        // Ann's diet: one bunk's list has a diet, the other's none.
        ann = Person(QStringLiteral("Ann"), QStringLiteral("Avery"), 10,
                     with(lake1, {{QStringLiteral("BirthDate"), QStringLiteral("2012-07-02")},
                                  {QStringLiteral("Gender"), 2},
                                  {QStringLiteral("Diet"), QStringLiteral("No nuts")}}));
        bob = Person(QStringLiteral("Bob"), QStringLiteral("Brook"), 10,
                     with(lake1, {{QStringLiteral("BirthDate"), QStringLiteral("2013-07-03")}}));
        cam = Person(QStringLiteral("Cam"), QStringLiteral("Cole"), 10,
                     with(hill2, {{QStringLiteral("BirthDate"), QStringLiteral("2011-05-01")}}));
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), dana}, {QStringLiteral("ActID"), camp.Act},
                               {QStringLiteral("Level"), 2}});
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), eli}, {QStringLiteral("ActID"), swim},
                               {QStringLiteral("Level"), 3}});
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), ann}, {QStringLiteral("ActID"), camp.Act}});

        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                       {{QStringLiteral("BunkNameOnBunkSched"), 1},
                                        {QStringLiteral("StaffNameOnBunkSched"), 1},
                                        {QStringLiteral("BunkNameOnStaffSched"), 1}}));
        const qint64 archery = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
        BunkTicket(archery, camp.Bunks[0]);
        BunkTicket(archery, camp.Bunks[1]);
        StaffTicket(archery, dana, 2);
        CamperTicket(archery, ann);
        const qint64 swimming = Event(beach, camp.EType, 2, camp.Periods[1]);
        BunkTicket(swimming, camp.Bunks[0]);
        StaffTicket(swimming, eli);
        CamperTicket(swimming, bob);
        const qint64 fair = Event(camp.ActLoc, camp.EType, 3, camp.Periods[2],
                                  {{QStringLiteral("Custom"), QStringLiteral("Camp Fair")}});
        BunkTicket(fair, camp.Bunks[1]);
        StaffTicket(fair, eli);

        // The unit's default staff member's event, an event without a type,
        // a sign-up elective with a first choice not met.
        const qint64 lakeDefault = Staff(QStringLiteral("Lake"), QStringLiteral("Default"));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, lake, {{QStringLiteral("DefaultStaffID"), lakeDefault}}));
        StaffTicket(archery, lakeDefault);
        BunkTicket(Event(camp.ActLoc, 0, 3, camp.Periods[0]), camp.Bunks[0]);
        const qint64 elective = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
        const qint64 signup = Event(beach, elective, 2, camp.Periods[2]);
        // Archery offered as an elective too: a department's activity of two kinds.
        Event(camp.ActLoc, elective, 3, camp.Periods[1]);
        CamperTicket(signup, ann);
        Make(ItemType::Request, {{QStringLiteral("CamperStaffID"), cam}, {QStringLiteral("EventID"), signup},
                                 {QStringLiteral("Choice"), 1}});
        // Two counselors of a bunk off on one day; a time-off plan.
        Person(QStringLiteral("Gus"), QStringLiteral("Gray"), 1,
               with(lake1, {{QStringLiteral("DayOff"), 2}, {QStringLiteral("NitOff"), 6}}));
        const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, eli, {{QStringLiteral("TimeOffPlanID"), plan}}));
        // A camper of Ann's name; Bob leaves on 7/3.
        ann2 = Person(QStringLiteral("Ann"), QStringLiteral("Avery"), 10,
                      with(hill2, {{QStringLiteral("BirthDate"), QStringLiteral("2013-01-09")}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, bob, {{QStringLiteral("EndDate"), SQLDate(DateOfDay(3))}}));
        // A missing camper reported at the archery; Ann's medication.
        const qint64 office = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("office")},
                                                                    {QStringLiteral("Fullname"), QStringLiteral("Office")}});
        EXPECT_GT(TestDB::InsertRecord(ItemType::MissingPerson,
                                       {{QStringLiteral("StaffID"), ann},
                                        {QStringLiteral("EventID"), archery},
                                        {QStringLiteral("Extra"), 0},
                                        {QStringLiteral("ReportDate"), QDateTime(DateOfDay(1), QTime(9, 30))},
                                        {QStringLiteral("ReportByUserID"), office},
                                        {QStringLiteral("ReportNotes"), QStringLiteral("not at lineup")}}),
                  0);
        if (longNames) LengthenNames();
        MedicationFixture::AddMedication(ann, QStringLiteral("Ibuprofen"), QStringLiteral("200 mg"), {1, 0, 1, 0},
                                         SQLDate(DateOfDay(0)), SQLDate(DateOfDay(20)), QStringLiteral("with food"));
    }

    // Names, activities, departments, units and bunks longer than the
    // columns a text file gives them: each cell is broken within its column
    // there, or the columns widen where the page leaves room.
    void LengthenNames()
    {
        // Each as long as its column holds.
        const auto set = [](qint64 itemType, qint64 id, const QString& name, const QString& description) {
            Data::ColumnValues values{{QStringLiteral("Name"), name}};
            if (itemType == ItemType::Act)
                values.insert(values.end(), {{QStringLiteral("SignupName"), name}, {QStringLiteral("NameOnSchedules"), name}});
            if (!description.isEmpty()) values.push_back({QStringLiteral("Description"), description});
            EXPECT_TRUE(TestDB::SetColumns(itemType, id, values)) << name.toStdString();
        };
        set(ItemType::Act, camp.Act, QStringLiteral("Archery Field Sports"), QStringLiteral("Archery and Field Sports Lessons"));
        set(ItemType::Act, swim, QStringLiteral("Swimming Instruction"), QStringLiteral("Swimming Instruction for All"));
        set(ItemType::ActLoc, beach, QStringLiteral("Waterfront Docks A"), QString());
        set(ItemType::Dept, arts, QStringLiteral("Performing Arts"), QStringLiteral("Performing Arts and Theatre"));
        set(ItemType::Unit, lake, QStringLiteral("Lakeside Pines"), QString());
        set(ItemType::Bunk, camp.Bunks[0], QStringLiteral("Evergreen Ridge"), QStringLiteral("Evergreen Ridge North"));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, dana,
                                       {{QStringLiteral("Firstname"), QStringLiteral("Christina")},
                                        {QStringLiteral("Lastname"), QStringLiteral("Oyelaran-Whitfield")}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, eli,
                                       {{QStringLiteral("Firstname"), QStringLiteral("Maximilian")},
                                        {QStringLiteral("Lastname"), QStringLiteral("Kowalczyk")}}));
        for (const qint64 anns : {ann, ann2})
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, anns,
                                           {{QStringLiteral("Firstname"), QStringLiteral("Annabelle")},
                                            {QStringLiteral("Lastname"), QStringLiteral("Montgomery-Smith")}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, cam,
                                       {{QStringLiteral("Firstname"), QStringLiteral("Cameron")},
                                        {QStringLiteral("Lastname"), QStringLiteral("Castellanos")}}));
    }

    // The button's run on the output kind: the file's text, or for the
    // preview the texts it drew.
    QString Run(const Press& press, qint64 kind, std::vector<orvo::DrawnText>* drawn = nullptr)
    {
        Data::PrintTo = kind;
        output->FileName = output->FilePath(kind == orvo::kCSVFile   ? QStringLiteral("table.csv")
                                            : kind == orvo::kPDFFile ? QStringLiteral("table.pdf")
                                                                     : QStringLiteral("table.txt"));
        QFile::remove(output->FileName);
        chosen = [&press](qint64 listCode) { return press.Chosen ? press.Chosen(listCode) : QList<qint64>(); };
        // A report of several outputs draws several previews: their pages follow each other.
        if (drawn)
            orvo::WatchDrawnTexts([this, drawn](const orvo::DrawnText& text) {
                drawn->push_back(text);
                drawn->back().Page += 1000 * qint64(output->Previews.size());
            });
        const Reports::LaunchResult result = Reports::Launch(QString::fromLatin1(press.Button), press.Options);
        orvo::WatchDrawnTexts(nullptr);
        EXPECT_EQ(result.Outcome, Reports::LaunchOutcome::Ran) << press.Button << " on kind " << kind;
        if (kind == orvo::kTextFile) textColumns = orvo::TextColumns;
        if (kind == orvo::kPDFFile) return output->FileName;
        return kind == orvo::kScreen ? QString() : output->FileText();
    }

    // Checks one button's tables; the number of table rows the preview showed.
    int CheckTables(const Press& press);
    // Every button's tables, and the buttons that must show one did.
    void CheckEveryButton();

    Camp camp;
    ScopedPrompter prompter;
    ScopedOutput output;
    qint64 keptKind = 0;
    std::function<QList<qint64>(qint64)> chosen;
    qint64 arts = 0, lake = 0, hill = 0, swim = 0, beach = 0;
    qint64 dana = 0, eli = 0, fay = 0, ann = 0, ann2 = 0, bob = 0, cam = 0;
    bool longNames = false;
    qint64 textColumns = 80;  // the last text file's width
};

class ReportTablesLongNamesTest : public ReportTablesTest {
protected:
    void SetUp() override
    {
        longNames = true;
        ReportTablesTest::SetUp();
    }
};

int ReportTablesTest::CheckTables(const Press& press)
{
    std::vector<orvo::DrawnText> drawn;
    Run(press, orvo::kScreen, &drawn);
    const QString csvText = Run(press, orvo::kCSVFile);
    const QString text = Run(press, orvo::kTextFile);
    const std::vector<QStringList> csv = ReportTables::ParseCsv(csvText);
    const QStringList lines = ReportTables::TextLines(text);
    const std::vector<Row> preview = PreviewLines(drawn);
    QStringList problems;

    // On paper every word stands inside the printable area.
    const QString pdf = Run(press, orvo::kPDFFile);
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    for (const PdfTools::Word& word : pages.Words) {
        const QSizeF paper = pages.Sizes.at(size_t(word.Page));
        if (word.XMin < orvo::MarginLeft * 72 - 0.5 || word.XMax > paper.width() - orvo::MarginRight * 72 + 0.5 ||
            word.YMin < orvo::MarginTop * 72 - 0.5 || word.YMax > paper.height() - orvo::MarginBottom * 72 + 0.5)
            problems << QStringLiteral("on paper [%1] stands outside the printable area (%2 to %3 across on a page %4 "
                                       "wide)")
                            .arg(word.Text)
                            .arg(word.XMin)
                            .arg(word.XMax)
                            .arg(paper.width());
    }

    // Files whose tables differ in their columns by design: a sociogram has
    // a column for each camper of its bunk; the request scores put the
    // overall scores above the table of first choices by activity. Each of
    // their tables keeps one set of columns; every other file is one set
    // of columns in all its tables.
    static const std::set<QString> severalTables{QStringLiteral("cmdSociogram"), QStringLiteral("cmdRequestsScores")};
    const bool oneSet = !severalTables.count(QLatin1String(press.Button));

    // The tables: runs of lines of two cells or more. A line right under a
    // row of a table is a row of it too, of one cell or more, when its cells
    // stand at the table's columns (a row whose other cells the report left
    // empty); one that starts right of the table's first column elsewhere
    // may go on with that row (a tab that found its column passed goes on on
    // the next line). So may a line of one text at the page's left edge
    // start a row, when the line right under it starts right of it and goes
    // on with it in a record of the CSV file (a first cell wide enough to
    // pass the next column's stop).
    qint64 step = std::numeric_limits<qint64>::max();
    for (size_t i = 1; i < preview.size(); ++i)
        if (preview[i].Page == preview[i - 1].Page && preview[i].Top > preview[i - 1].Top)
            step = std::min(step, preview[i].Top - preview[i - 1].Top);
    const auto tallest = [](const Row& row) {
        qsizetype lines = 1;
        for (const Cell& cell : row) lines = std::max(lines, ReportTables::TextLines(cell.Text).size());
        return lines;
    };
    const auto startsRow = [&](size_t i) {
        if (i + 1 >= preview.size()) return false;
        const Row& line = preview[i];
        const Row& next = preview[i + 1];
        if (line.size() != 1 || line.front().Left > 1 || next.Page != line.Page || next.Top <= line.Top ||
            next.Top - line.Top > step * tallest(line) || next.front().Left <= line.front().Left + 1)
            return false;
        const QStringList fields = Texts(line) + Texts(next);
        return std::any_of(csv.begin(), csv.end(),
                           [&fields](const QStringList& record) { return record.mid(0, fields.size()) == fields; });
    };
    std::vector<std::vector<Row>> tables;
    bool inTable = false;
    for (size_t i = 0; i < preview.size(); ++i) {
        const Row& line = preview[i];
        // The report's footer ends a table, however close under it.
        if (line.size() == 1 && line.front().Text == orvo::ReportFooter) {
            inTable = false;
            continue;
        }
        if (inTable && line.Page == preview[i - 1].Page && line.Top > preview[i - 1].Top &&
            line.Top - preview[i - 1].Top <= step * tallest(preview[i - 1])) {
            const auto atColumns = [&] {
                for (const Cell& cell : line) {
                    bool found = false;
                    for (const Row& row : tables.back())
                        for (const Cell& column : row) found = found || std::abs(column.Left - cell.Left) < 0.01;
                    if (!found) return false;
                }
                return true;
            };
            if (atColumns() && !press.Apart.contains(line.front().Text)) {
                tables.back().push_back(line);
                continue;
            }
            if (line.front().Left > tables.back().front().front().Left + 1) {
                tables.back().back().More.push_back(line);
                continue;
            }
        }
        if ((line.size() < 2 && !startsRow(i)) || press.Apart.contains(line.front().Text)) {
            inTable = false;
            continue;
        }
        if (!inTable) tables.emplace_back();
        tables.back().push_back(line);
        inTable = true;
    }
    // A row short of the table's cells (of the file's, where it is one set
    // of columns) whose line under it holds the rest of them (a tab on the
    // page that found its column passed goes on on the next line), or lines
    // of its cells the page wrapped at its edge (each under a cell of the
    // row, none at its first column): one row.
    size_t widestInFile = 0;
    for (const std::vector<Row>& table : tables)
        for (const Row& row : table) widestInFile = std::max(widestInFile, row.size());
    for (std::vector<Row>& table : tables) {
        size_t widest = oneSet ? widestInFile : 0;
        for (const Row& row : table) widest = std::max(widest, row.size());
        const auto same = [](const Cell& a, const Cell& b) { return std::abs(a.Left - b.Left) < 0.01; };
        // Whether the line goes on with the row's lines so far (its own and
        // those joined to it), and how.
        const auto goesOn = [&](const Row& row, const std::vector<Row>& more, const Row& line) {
            const Row& lowest = more.empty() ? row : more.back();
            if (line.Page != lowest.Page || line.Top <= lowest.Top || line.Top - lowest.Top > step) return 0;
            size_t had = row.size();
            for (const Row& m : more) had += m.Wrapped ? 0 : m.size();
            if (had < widest && line.front().Left > lowest.back().Left + 1 && had + line.size() <= widest) return 1;
            const auto at = [&](const Cell& cell) {
                const auto shows = [&](const Cell& c) { return same(c, cell) && !c.Text.isEmpty(); };
                return std::any_of(row.begin(), row.end(), shows) ||
                       std::any_of(more.begin(), more.end(),
                                   [&](const Row& m) { return std::any_of(m.begin(), m.end(), shows); });
            };
            if (!same(line.front(), row.front()) && std::all_of(line.begin(), line.end(), at)) return 2;
            return 0;
        };
        std::vector<Row> joined;
        for (Row& row : table) {
            // Lines joined to the row already: those that go on with it first.
            std::vector<Row> going, rest = std::move(row.More);
            row.More.clear();
            size_t k = 0;
            for (; k < rest.size(); ++k) {
                const int how = goesOn(row, going, rest[k]);
                if (how == 0) break;
                rest[k].Rest = how == 1;
                rest[k].Wrapped = how == 2;
                going.push_back(rest[k]);
            }
            row.Continued = !going.empty();
            row.More = going;
            row.More.insert(row.More.end(), rest.begin() + qsizetype(k), rest.end());
            // A row of the table that goes on with the row before it.
            if (!joined.empty() && (joined.back().More.empty() || joined.back().Continued)) {
                Row& above = joined.back();
                std::vector<Row> aboveGoing;
                for (const Row& m : above.More)
                    if (m.Rest || m.Wrapped) aboveGoing.push_back(m);
                if (aboveGoing.size() == above.More.size()) {
                    const int how = goesOn(above, aboveGoing, row);
                    if (how != 0) {
                        std::vector<Row> under = std::move(row.More);
                        row.More.clear();
                        row.Rest = how == 1;
                        row.Wrapped = how == 2;
                        above.More.push_back(row);
                        above.More.insert(above.More.end(), under.begin(), under.end());
                        above.Continued = true;
                        continue;
                    }
                }
            }
            joined.push_back(row);
        }
        table = joined;
    }
    // Such a line goes on with its row where the CSV file has them in one
    // record (a stay's dates under a staff line); otherwise it is a line of
    // its own (a medication under its camper), checked as a row of the file
    // when it has two cells or more.
    for (std::vector<Row>& table : tables) {
        std::vector<Row> resolved;
        for (Row& row : table) {
            if (row.More.empty()) {
                resolved.push_back(row);
                continue;
            }
            Row merged = row;
            merged.More.clear();
            for (const Row& more : row.More) {
                if (!more.Wrapped) {
                    merged.insert(merged.end(), more.begin(), more.end());
                    continue;
                }
                // A wrapped line goes on the text of the cell above it.
                for (const Cell& cell : more)
                    for (auto c = merged.rbegin(); c != merged.rend(); ++c)
                        if (std::abs(c->Left - cell.Left) < 0.01 && !c->Text.isEmpty()) {
                            c->Text += QLatin1Char(' ') + cell.Text;
                            break;
                        }
            }
            merged.Main = row.Main;
            for (const Row& more : row.More) merged.Main += more.Rest ? more.size() : 0;
            if (std::find(csv.begin(), csv.end(), Texts(merged)) != csv.end()) {
                resolved.push_back(merged);
                continue;
            }
            const std::vector<Row> more = row.More;
            row.More.clear();
            resolved.push_back(row);
            for (Row line : more)
                if (line.size() >= 2) {
                    line.Counted = false;
                    resolved.push_back(line);
                }
        }
        table = resolved;
    }
    int rows = 0;
    size_t record = 0;
    qsizetype textLine = 0;
    const qsizetype pageWidth = textColumns;
    // Lists whose rows stand on one line of the text file wherever the page's width holds them.
    const std::set<QString> oneLine{QStringLiteral("cmdStaffList"), QStringLiteral("cmdBunkList")};
    // One file is one set of fields: every row of every table in it (each
    // section, page or bunk) has as many cells as the widest.
    size_t columns = 0;
    const Row* widestRow = nullptr;
    const auto widen = [&columns, &widestRow](const std::vector<Row>& table) {
        for (const Row& row : table)
            if (row.Counted && row.Main > columns) {
                columns = row.Main;
                widestRow = &row;
            }
    };
    if (oneSet)
        for (const std::vector<Row>& table : tables) widen(table);
    // The field of each place the preview draws a text at, and the row
    // that first had a text there.
    std::map<qint64, std::pair<size_t, const Row*>> fieldAt;
    for (const std::vector<Row>& table : tables) {
        if (!oneSet) {
            columns = 0;
            widen(table);
            fieldAt.clear();
        }
        // The CSV side: each row a record of its texts, as many as the
        // file's tables have columns (a stay's dates under a staff line
        // joined to it), a text the preview draws at one place in one field
        // of every record (a column one thing in every row), and no field
        // of blanks alone.
        for (const Row& row : table) {
            ++rows;
            const QStringList texts = Texts(row);
            if (row.Counted && row.Main != columns)
                problems << QStringLiteral("a row of %1 cells in a table of %2 columns: ")
                                    .arg(row.Main)
                                    .arg(columns) +
                                Shown(texts) + QStringLiteral(" (the widest: ") + Shown(Texts(*widestRow)) +
                                QLatin1Char(')');
            for (size_t k = 0; row.Counted && k < row.Main; ++k) {
                if (row[k].Text.trimmed().isEmpty()) continue;
                const auto [at, first] = fieldAt.try_emplace(qRound64(row[k].Left * 100), k, &row);
                if (!first && at->second.first != k)
                    problems << QStringLiteral("[%1] is field %2 of its record, the text at its place in %3 is field %4")
                                    .arg(row[k].Text)
                                    .arg(k + 1)
                                    .arg(Shown(Texts(*at->second.second)))
                                    .arg(at->second.first + 1);
            }
            size_t found = record;
            while (found < csv.size() && csv[found] != texts) ++found;
            if (found < csv.size()) {
                record = found + 1;
                for (const QString& field : csv[found])
                    if (!field.isEmpty() && field.trimmed().isEmpty())
                        problems << QStringLiteral("a field of blanks in the record of ") + Shown(texts);
            } else {
                problems << QStringLiteral("no CSV record holds the row ") + Shown(texts);
            }
        }

        // The text side: each row's cells in order on one line (the cells of
        // a line joined to it, such as a stay's dates, on it or under it);
        // every word of a cell in its column, from its line down, until the
        // next column.
        struct Placed {
            const Row* Line;
            size_t Cell;
            qsizetype Start, Length;
        };
        std::map<qint64, std::vector<Placed>> byPlace;
        // Where the rows' own cells start on the text file's lines, with the
        // cell each is of; the places of the preview that cells of one row
        // stand at (two places of one table).
        std::map<qsizetype, std::map<qsizetype, const Cell*>> starting;
        std::set<std::pair<qint64, qint64>> together;
        for (const Row& row : table) {
            std::vector<size_t> cells;
            for (size_t k = 0; k < row.size(); ++k)
                if (!row[k].Text.trimmed().isEmpty()) cells.push_back(k);
            if (cells.empty()) continue;
            std::vector<qsizetype> at(cells.size(), -1), lineOf(cells.size(), -1);
            for (qsizetype i = textLine; i < lines.size() && at.front() < 0; ++i) {
                qsizetype line = i, from = 0;
                bool all = true;
                for (size_t c = 0; c < cells.size() && all; ++c) {
                    const QString first = ReportTables::TextLines(row[cells[c]].Text).first().trimmed();
                    const QString word = first.section(QLatin1Char(' '), 0, 0);
                    qsizetype start = ReportTables::WordAt(lines[line], word, from);
                    // A row's own cells stand on its line; the lines joined
                    // to it (a stay's dates) may stand under it.
                    for (qsizetype down = line + 1; cells[c] >= row.Main && start < 0 && down < std::min(lines.size(), line + 4); ++down)
                        if ((start = ReportTables::WordAt(lines[down], word, 0)) >= 0) line = down;
                    all = start >= 0;
                    // Where the text begins, its blanks before the first letter included.
                    const QString whole = ReportTables::TextLines(row[cells[c]].Text).first();
                    at[c] = std::max<qsizetype>(0, start - whole.indexOf(first));
                    lineOf[c] = line;
                    from = start + ReportTables::Common(lines[line].mid(start), first);
                }
                if (!all) std::fill(at.begin(), at.end(), -1);
            }
            if (at.front() < 0) {
                problems << QStringLiteral("no line of the text file holds the row ") + Shown(Texts(row));
                continue;
            }
            textLine = lineOf.front() + 1;
            bool rowOnOneLine = true;
            for (size_t c = 0; c < cells.size(); ++c) {
                const Cell& cell = row[cells[c]];
                // Its column ends where the next cell of its line starts.
                qsizetype end = -1;
                for (size_t n = c + 1; n < cells.size() && end < 0; ++n)
                    if (lineOf[n] == lineOf[c]) end = at[n];
                QString expected = cell.Text, read;
                expected.remove(QRegularExpression(QStringLiteral("\\s")));
                qsizetype line = lineOf[c];
                qsizetype first = 0;
                // The cell's own empty lines stand empty in its column too.
                qsizetype empty = ReportTables::TextLines(cell.Text).count(QString());
                for (; line < lines.size() && read.size() < expected.size(); ++line) {
                    QString chunk = lines[line].mid(at[c], end < 0 ? -1 : end - at[c]);
                    if (line == lineOf[c]) first = Held(chunk);
                    chunk.remove(QRegularExpression(QStringLiteral("\\s")));
                    if (chunk.isEmpty() && empty-- > 0) continue;
                    if (chunk.isEmpty() || !expected.startsWith(read + chunk)) break;
                    read += chunk;
                }
                if (read != expected)
                    problems << QStringLiteral("the words of [%1] are not all in its column on the text file (read [%2])")
                                    .arg(cell.Text, read);
                // A text whose row's other cells are empty ones printed where
                // it ends (a group's head on a line of its own) stands alone
                // on its line and may run on over the empty columns.
                bool alone = true;
                for (size_t k = 0; k < row.Main; ++k)
                    if (k != cells[c]) alone = alone && row[k].Text.isEmpty() && std::abs(row[k].Left - cell.End) < 0.01;
                if (cells[c] < row.Main && !alone)
                    for (qsizetype l = lineOf[c]; l < std::max(line, lineOf[c] + 1) && l < lines.size(); ++l)
                        starting[l].emplace(at[c], &cell);
                for (const size_t other : cells)
                    if (cells[c] < row.Main && other < row.Main)
                        together.emplace(qRound64(cell.Left * 100), qRound64(row[other].Left * 100));
                if (cells[c] < row.Main &&
                    (line - lineOf[c] > ReportTables::TextLines(cell.Text).size() || lineOf[c] != lineOf.front()))
                    rowOnOneLine = false;
                byPlace[qRound64(cell.Left * 100)].push_back({&row, cells[c], at[c], first});
            }
            // A row of one line on the preview whose every text is no wider
            // than an equal share of the page's width among the table's
            // columns (which every column has, or what it needs) is one
            // line, each of its cells as many lines as it has.
            const qsizetype share = columns > 0 ? (pageWidth - qsizetype(columns) + 1) / qsizetype(columns) : pageWidth;
            bool withinShares = true;
            for (const size_t k : cells) {
                if (k >= row.Main) continue;
                for (const QString& part : ReportTables::TextLines(row[k].Text)) withinShares = withinShares && Held(part) <= share;
            }
            if (oneLine.count(QLatin1String(press.Button)) && row.size() == row.Main && withinShares && !rowOnOneLine)
                problems << QStringLiteral("a row whose texts fit an equal share of the page is not one line on the text "
                                           "file: ") +
                                Shown(Texts(row));
        }
        // Where the preview starts cells at one place, the text file starts
        // them at one column, or centres or ends them at one (a column whose
        // texts are centred or set right).
        for (const auto& [place, placed] : byPlace) {
            std::set<qsizetype> lefts, centres, ends;
            for (const Placed& p : placed) {
                lefts.insert(p.Start);
                centres.insert(2 * p.Start + p.Length);
                ends.insert(p.Start + p.Length);
            }
            const auto near = [](const std::set<qsizetype>& values, qsizetype within) {
                return values.empty() || *values.rbegin() - *values.begin() <= within;
            };
            if (!near(lefts, 0) && !near(centres, 1) && !near(ends, 0)) {
                QStringList where;
                for (const Placed& p : placed) where << QStringLiteral("[%1] at %2").arg((*p.Line)[p.Cell].Text).arg(p.Start);
                problems << QStringLiteral("texts the preview starts at one place stand apart on the text file: ") +
                                where.join(QStringLiteral(", "));
            }
        }
        // A column's room ends at the next column on every line of the
        // table, a blank before it: where the preview starts cells (the
        // rows' own) at one place, no text that the preview ends left of
        // that place runs into their column on the text file, on a line
        // where that column is empty too.
        for (const auto& [place, placed] : byPlace) {
            std::set<qsizetype> lefts;
            bool own = true;
            for (const Placed& p : placed) {
                lefts.insert(p.Start);
                own = own && p.Cell < p.Line->Main;
            }
            if (!own || lefts.size() != 1 || *lefts.begin() == 0) continue;
            const qsizetype start = *lefts.begin();
            const qreal left = (*placed.front().Line)[placed.front().Cell].Left;
            for (const auto& [l, starts] : starting)
                for (auto one = starts.begin(); one != starts.end(); ++one) {
                    const Cell& cell = *one->second;
                    if (one->first >= start || cell.End > left + 0.01 || !together.count({qRound64(cell.Left * 100), place}))
                        continue;
                    // The cell's text on the line: up to the next cell that starts there.
                    const auto next = std::next(one);
                    const qsizetype to = next == starts.end() ? lines[l].size() : next->first;
                    if (one->first + Held(lines[l].mid(one->first, to - one->first)) >= start)
                        problems << QStringLiteral("[%1] runs into the column at %2 on the text file's line [%3]")
                                        .arg(cell.Text)
                                        .arg(start)
                                        .arg(lines[l]);
                }
        }
    }
    if (!problems.isEmpty())
        ADD_FAILURE() << press.Button << (press.Options.StaffWithNoText.isEmpty() ? std::string() : " " + press.Options.StaffWithNoText.toStdString())
                      << ":\n  " << problems.join(QStringLiteral("\n  ")).toStdString() << "\nCSV file:\n"
                      << csvText.toStdString() << "\nText file:\n" << text.toStdString();
    return rows;
}

// The buttons whose printout has a table on this camp: the schedules, the
// lists and the summaries. Each must show one, so that the test over every
// button cannot pass for want of rows.
const char* const kTableButtons[] = {
    "cmdBunkSchedules", "cmdStaffSchedules", "cmdActSchedule", "cmdDeptSchedulesTime", "cmdDeptSchedulesStaff",
    "cmdCamperBunkSchedule", "cmdCamperSchedByBunk", "cmdCamperSchedules", "cmdSignupSheets",
    "cmdCounselorBunking", "cmdBunkList", "cmdStaffList", "cmdSkills", "cmdSkillLevel", "cmdNo",
    "cmdTimeOffStaffList", "cmdDeptStaffList", "cmdAlphaList", "cmdIncompleteSignup", "cmdDisappointed",
    "cmdBirthdays", "cmdDuplicateNames", "cmdRequestsScores", "cmdNoBunkCounselor", "cmdEventList",
    "cmdMissingPeople", "cmdActivityListParents", "cmdDeptActivitySummary", "cmdMedListCounselor", "cmdAllMeds",
    "cmdAllMeds1", "cmdBunkActSum", "cmdETypeActSum", "cmdUnitActSum", "cmdBunkCounselorCoverage",
    "cmdStaffDeptMix", "cmdTimeOff", "cmdTimeOffByPlan",
};

void ReportTablesTest::CheckEveryButton()
{
    Press press{nullptr, nullptr, {}};
    press.Chosen = [this](qint64 listCode) -> QList<qint64> {
        switch (listCode) {
        case ItemType::Bunk: return {camp.Bunks[0], camp.Bunks[1]};
        case ItemType::Unit: return {lake, hill};
        case ItemType::Act: return {camp.Act, swim};
        case ItemType::ActActLoc: return {camp.ActLoc, beach};
        case ItemType::Dept: return {camp.Dept, arts};
        case -1: return {dana, eli};  // staff
        case -2: return {dana, ann};  // everyone
        case -3: return {ann, bob};   // campers
        default: return {};
        }
    };
    press.Options.EventDayOfCamp = 1;
    press.Options.FirstPeriodID = camp.Periods[0];
    press.Options.LastPeriodID = camp.Periods[2];
    press.Options.ActListDateText = press.Options.MedDateText = QStringLiteral("7/1/2024");
    press.Options.DepartureDateText = QStringLiteral("7/3/2024");
    press.Options.SkillLevelText = QStringLiteral("1");
    // The unit roster's leaders stand above its table, a label and a name each.
    press.Apart = {QStringLiteral("Unit Leader:"), QStringLiteral("Assistant Unit Leader:")};

    std::set<QString> shown;
    for (const Reports::Launcher& row : Reports::Launchers()) {
        // The users' own rules print what each rule finds; this camp has none.
        if (row.Button == QLatin1String("cmdCustomRules")) continue;
        const QByteArray button = row.Button.toLatin1();
        press.Button = button.constData();
        // "Staff with no" is a button of seven lists.
        const QStringList lists = row.Button == QLatin1String("cmdNo")
                                      ? QStringList{QStringLiteral("Birth Date"), QStringLiteral("Department"),
                                                    QStringLiteral("EMail Address"), QStringLiteral("Skills"),
                                                    QStringLiteral("Time Off"), QStringLiteral("Gender"),
                                                    QStringLiteral("Slack ID")}
                                      : QStringList{QString()};
        for (const QString& list : lists) {
            press.Options.StaffWithNoText = list;
            (*prompter).Reset();
            if (CheckTables(press) > 0) shown.insert(row.Button);
        }
    }
    for (const char* button : kTableButtons)
        EXPECT_TRUE(shown.count(QLatin1String(button))) << button << " showed no table on the test's camp";
}

TEST_F(ReportTablesTest, EveryButtonsTableIsTheSameInThePreviewTheSpreadsheetAndTheTextFile) { CheckEveryButton(); }

// The same on a camp whose texts are longer than their columns: on the text
// file no column moves on any line and no word is lost, and the staff and
// bunk lists keep a row on one line where the page's width holds it.
TEST_F(ReportTablesLongNamesTest, TextsLongerThanTheirColumnsKeepTheTableInEveryFile) { CheckEveryButton(); }

}  // namespace
