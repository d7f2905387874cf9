/*
 * Holds the option rows and sections in statics that are created on first use, so modules may
 * register in any order. Placed rows sit in a map sorted by place, and scoped rows in a list of
 * their own that is walked after them. Registering a row also resets its variable, through the
 * same ResetRow that ResetOptions applies to every row.
 */
#include "data/OptionRegistry.h"

#include <algorithm>
#include <map>

namespace Data {

namespace {

// The registered rows by place, then the rows of ScopedOptionRow by id.
std::map<int, std::vector<OptionRow>>& PlacedRows()
{
    static std::map<int, std::vector<OptionRow>> rows;
    return rows;
}

std::vector<std::pair<qint64, OptionRow>>& AddedRows()
{
    static std::vector<std::pair<qint64, OptionRow>> rows;
    return rows;
}

std::vector<OptionSection>& Sections()
{
    static std::vector<OptionSection> sections;
    return sections;
}

// Initial must hold exactly the type Variable points to: std::get throws std::bad_variant_access
// on any other, for instance an int64 row given a bool.
void ResetRow(const OptionRow& row)
{
    std::visit(
        [&row](auto* variable) { *variable = std::get<std::remove_pointer_t<decltype(variable)>>(row.Initial); },
        row.Variable);
}

}  // namespace

void RegisterOptionRows(int place, std::vector<OptionRow> rows)
{
    for (const OptionRow& row : rows) ResetRow(row);
    PlacedRows()[place] = std::move(rows);
}

ScopedOptionRow::ScopedOptionRow(const OptionRow& row)
{
    // Ids are never reused, so the destructor removes its own row even when another has the same
    // section and key.
    static qint64 next = 0;
    id_ = ++next;
    AddedRows().emplace_back(id_, row);
    ResetRow(row);
}

ScopedOptionRow::~ScopedOptionRow()
{
    std::erase_if(AddedRows(), [this](const auto& added) { return added.first == id_; });
}

void ForEachOptionRow(const std::function<void(const OptionRow&)>& visit)
{
    for (const auto& [place, rows] : PlacedRows())
        for (const OptionRow& row : rows) visit(row);
    for (const auto& [id, row] : AddedRows()) visit(row);
}

// The pointer leads into the stored rows and dangles once the same place is registered again.
const OptionRow* FindOptionRow(const char* section, const char* key)
{
    for (const auto& [place, rows] : PlacedRows()) {
        for (const OptionRow& row : rows)
            if (qstrcmp(row.Section, section) == 0 && qstrcmp(row.Key, key) == 0) return &row;
    }
    return nullptr;
}

void ResetOptions()
{
    ForEachOptionRow(ResetRow);
}

void RegisterOptionSection(const OptionSection& section)
{
    auto& sections = Sections();
    std::erase_if(sections, [&](const OptionSection& s) { return qstrcmp(s.Name, section.Name) == 0; });
    sections.push_back(section);
    // Stable, so sections of equal place keep their order of registration; one registered again
    // moves behind its equals.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const OptionSection& a, const OptionSection& b) { return a.Place < b.Place; });
}

std::vector<OptionSection> OptionSections() { return Sections(); }

std::optional<qint64> OptionWholeNumber(const QString& value)
{
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace Data
