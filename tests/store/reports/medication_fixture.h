#pragma once
// A medication row for report tests, its texts enciphered under the person's
// key as the health centre stores them.

#include "data/Cipher.h"
#include "data/ItemTypes.h"
#include "model/People.h"
#include "model/events_fixture.h"

#include <QString>

#include <array>

namespace MedicationFixture {

// The times are breakfast, lunch, dinner and bedtime. An empty name is stored
// as text that does not decipher.
inline void AddMedication(qint64 staffId, const QString& name, const QString& dose, const std::array<int, 4>& times,
                          const QString& start, const QString& end, const QString& notes = {}, bool prn = false,
                          const QString& prnInfo = {})
{
    const QString key = People::BuildCipherKey(staffId);
    const auto cipher = [&](const QString& text, bool padded) {
        return text.isEmpty() ? QString() : Data::EncipherText(text, key, padded);
    };
    EventsFixture::Make(ItemType::Medication,
                        {{QStringLiteral("StaffID"), staffId},
                         // "=" holds no bytes at all: it deciphers under no key
                         // (a text of a byte or more does under some keys).
                         {QStringLiteral("Medication"), name.isEmpty() ? QStringLiteral("=") : cipher(name, true)},
                         {QStringLiteral("Dose"), cipher(dose, false)},
                         {QStringLiteral("Breakfast"), times[0]},
                         {QStringLiteral("Lunch"), times[1]},
                         {QStringLiteral("Dinner"), times[2]},
                         {QStringLiteral("BedTime"), times[3]},
                         {QStringLiteral("PRN"), prn ? 1 : 0},
                         {QStringLiteral("PRNInfo"), cipher(prnInfo, false)},
                         {QStringLiteral("StartDate"), start},
                         {QStringLiteral("EndDate"), end},
                         {QStringLiteral("Notes"), cipher(notes, false)}});
}

}  // namespace MedicationFixture
