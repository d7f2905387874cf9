/*
 * Checks, cuts, quotes and splits texts for captions, CSV data and lists of IDs, and puts small
 * codes and counts into words. The functions do not build on one another and keep no state between
 * calls. Results are new values, so the arguments stay as they were. ValidateWholeNumber is the
 * one that also talks to the user.
 */
#include "data/TextHelpers.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"

#include <QHash>

#include <cmath>

namespace Data {

bool ValidateWholeNumber(const QString& text, const QString& label, qint64 minimum, qint64 maximum)
{
    const double value = LeadingNumber(text);
    // Both bounds are allowed values. With 1 to 10, "10" passes, while 2.5 fails because its floor
    // is 2; the user has already been told when false comes back.
    if (value == std::floor(value) && value >= static_cast<double>(minimum) &&
        value <= static_cast<double>(maximum))
        return true;
    MessageBox(kIconStop,
               label + QStringLiteral(" must be a whole number between ") + QString::number(minimum) +
                   QStringLiteral(" and ") + QString::number(maximum),
               QString(), QString(), QString(), QString(), 1);
    return false;
}

QString FitToColumn(const QString& text, qsizetype width)
{
    if (width <= 0) return QString();
    if (text.size() <= width) return text;
    qsizetype cut = width;
    // The width counts UTF-16 units, and some characters take two. With width 3, two letters and
    // such a character (4 units) would end on its first half, so the cut moves back to 2.
    if (text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut);
}

QString EscapeAmpersands(const QString& text)
{
    QString escaped = text;
    // Apply this once only: a second pass would turn "&&" into "&&&&".
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString CSVQuote(const QString& text)
{
    if (text.isEmpty()) return text;
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))) {
            plain = false;
            break;
        }
    }
    if (plain) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString MakePName(const QString& firstName, const QString& lastName, const QString& nickname)
{
    const QString initial = firstName.left(1);
    QString candidate = initial + QLatin1Char('.') + lastName;
    if (!nickname.isEmpty()) candidate += QStringLiteral(" (") + nickname + QLatin1Char(')');
    if (candidate.size() <= kPNameWidth) return candidate;
    // Spaces go from the whole candidate, the last name's own as well as the one before the
    // parenthesis.
    candidate.remove(QLatin1Char(' '));
    if (candidate.size() <= kPNameWidth) return candidate;
    candidate.remove(QLatin1Char('-'));
    candidate.remove(QLatin1Char('\''));
    if (candidate.size() <= kPNameWidth) return candidate;

    if (nickname.isEmpty()) return initial + QLatin1Char('.') + lastName.left(kPNameWidth - 2);
    // Room for the nickname in parentheses; a nickname too long for that is cut
    // so that the name still fits the column.
    const QString nick = nickname.left(kPNameWidth - 4);
    // Initial, dot and two parentheses take 4 of the 20 characters, so nickname and last name
    // share 16. "Anna", "van der Berg-Smith", "Annie" leave 11 for the last name and give "A.van
    // der Ber(Annie)", exactly 20; the cut starts from the name as given, with its spaces.
    const qsizetype room = std::max<qsizetype>(0, 16 - nick.size());
    return initial + QLatin1Char('.') + lastName.left(room) + QLatin1Char('(') + nick + QLatin1Char(')');
}

}  // namespace Data

quint8 NormalizeBoolean(bool value) { return value ? 1 : 0; }

QString SplitCSVLine(const QString& line)
{
    QString out;
    out.reserve(line.size());
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (c == QLatin1Char(',') && !inQuotes) {
            out += QLatin1Char('\t');
        } else if (c == QLatin1Char('\\')) {
            // The character after a backslash is copied as it stands, so an escaped comma
            // separates nothing and an escaped quote opens nothing; a backslash at the end of the
            // line is dropped.
            if (i + 1 < line.size()) out += line[++i];
        } else {
            out += c;
        }
    }
    return out;
}

QStringList SplitDelimited(const QString& text, const QString& delimiter)
{
    QStringList fields;
    if (text.isEmpty()) return fields;
#ifdef Q_OS_WIN
    const QChar lineEnd = QLatin1Char('\r');
#else
    const QChar lineEnd = QLatin1Char('\n');
#endif
    const bool hasDelimiter = !delimiter.isEmpty();
    // Only the first character of delimiter counts; with an empty one the text splits at line ends
    // alone.
    const QChar separator = hasDelimiter ? delimiter[0] : lineEnd;
    const QChar quote = QLatin1Char('"');
    const qsizetype n = text.size();

    auto take = [&](qsizetype start, qsizetype end) {
        QString field = text.mid(start, std::max<qsizetype>(0, end - start));
        fields << field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    };

    qsizetype start = 0;
    qsizetype closing = -1;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == separator || c == lineEnd) {
            // A quoted field ends at its closing quote, so whatever stands between that quote and
            // the separator is left out.
            take(start, closing >= 0 ? closing : i);
            start = i + 1;
            closing = -1;
            ++i;
        } else if (c == quote) {
            start = i + 1;
            // A doubled quote is content: in "a""b" the search passes the pair at positions 2 and
            // 3 and stops at 5, and take then makes a"b of it.
            qsizetype q = text.indexOf(quote, i + 1);
            while (q >= 0 && q + 1 < n && text[q + 1] == quote) q = text.indexOf(quote, q + 2);
            if (q < 0) {
                // Never closed: the rest of the line is the field.
                closing = n;
                break;
            }
            closing = q;
            i = q + 1;
        } else {
            ++i;
        }
    }
    // The last field has no separator behind it, so "a," split at commas gives "a" and an empty
    // field.
    take(start, closing >= 0 ? closing : n);
    return fields;
}

QString GenderText(qint64 code, bool ofGroup)
{
    if (ofGroup) {
        switch (code) {
        case 0: return QStringLiteral("Mixed");
        case 1: return QStringLiteral("Boys");
        case 2: return QStringLiteral("Girls");
        default: return QStringLiteral("Unknown");
        }
    }
    switch (code) {
    case 1: return QStringLiteral("Male");
    case 2: return QStringLiteral("Female");
    default: return QStringLiteral("Not specified");
    }
}

QString Ordinal(qint64 number)
{
    switch (number) {
    case 1: return QStringLiteral("1st");
    case 2: return QStringLiteral("2nd");
    case 3: return QStringLiteral("3rd");
    default: return QString::number(number) + QStringLiteral("th");
    }
}

QString StktLevelIndicator(qint64 level)
{
    switch (level) {
    case 1: return Data::StktLevel1Indicator;
    case 2: return Data::StktLevel2Indicator;
    case 3: return Data::StktLevel3Indicator;
    default: return QString();
    }
}

QString Plural(const QString& word, qint64 count)
{
    if (count == 1) return word;
    for (const char* ending : {"s", "x", "z", "ch", "sh"}) {
        if (word.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return word + QStringLiteral("es");
    }
    if (word.endsWith(QLatin1Char('y'), Qt::CaseInsensitive)) return word.left(word.size() - 1) + QStringLiteral("ies");
    return word + QLatin1Char('s');
}

QList<qint64> CombineIDLists(const QString& firstList, const QString& secondList)
{
    QList<qint64> order;
    QHash<qint64, int> counts;
    for (const QString* list : {&firstList, &secondList}) {
        // For an empty text split gives one empty piece, which would be counted as an ID.
        if (list->isEmpty()) continue;
        for (const QString& piece : list->split(QLatin1Char(','))) {
            const qint64 id = Data::LeadingInteger(piece);
            if (!counts.contains(id)) order << id;
            ++counts[id];
        }
    }
    QList<qint64> result;
    for (const qint64 id : order) {
        // "1,2,3" and "2,3,4" count 2 and 3 twice and leave 1 and 4. An ID counted three times
        // stays in.
        if (counts.value(id) != 2) result << id;
    }
    return result;
}
