/*
 * Keeps the saved connections sorted in memory and carries them to and from the options file.
 * RegisterAppOptions hands the option registry a writer, which puts out the chosen index and then
 * the filled slots, and a reader, which takes one line at a time. Both build the key from the slot
 * number, so a line has to be read under the number it was written with. For that reason the
 * writer sorts before it enciphers anything.
 */
#include "app/AppOptions.h"

#include "data/App.h"
#include "data/Cipher.h"
#include "data/CipherKey.h"
#include "data/OptionRegistry.h"
#include "schema/Connect.h"
#include "session/Options.h"

#include <algorithm>
#include <optional>

namespace {

QString SlotKey(qint64 slot) { return People::BuildCipherKey(ConnectionKeyNumber(slot)); }

// The index of the chosen connection, then each slot in use under its number.
void WriteConnections(const Data::OptionLineWriter& line, bool sortFirst)
{
    if (sortFirst) SortConnections();
    line(QStringLiteral("Connect"), QString::number(App().DatabaseConnectionIndex));
    const auto& saved = App().DatabaseConnection;
    for (size_t j = 1; j < saved.size(); ++j) {
        if (saved[j].isEmpty()) continue;
        line(QString::number(j), Globals::EncipheredOption(saved[j], SlotKey(static_cast<qint64>(j))));
    }
}

void ReadConnection(const QStringList& fields)
{
    const QString& key = fields[0];
    const bool hasValue = fields.size() > 1;
    const QString value = hasValue ? fields[1] : QString();
    if (key.compare(QLatin1String("Connect"), Qt::CaseInsensitive) == 0) {
        // A Connect line without a value leaves the index as it is.
        if (hasValue) App().DatabaseConnectionIndex = Globals::LeadingOptionNumber(value);
        return;
    }
    const qint64 slot = Globals::LeadingOptionNumber(key);
    // Numbers outside the array are ignored, so a file with more slots than the array holds can
    // still be read.
    if (slot < 0 || slot >= static_cast<qint64>(App().DatabaseConnection.size())) return;
    App().DatabaseConnection[static_cast<size_t>(slot)] = Globals::DecipheredOption(value, SlotKey(slot));
}

}  // namespace

void RegisterAppOptions()
{
    Data::RegisterOptionSection({"Database", 500, true, nullptr, nullptr, nullptr, WriteConnections, ReadConnection});
}

// With a base of 100000000, slot 5 gives 100000000 + 25 = 100000025. Writing and reading must
// arrive at the same number, because the slot's key is built from it.
qint64 ConnectionKeyNumber(qint64 slot)
{
    // The base (a setting, nine digits when built in) plus the square of the
    // slot, worked out in floating point.
    bool ok = false;
    qint64 base = Data::ConnectionKeyBase.toLongLong(&ok);
    if (!ok) base = Data::DefaultConnectionKeyBase().toLongLong();
    return static_cast<qint64>(static_cast<double>(base) + static_cast<double>(slot) * static_cast<double>(slot));
}

void SortConnections()
{
    auto& saved = App().DatabaseConnection;
    const qint64 index = App().DatabaseConnectionIndex;
    // The sort changes slot numbers, so the chosen connection is remembered by its text and looked
    // up again afterwards.
    std::optional<QString> remembered;
    if (index >= 0 && index < static_cast<qint64>(saved.size())) remembered = saved[static_cast<size_t>(index)];

    struct Keyed {
        QString key;
        QString slot;
    };
    std::vector<Keyed> keyed;
    for (size_t k = 1; k < saved.size(); ++k) {
        // The bar has a higher character code than ASCII letters and digits, so empty slots sort
        // behind names that begin with one of those.
        QString key = QStringLiteral("|");
        if (!saved[k].isEmpty()) {
            Data::ConnectionEntry entry;
            if (Data::ConnectionEntry::Decode(saved[k], entry)) {
                key = entry.Name;
            } else {
                // An entry that Decode does not accept is read as Base64 text whose name runs up
                // to the first comma: "Home,a,b" sorts as "Home".
                const QString text = QString::fromUtf8(QByteArray::fromBase64(saved[k].toLatin1()));
                key = text.section(QLatin1Char(','), 0, 0);
            }
        }
        keyed.push_back({key, saved[k]});
    }
    // The stable sort keeps slots with equal names in their former order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });
    for (size_t k = 1; k < saved.size(); ++k) saved[k] = keyed[k - 1].slot;

    if (!remembered) return;
    for (size_t k = 1; k < saved.size(); ++k) {
        // Of several identical entries, the first one gets the index.
        if (saved[k] == *remembered) {
            App().DatabaseConnectionIndex = static_cast<qint64>(k);
            return;
        }
    }
}
