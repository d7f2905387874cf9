// Dates and date-times read from the server's fixed text form, and written in
// it, give exactly what the general date parser and formatter gave: on a
// table of edge cases (zero dates, empty texts, NULL, fractions of seconds,
// dates before 1970, leap days, the hours a change to summer time skips or
// repeats) in several time zones, value by value and through real results
// that repeat their dates.

#include "data/Connection.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"

#include <mysql.h>

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <cstdlib>
#include <ctime>

namespace {

// What ValueFromText gave for dates when it parsed every one with
// QDateTime::fromString: the reference the fixed-form reading must match.
QVariant GeneralParserValue(const QByteArray& text, int type)
{
    if (type == MYSQL_TYPE_DATE) {
        const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return QString::fromLatin1(text);
        return QDateTime(d, QTime(0, 0));
    }
    const QByteArray seconds = text.first(std::min<qsizetype>(19, text.size()));
    QDateTime dt = QDateTime::fromString(QString::fromLatin1(seconds), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) return QString::fromLatin1(text);
    return dt;
}

// What DatabaseField::DateTimeValue gave for a text with the general parser.
QDateTime GeneralParserDateTime(const QString& value)
{
    const QString text = value.trimmed();
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:s"));
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
        if (date.isValid()) dt = QDateTime(date, QTime(0, 0));
    }
    return dt;
}

// Everything of a date-time a caller can see.
QString Described(const QDateTime& dt)
{
    if (!dt.isValid()) return QStringLiteral("invalid%1").arg(dt.isNull() ? QStringLiteral(" null") : QString());
    return dt.toString(Qt::ISODateWithMs) + QStringLiteral(" spec %1 offset %2 dst %3 epoch %4")
                                                .arg(int(dt.timeSpec()))
                                                .arg(dt.offsetFromUtc())
                                                .arg(dt.isDaylightTime())
                                                .arg(dt.toMSecsSinceEpoch());
}

QString Described(const QVariant& value)
{
    if (value.isNull() && value.typeId() != QMetaType::QString) return QStringLiteral("null");
    if (value.typeId() == QMetaType::QDateTime) return Described(value.toDateTime());
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(value.typeName()), value.toString());
}

// Runs the body in each time zone, the process's own restored afterwards.
template <typename Body>
void InEveryZone(Body body)
{
    const QByteArray kept = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "America/Sao_Paulo"}) {
        qputenv("TZ", zone);
        tzset();
        SCOPED_TRACE(zone);
        body();
    }
    if (had)
        qputenv("TZ", kept);
    else
        qunsetenv("TZ");
    tzset();
}

// Texts in and around the server's forms.
const char* const kDateTimeTexts[] = {
    "2026-07-01 08:30:00",
    "2026-07-01 08:30:00.123456",  // a fraction, not read
    "2026-07-01 08:30:00.5",
    "0000-00-00 00:00:00",         // a zero date
    "2026-00-10 10:00:00",         // a zero month or day
    "2026-05-00 10:00:00",
    "2024-02-29 12:00:00",         // a leap day
    "2023-02-29 12:00:00",         // none that year
    "2026-02-30 12:00:00",
    "1969-12-31 23:59:59",         // before 1970
    "1900-01-01 00:00:00",
    "1000-01-01 00:00:00",
    "0999-12-31 23:59:59",
    "0001-01-01 00:00:00",
    "9999-12-31 23:59:59",
    "2026-05-10 24:00:00",
    "2026-05-10 10:60:00",
    "2026-05-10 10:00:60",
    "2025-03-09 02:30:00",         // skipped in New York
    "2025-11-02 01:30:00",         // twice in New York
    "2025-03-30 02:30:00",         // skipped in Berlin
    "2025-10-26 02:30:00",         // twice in Berlin
    "2025-10-05 02:15:00",         // half an hour skipped at Lord Howe
    "2025-04-06 01:45:00",         // half an hour twice there
    "2018-11-04 00:00:00",         // midnight skipped in Sao Paulo
    "2018-11-04 00:30:00",
    "2026-05-10",
    "2026-05-10 10:00",
    "2026/05/10 10:00:00",
    "2026-05-10T10:00:00",
    " 2026-05-10 10:00:00",
    "2026-5-10 10:00:00",
    "abcd-ef-gh ij:kl:mn",
    "",
};

const char* const kDateTexts[] = {
    "2026-05-10", "0000-00-00", "2026-00-10", "2026-05-00", "2024-02-29", "2023-02-29", "1969-12-31",
    "1000-01-01", "0999-12-31", "0001-01-01", "9999-12-31", "2018-11-04", "2026-05-10x",
    "2026-5-10",  "20260510",   "",
};

TEST(FixedFormDates, ServerTextsGiveWhatTheGeneralParserGave)
{
    std::vector<QByteArray> texts(std::begin(kDateTimeTexts), std::end(kDateTimeTexts));
    texts.insert(texts.end(), std::begin(kDateTexts), std::end(kDateTexts));
    InEveryZone([&texts] {
        for (const int type : {MYSQL_TYPE_DATETIME, MYSQL_TYPE_TIMESTAMP, MYSQL_TYPE_DATE}) {
            Data::ColumnInfo column;
            column.Type = type;
            for (const QByteArray& text : texts) {
                SCOPED_TRACE(QStringLiteral("type %1 \"%2\"").arg(type).arg(QString::fromLatin1(text)).toStdString());
                EXPECT_EQ(
                    Described(Data::ValueFromText(text.constData(), static_cast<unsigned long>(text.size()), column))
                        .toStdString(),
                    Described(GeneralParserValue(text, type)).toStdString());
            }
            EXPECT_EQ(Described(Data::ValueFromText(nullptr, 0, column)), QStringLiteral("null"));
        }
    });
}

TEST(FixedFormDates, DateTimeValueOfTextsGivesWhatTheGeneralParserGave)
{
    QStringList texts{QString(), QStringLiteral("   "), QStringLiteral(" 2026-07-01 08:30:00 "),
                      QStringLiteral("2026-7-1 8:30:0"), QStringLiteral("2026-7-1"), QStringLiteral("2026-07-1"),
                      QStringLiteral("2026-07-01 8:30:00"), QStringLiteral("not a date")};
    for (const char* text : kDateTimeTexts) texts << QString::fromLatin1(text);
    for (const char* text : kDateTexts) texts << QString::fromLatin1(text);
    InEveryZone([&texts] {
        for (const QString& text : texts) {
            SCOPED_TRACE(QStringLiteral("\"%1\"").arg(text).toStdString());
            EXPECT_EQ(Described(Data::DatabaseField(QVariant(text)).DateTimeValue()).toStdString(),
                      Described(GeneralParserDateTime(text)).toStdString());
        }
        // NULL and values already typed.
        EXPECT_EQ(Described(Data::DatabaseField(QVariant()).DateTimeValue()), Described(GeneralParserDateTime(QString())));
        const QDateTime moment(QDate(1969, 12, 31), QTime(23, 59, 59));
        EXPECT_EQ(Data::DatabaseField(QVariant(moment)).DateTimeValue(), moment);
        EXPECT_EQ(Data::DatabaseField(QVariant(QDate(2024, 2, 29))).DateTimeValue(),
                  QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    });
}

TEST(FixedFormDates, DatesAndDateTimesAreWrittenAsTheFormatterWroteThem)
{
    InEveryZone([] {
        std::vector<QDateTime> moments{QDateTime()};
        for (const char* text : kDateTimeTexts) {
            const QDateTime dt = GeneralParserDateTime(QString::fromLatin1(text));
            if (dt.isValid()) moments.push_back(dt);
        }
        moments.push_back(QDateTime(QDate(999, 1, 1), QTime(1, 2, 3)));
        moments.push_back(QDateTime(QDate(-5, 6, 7), QTime(1, 2, 3)));
        moments.push_back(QDateTime(QDate(12345, 6, 7), QTime(1, 2, 3)));
        moments.push_back(QDateTime(QDate(2026, 7, 1), QTime(8, 30, 15, 999)));
        for (const QDateTime& moment : moments) {
            SCOPED_TRACE(Described(moment).toStdString());
            EXPECT_EQ(Data::SQLDateTimeText(moment), moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            EXPECT_EQ(Data::DatabaseField(QVariant(moment)).StringValue(),
                      moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
            const QDate date = moment.date();
            EXPECT_EQ(Data::SQLDateText(date), date.toString(QStringLiteral("yyyy-MM-dd")));
            EXPECT_EQ(Data::DatabaseField(QVariant(date)).StringValue(),
                      date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        }
    });
}

class FixedFormResults : public DatabaseTest {};

// Rows whose dates repeat down their columns and differ from row to row, read
// by both protocols, against the general parser on the same texts.
TEST_F(FixedFormResults, ResultsGiveTheGeneralParsersValuesForEveryRow)
{
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral(
        "CREATE TEMPORARY TABLE dates (n INT PRIMARY KEY, dt DATETIME(6) NULL, ts TIMESTAMP NULL, d DATE NULL)")));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral(
        "INSERT INTO dates (n, dt, ts, d) VALUES (1, '0000-00-00 00:00:00', NULL, '0000-00-00'), "
        "(2, '2024-02-29 23:59:59.250000', '2024-02-29 23:59:59', '2024-02-29'), (3, NULL, NULL, NULL), "
        "(4, '1969-12-31 23:59:59', '1980-01-01 00:00:00', '1969-12-31'), (5, '2026-00-10 10:00:00', NULL, '2026-05-00'), "
        "(6, '2025-11-02 01:30:00', '2025-11-02 01:30:00', '2018-11-04'), (7, '2025-03-09 02:30:00', NULL, '1000-01-01')")));
    // More different stamps than a column keeps, each row's repeated further down.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral(
        "INSERT INTO dates (n, dt, ts, d) SELECT 100 + seq, "
        "DATE_ADD('2026-06-01 00:00:00', INTERVAL (seq MOD 1100) * 61 SECOND), "
        "DATE_ADD('2026-06-01 00:00:00', INTERVAL (seq MOD 7) HOUR), DATE_ADD('2026-06-01', INTERVAL (seq MOD 40) DAY) "
        "FROM seq_0_to_2199")));
    const QString select = QStringLiteral(
        "SELECT n, dt, ts, d, CAST(dt AS CHAR) AS dtText, CAST(ts AS CHAR) AS tsText, CAST(d AS CHAR) AS dText "
        "FROM dates WHERE n > ? ORDER BY n");
    InEveryZone([&select] {
        for (const bool prepared : {false, true}) {
            Data::RowSet rows;
            ASSERT_TRUE(prepared ? Data::SQLSelect(rows, select, {QVariant::fromValue<qlonglong>(0)})
                                 : Data::SQLSelect(rows, QString(select).replace(QStringLiteral("?"), QStringLiteral("0"))));
            ASSERT_EQ(rows.RowCount(), 2207);
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                SCOPED_TRACE(QStringLiteral("row %1, prepared %2")
                                 .arg(rows.Column(QStringLiteral("n")).IntegerValue())
                                 .arg(prepared)
                                 .toStdString());
                for (const auto& [column, text, type] :
                     {std::tuple{"dt", "dtText", MYSQL_TYPE_DATETIME}, std::tuple{"ts", "tsText", MYSQL_TYPE_TIMESTAMP},
                      std::tuple{"d", "dText", MYSQL_TYPE_DATE}}) {
                    const Data::DatabaseField written = rows.Column(QLatin1String(text));
                    const QVariant expected =
                        written.IsNull() ? QVariant() : GeneralParserValue(written.StringValue().toLatin1(), type);
                    ASSERT_EQ(Described(rows.Column(QLatin1String(column)).Value()).toStdString(),
                              Described(expected).toStdString())
                        << column;
                }
            }
        }
    });
}

}  // namespace
