#pragma once
// Combo boxes the user may type into, whose box shows a row's text from its
// first letter: a line edit that is given a text puts its cursor at the end
// and scrolls there, so a name wider than the box would show only its end.

class QComboBox;

namespace Lists {

// Makes the list editable. Its box shows the text from its start whenever the
// program or a pick puts a text there (whether or not the box has the focus)
// and whenever the focus leaves the box for another control; while the user
// types, the cursor stays where the typing is.
void MakeEditable(QComboBox* list);

}  // namespace Lists
