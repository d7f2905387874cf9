#include "schema/Connect.h"

#include "data/App.h"
#include "data/Calendar.h"
#include "data/CampWords.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/ScopedFlag.h"
#include "data/Session.h"
#include "data/Version.h"
#include "schema/BackupRestore.h"
#include "schema/Upgrade.h"

#include <QProcessEnvironment>

#include <algorithm>

namespace Data {

QString DatabaseTitle;

// The fields are joined by commas. An entry none of whose fields holds a comma is
// written exactly so (six fields, five commas, no escapes), as it always was. When
// a field holds a comma, every backslash is doubled and every comma of a field is
// written "\\,"; such an entry has more than five commas, which is how Decode tells
// the two forms apart.
QString ConnectionEntry::Encode() const
{
    const QStringList fields{Name, Host, Port, User, Password, DBName};
    const bool escape = std::any_of(fields.begin(), fields.end(),
                                    [](const QString& field) { return field.contains(QLatin1Char(',')); });
    QStringList written;
    for (QString field : fields) {
        if (escape) {
            field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            field.replace(QLatin1Char(','), QStringLiteral("\\,"));
        }
        written << field;
    }
    return QString::fromLatin1(written.join(QLatin1Char(',')).toUtf8().toBase64());
}

bool ConnectionEntry::Decode(const QString& base64, ConnectionEntry& entry)
{
    const QString text = QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1()));
    QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() > 6) {
        // The escaped form: split at the commas that no backslash escapes.
        fields.clear();
        QString field;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                field += text[++i];
            } else if (c == QLatin1Char(',')) {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        fields << field;
    }
    if (fields.size() < 6) return false;
    entry = ConnectionEntry{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    return true;
}

namespace {

QDateTime ParseSQLDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& format : {Data::SQLDateTimeFormat(), QStringLiteral("yyyy-M-d H:m:s"),
                                  QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-M-d H:m")}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid()) return dt;
    }
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (date.isValid()) return QDateTime(date, QTime(0, 0));
    return QDateTime();
}

// "&cRRGGBB" to 0xRRGGBB; white when the text is no colour.
quint32 ColorFromText(const QString& text)
{
    if (text.startsWith(QLatin1String("&c"), Qt::CaseInsensitive) && text.size() >= 8) {
        bool ok = false;
        const quint32 rgb = text.mid(2, 6).toUInt(&ok, 16);
        if (ok) return rgb;
    }
    return 0xFFFFFF;
}

// The first and last day a new person record starts with.
void SetStaffDateDefaults(const QString& startDate, const QString& endDate)
{
    BackupRestore::AddField(ItemType::Staff, 30, QStringLiteral("StartDate"), BackupRestore::kDateTime, 0, 0, 1,
                            startDate);
    BackupRestore::AddField(ItemType::Staff, 31, QStringLiteral("EndDate"), BackupRestore::kDateTime, 0, 0, 1,
                            endDate);
}

// What the connect reads besides the camp's words and calendar: the title
// reports carry, and the camp's days as new person records' defaults (back
// to the defaults the field table starts with).
void ForgetConnectedCamp()
{
    DatabaseTitle.clear();
    if (App().Fields.Entry(ItemType::Staff - 10000, 30).InUse)
        SetStaffDateDefaults(QStringLiteral("2000-1-1"), QStringLiteral("2000-1-1"));
}

const bool kConnectedCampRegistered = RegisterDatabaseState(
    "the database's title and the staff's default days", &ForgetConnectedCamp, ForgottenAt::Connect);

}  // namespace

namespace {

bool OpenChosenDatabase(bool& another);
bool OpenConnectedDatabase(const ConnectionEntry& entry, const QDateTime& now);
bool OpenReconnectedDatabase();

// The database the sequence refused (and has told so) serves no statement:
// its session is closed, and the SQL helpers refuse every statement without
// another message and without connecting again, until the user connects.
void GiveUpRefusedDatabase()
{
    DB->Close();
    DB->MarkLost();
}

// While the sequence runs, a reconnect of its own statements owes nothing more.
bool gOpening = false;
// The connection whose connect in the sequence failed: the rest of the
// sequence is owed to the database it tried, and runs once a reconnect of
// the SQL routines opens it (OpenReconnectedDatabase).
const Connection* gOpeningOwed = nullptr;

}  // namespace

bool ConnectDatabase()
{
    // Opening another database than the session's ends the session whole: the
    // user is logged out first (connecting never keeps the old user's id or
    // rights), and the database part is replaced afterwards, whatever the
    // outcome. Opening the session's own database again (a reconnect) keeps it.
    const Session before = CurrentSession();
    bool another = false;
    SetReopenedHook(&OpenReconnectedDatabase);
    gOpeningOwed = nullptr;
    const bool opened = [&another] {
        const ScopedFlag opening(gOpening);
        return OpenChosenDatabase(another);
    }();
    if (!another) return opened;
    Session next;
    if (opened) {
        next.Connected = true;
        next.Server = DB->Settings.Host + QLatin1Char(':') + QString::number(DB->Settings.Port);
        next.Database = DB->Settings.DatabaseName;
        next.DBID = DBID;
    }
    ReplaceSession(std::move(next));
    if (opened || before.Connected) TellSessionEnd(SessionEnd::OtherDatabase);
    return opened;
}

namespace {

bool OpenChosenDatabase(bool& another)
{
    DBConnected = false;
    const qint64 index = App().DatabaseConnectionIndex;
    if (index == 0) return false;

    const QDateTime now = QDateTime::currentDateTime();
    ConnectionEntry entry;
    if (index < 0 || index >= static_cast<qint64>(App().DatabaseConnection.size()) ||
        !ConnectionEntry::Decode(App().DatabaseConnection[static_cast<size_t>(index)], entry)) {
        MessageBox(kIconCaution, QStringLiteral("The chosen database connection is incomplete."),
                   QStringLiteral("Choose the connection again, or enter it anew."), QString(), QString(), QString(), 1);
        return false;
    }

    const qint64 port = LeadingInteger(entry.Port);
    const Session& session = CurrentSession();
    another = session.Server != entry.Host + QLatin1Char(':') + QString::number(port) ||
              session.Database != entry.DBName || session.Server.isEmpty();
    if (another && session.LoggedIn()) EndLogin();
    // Nothing the store kept of the database open before lasts into this one
    // (nor into the same one opened again): it is read again from now on.
    // After the log-out, whose windows may still have read the old one.
    ForgetDatabaseState();

    if (!DB) DB = std::make_unique<Connection>();
    DB->Settings.Host = entry.Host;
    DB->Settings.Port = port;
    DB->Settings.User = entry.User;
    DB->Settings.Password = entry.Password;
    DB->Settings.DatabaseName = entry.DBName;
    DB->Settings.SSL = true;
    DB->Settings.SSLCAFile = DBSSLCAFile;
    if (DebugInfo) Debug::Print(QStringLiteral("Connecting to database ") + entry.DBName + QStringLiteral(" on server ") + entry.Host);

    try {
        DB->Connect();
    } catch (const DatabaseError& error) {
        // The connection keeps what it tried: a statement's reconnect opens it
        // once the server takes it again, and the rest of this sequence runs then.
        gOpeningOwed = DB.get();
        MessageBox(kIconCaution,
                   QStringLiteral("Unable to connect to database ") + entry.DBName + QStringLiteral(" on ") + entry.Host +
                       QStringLiteral(" port ") + QString::number(port),
                   error.Message(), QString(), QString(), QString(), 1);
        return false;
    }
    if (OpenConnectedDatabase(entry, now)) return true;
    GiveUpRefusedDatabase();
    return false;
}

// The sequence from the identity check on, on the open connection to the
// entry's database.
bool OpenConnectedDatabase(const ConnectionEntry& entry, const QDateTime& now)
{
    // Identity
    if (GetDBParam(QStringLiteral("MagicNumber"), QString()) != QLatin1String(kMagicNumber)) {
        MessageBox(kIconCaution,
                   QStringLiteral("Database '") + entry.DBName + QStringLiteral("' is not a valid Brellwick database"),
                   QString(), QString(), QString(), QString(), 1);
        return false;
    }

    // Version: compared as texts. A database without a minimum accepts every version.
    if (const auto minimum = FindDBParam(QStringLiteral("MinClientVersion"))) {
        if (VersionText() < *minimum) {
            MessageBox(kIconStop,
                       QStringLiteral("Your Brellwick program is out of date. Get an update from ") +
                           QLatin1String(kMakerWebAddress) + QStringLiteral(" or contact support."),
                       QString(), QString(), QString(), QString(), 1);
            return false;
        }
    }

    UpgradeDatabase();

    DBConnected = true;

    // In the table's order: a plural left empty follows its word.
    for (const CampWord& word : CampWords()) TakeCampWord(word, GetDBParam(QLatin1String(word.Name), QString()));
    // Reports centre the database's title at their top.
    DatabaseTitle = GetDBParam(QStringLiteral("DatabaseTitle"), QString());

    DBColor = ColorFromText(GetDBParam(QStringLiteral("dbColor"), QStringLiteral("&cffffff")));

    const QDateTime openDate = ParseSQLDate(GetDBParam(QStringLiteral("OpenDate"), QString()));
    if (!openDate.isValid()) {
        MessageBox(kIconStop,
                   QStringLiteral("Cannot read camp opening date, it may be in the wrong format.  Contact your data "
                                  "administrator."),
                   QString(), QString(), QString(), QString(), 1);
        return false;
    }
    OpenDate = openDate;

    MaxWeek = LeadingInteger(GetDBParam(QStringLiteral("MaxWeek"), QString()));
    MaxDay = LeadingInteger(GetDBParam(QStringLiteral("MaxDay"), QStringLiteral("-1")));
    if (MaxDay == -1) MaxDayFromSessions();
    CloseDate = OpenDate.addDays(MaxDay);

    const QString today = SQLDateText(now.date());
    const QDateTime publishBegin = ParseSQLDate(GetDBParam(QStringLiteral("PublishDateBegin"), today));
    const QDateTime publishEnd = ParseSQLDate(GetDBParam(QStringLiteral("PublishDateEnd"), today));
    if (publishBegin.isValid() && publishEnd.isValid()) {
        PublishDayBegin = DayOfCampFromWeekDay(0, 0, publishBegin);
        PublishDayEnd = DayOfCampFromWeekDay(0, 0, publishEnd);
    } else {
        PublishDayBegin = PublishDayEnd = DayOfCampFromWeekDay(0, 0, now);
    }

    // Empty where a damaged database lacks the row: the error text the settings
    // window shows for it is no identity to save tabs under.
    DBID = FindDBParam(QStringLiteral("DBID")).value_or(QString());

    DeriveCampDays();
    return true;
}

// A statement's reconnect has opened the connection whose connect failed in
// the sequence: nothing of that database was read then, so the rest of the
// sequence runs now, on the settings the connection tried (never the entry
// chosen since). The session takes the database when it held another (the
// end of the one before was told when it ended); it keeps it, and whoever is
// logged in, when it is the same.
bool OpenReconnectedDatabase()
{
    if (gOpening || !DB || DB.get() != gOpeningOwed || !DB->IsOpen()) return true;
    gOpeningOwed = nullptr;
    const ScopedFlag opening(gOpening);
    DBConnected = false;
    // Nothing kept from before lasts into the database connected now: it is
    // read again from it.
    ForgetDatabaseState();
    const ConnectionSettings settings = DB->Settings;
    ConnectionEntry entry;
    entry.Host = settings.Host;
    entry.Port = QString::number(settings.Port);
    entry.DBName = settings.DatabaseName;
    if (DebugInfo) Debug::Print(QStringLiteral("Opening database ") + entry.DBName + QStringLiteral(" on server ") + entry.Host);
    if (!OpenConnectedDatabase(entry, QDateTime::currentDateTime())) {
        GiveUpRefusedDatabase();
        return false;
    }
    const QString server = settings.Host + QLatin1Char(':') + QString::number(settings.Port);
    const Session& session = CurrentSession();
    if (!session.Connected || session.Server != server || session.Database != settings.DatabaseName) {
        Session next;
        next.Connected = true;
        next.Server = server;
        next.Database = settings.DatabaseName;
        next.DBID = DBID;
        ReplaceSession(std::move(next));
    }
    return true;
}

}  // namespace

void DeriveCampDays()
{
    CloseDate = OpenDate.addDays(MaxDay);
    // A camp without weeks still has its first one, so the range is never empty.
    const qint64 lastDay = std::max<qint64>(1, MaxWeek) * 7 - 1;
    // A range never set (no options file yet) is the whole camp, and follows
    // the camp's dates until the user chooses days.
    const bool unchosen = (DayBegin < 0 && DayEnd < 0) || DaysUnchosen();
    if (unchosen) {
        DayBegin = 0;
        DayEnd = lastDay;
    }
    if (DayBegin < 0 || DayBegin > lastDay) DayBegin = 0;
    if (DayEnd < 0 || DayEnd > lastDay) DayEnd = lastDay;
    if (unchosen) UnchosenDays = {DayBegin, DayEnd};
    WeekBegin = WeekOfDay(DayBegin);
    WeekEnd = WeekOfDay(DayEnd);
    // A user still logged in (a reconnect, the camp's dates saved) keeps the
    // days the rights allow.
    HoldActiveDays();

    SetStaffDateDefaults(SQLDateText(OpenDate.date()), SQLDateText(CloseDate.date()));
}

void MaxDayFromSessions()
{
    const qint64 kept = MaxDay;
    RowSet rows;
    if (!SQLSelect(rows, QStringLiteral("SELECT MAX(DayEnd) AS MaxDay FROM session;"))) return;
    const bool someLastDay = !rows.AfterLastRow() && !rows.Column(QStringLiteral("MaxDay")).IsNull() &&
                             rows.Column(QStringLiteral("MaxDay")).IntegerValue() >= 0;
    // Sessions without a set last day (none at all, or all -1) keep the last
    // day of camp as it was; only an unknown one becomes 0.
    if (someLastDay)
        MaxDay = rows.Column(QStringLiteral("MaxDay")).IntegerValue();
    else if (MaxDay < 0)
        MaxDay = 0;
    rows.Close();
    if (OpenDate.isValid()) CloseDate = OpenDate.addDays(MaxDay);
    if (MaxDay != kept) SetDBParam(QStringLiteral("MaxDay"), QString::number(MaxDay));
}

bool UseConnectionFromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString host = env.value(QStringLiteral("BRELLWICK_DB_HOST"));
    if (host.isEmpty()) return false;
    ConnectionEntry entry;
    entry.Host = host;
    entry.Port = env.value(QStringLiteral("BRELLWICK_DB_PORT"), QStringLiteral("3306"));
    entry.User = env.value(QStringLiteral("BRELLWICK_DB_USER"));
    entry.Password = env.value(QStringLiteral("BRELLWICK_DB_PASSWORD"));
    entry.DBName = env.value(QStringLiteral("BRELLWICK_DB_NAME"), QStringLiteral("brellwick"));
    // Listed by its database, as the other camps' entries are.
    entry.Name = entry.DBName;
    App().DatabaseConnection[1] = entry.Encode();
    App().DatabaseConnectionIndex = 1;
    DBSSLCAFile = env.value(QStringLiteral("BRELLWICK_DB_SSL_CA"));
    return true;
}

}  // namespace Data
