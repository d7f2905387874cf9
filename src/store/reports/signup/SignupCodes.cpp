/*
 * Builds the texts of the sign-up codes by joining a kind letter and an unpadded decimal number,
 * and hands a finished text to the barcode drawing.
 */
#include "reports/signup/SignupCodes.h"

#include "orvo/Orvo.h"

namespace Reports::Codes {

namespace {

QString Coded(const QString& kind, qint64 number) { return kind + QString::number(number); }

}  // namespace

QString CamperCode(qint64 barcode) { return Coded(QStringLiteral("C"), barcode); }

QString SheetStartCode(qint64 eventId) { return Coded(QStringLiteral("U"), eventId); }

QString SheetEndCode() { return QStringLiteral("U0000"); }

QString EventChoiceCode(int choice, qint64 eventId)
{
    // The choice has to be a single digit, as nothing separates it from the id: choice 1 of event
    // 23 gives "V123", and so would choice 12 of event 3.
    return QStringLiteral("V") + QString::number(choice) + QString::number(eventId);
}

QString ChoiceNumberCode(int choice) { return Coded(QStringLiteral("H"), choice); }

QString EventCode(qint64 eventId) { return Coded(QStringLiteral("E"), eventId); }

void DrawCode(orvo::Graphics& g, const QString& code) { orvo::Barcode(g, code, false, 0); }

}  // namespace Reports::Codes
