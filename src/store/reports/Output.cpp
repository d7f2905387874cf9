/*
 * Writes report text to the surface the caller passes, while one cursor shared by all surfaces
 * tracks the position. Print and NewLine move that cursor and Tab relies on it, so text sent
 * straight to Write would misalign later tabs. BeginTextOutput has to come before each new
 * surface, or the old position carries over.
 */
#include "reports/Output.h"

#include "data/DateTexts.h"

#include <QDateTime>
#include <QLocale>

namespace orvo {

namespace {

#ifdef Q_OS_WIN
const QString kLineEnd = QStringLiteral("\r\n");
#else
const QString kLineEnd = QStringLiteral("\n");
#endif

constexpr qint64 kDefaultTextColumns = 80;

}  // namespace

// Options: their initial values are in their registration rows (session/Options.cpp),
// set with Data::ResetGlobals.
qint64 Orientation;
double MarginTop, MarginBottom, MarginLeft, MarginRight;
QString FontName;
qint64 FontSize;

qint64 CursorX = 0;
qint64 CursorY = 0;
qint64 TextColumns = kDefaultTextColumns;
QString ReportFooter;

void SetReportFooter()
{
    // The long date and the time with seconds, on the locale's clock.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // Qt marks AM/PM as AP or ap in a time format, so either one means a 12-hour clock.
    const bool twelveHours = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive);
    ReportFooter = QStringLiteral("Printed ") + LongDateText(now) + QLatin1Char(' ') +
                   locale.toString(now.time(), twelveHours ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss"));
}

void BeginTextOutput()
{
    CursorX = 0;
    CursorY = 0;
    SetReportFooter();
}

void Print(Graphics& g, const QString& text, double width, bool condense)
{
    g.Write(text);
    CursorX += text.size();
}

void NewLine(Graphics& g, qint64 count)
{
    const qint64 lines = count == 0 ? 1 : count;
    CursorX = 0;
    for (qint64 i = 0; i < lines; ++i) g.Write(kLineEnd);
    CursorY += lines;
}

void Tab(Graphics& g, qint64 percent)
{
    if (percent <= 0) return;
    const qint64 target = percent * TextColumns / 100;
    // With 80 columns, 50 percent is column 40: from column 12 this pads 28 blanks, from column 40
    // a new line gets 40.
    if (CursorX >= target) NewLine(g, 0);
    Print(g, QString(target - CursorX, QLatin1Char(' ')), 0, false);
}

void ResetGlobals()
{
    CursorX = 0;
    CursorY = 0;
    TextColumns = kDefaultTextColumns;
    ReportFooter.clear();
}

}  // namespace orvo
