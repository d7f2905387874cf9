#pragma once
// The options of one report run: a dictionary whose keys compare without
// regard to case ("SQL" and "sql" are one key). Copies share one dictionary,
// so a preview that keeps the params and the report routine it runs see the
// same values (the day-range button rewrites "DayBegin" and "DayEnd" in
// place). Reading a key that is not there throws MissingReportParam.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orvo {

class Graphics;
class IssueSink;
class ReportParams;

// A report routine: it draws through the engine's primitives on g and, while
// the output is the issue list, adds its findings to issues (nullptr on every
// other output). False when it could not finish (a failed query, a cancel):
// the output is then discarded.
using ReportCallback = std::function<bool(Graphics& g, ReportParams& params, IssueSink* issues)>;

// Keys every report shares.
inline const QString kCallbackKey = QStringLiteral("Callback");
inline const QString kDayBeginKey = QStringLiteral("DayBegin");
inline const QString kDayEndKey = QStringLiteral("DayEnd");
// A report built on one SELECT keeps its statement under kSQLKey and the
// values bound to its placeholders, in order (a QVariantList), under kSQLValuesKey.
inline const QString kSQLKey = QStringLiteral("sql");
inline const QString kSQLValuesKey = QStringLiteral("sqlvalues");

class MissingReportParam : public std::runtime_error {
public:
    explicit MissingReportParam(const QString& key);
    QString Key() const { return key_; }

private:
    QString key_;
};

class ReportParams {
public:
    ReportParams();

    bool Contains(const QString& key) const;
    // The value under key; throws MissingReportParam when there is none.
    QVariant Value(const QString& key) const;
    // The value under key, or fallback when there is none.
    QVariant Value(const QString& key, const QVariant& fallback) const;
    void Insert(const QString& key, const QVariant& value);
    void Remove(const QString& key);
    QStringList Keys() const;

    // The report routine kept under kCallbackKey (an empty function when none).
    ReportCallback Callback() const;
    void SetCallback(ReportCallback callback);

    // True when both share one dictionary.
    bool SameAs(const ReportParams& other) const { return data_ == other.data_; }

private:
    struct Entry {
        QString Key;
        QVariant Value;
    };
    struct Data {
        std::vector<Entry> Entries;
        ReportCallback Callback;
    };
    const Entry* Find(const QString& key) const;
    std::shared_ptr<Data> data_;
};

}  // namespace orvo
