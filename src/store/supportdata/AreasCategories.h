#pragma once
// The areas (table area, groups of locations) and the activity categories
// (table category): one name each, edited by one editor configured twice.

#include "recordeditor/RecordEditor.h"

namespace AreasCategories {

// An area that a location uses cannot be deleted.
const RecordEditor::RecordTable& AreaTable();
// A category that an activity uses cannot be deleted; saving, adding and
// deleting need the activity right besides the update right.
const RecordEditor::RecordTable& CategoryTable();

}  // namespace AreasCategories
