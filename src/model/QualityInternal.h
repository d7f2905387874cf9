#pragma once
// Helpers shared by the files of the eligibility and schedule checks.

#include <QString>
#include <QVariant>

namespace Events::QualityDetail {

inline QVariant Id(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

// Forgets which broken travel rules the user has been told about.
void ForgetReportedTravelRules();

}  // namespace Events::QualityDetail
