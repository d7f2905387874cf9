/*
 * Keeps a report's options as a list searched in order, with the report routine held beside it
 * rather than among the entries. Reads go through Find, while Contains, Remove and Keys also look
 * at the routine.
 */
#include "orvo/ReportParams.h"

namespace orvo {

MissingReportParam::MissingReportParam(const QString& key)
    : std::runtime_error("Missing report parameter " + key.toStdString()), key_(key)
{
}

ReportParams::ReportParams() : data_(std::make_shared<Data>()) {}

// The pointer leads into the shared vector, so an Insert or Remove through any copy can invalidate
// it.
const ReportParams::Entry* ReportParams::Find(const QString& key) const
{
    for (const Entry& entry : data_->Entries)
        if (entry.Key.compare(key, Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

bool ReportParams::Contains(const QString& key) const
{
    if (key.compare(kCallbackKey, Qt::CaseInsensitive) == 0) return static_cast<bool>(data_->Callback);
    return Find(key) != nullptr;
}

QVariant ReportParams::Value(const QString& key) const
{
    const Entry* entry = Find(key);
    if (!entry) throw MissingReportParam(key);
    return entry->Value;
}

QVariant ReportParams::Value(const QString& key, const QVariant& fallback) const
{
    const Entry* entry = Find(key);
    // A stored null value is still returned; the fallback serves only an absent key.
    return entry ? entry->Value : fallback;
}

void ReportParams::Insert(const QString& key, const QVariant& value)
{
    for (Entry& entry : data_->Entries) {
        if (entry.Key.compare(key, Qt::CaseInsensitive) == 0) {
            // The first spelling and position stay: inserting "SQL", then "sql", leaves one entry
            // "SQL" with the second value.
            entry.Value = value;
            return;
        }
    }
    data_->Entries.push_back({key, value});
}

void ReportParams::Remove(const QString& key)
{
    if (key.compare(kCallbackKey, Qt::CaseInsensitive) == 0) data_->Callback = nullptr;
    // An absent key changes nothing.
    std::erase_if(data_->Entries, [&key](const Entry& e) { return e.Key.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList ReportParams::Keys() const
{
    QStringList keys;
    if (data_->Callback) keys << kCallbackKey;
    // Entries follow in the order they were first inserted.
    for (const Entry& entry : data_->Entries) keys << entry.Key;
    return keys;
}

ReportCallback ReportParams::Callback() const { return data_->Callback; }

void ReportParams::SetCallback(ReportCallback callback) { data_->Callback = std::move(callback); }

}  // namespace orvo
