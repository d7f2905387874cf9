#pragma once
// What the batch action tests compare for "nothing written".

#include "model/people_fixture.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace BatchFixture {

// Every table an action writes, row by row (the quality cache is a memory
// table outside transactions and left out).
inline QStringList AllTables()
{
    QStringList images;
    for (const auto& [table, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"event", "EventID"}, {"btkt", "BtktID"}, {"stkt", "StktID"}, {"ctkt", "CtktID"}, {"log", "LogID"}})
        images << PeopleFixture::TableImages(table, key);
    return images;
}

}  // namespace BatchFixture
