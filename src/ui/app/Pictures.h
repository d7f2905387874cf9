#pragma once
// The program's pictures: icons, button faces, backdrops and the pictures of
// picture controls, built into the program as Qt resources
// (":/pictures/<name>.png"). A picture is loaded on first use and then kept
// and shared for the rest of the run; a picture that cannot be loaded is not
// kept, so the next request tries again.

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Pictures {

// The picture of that name ("report1", "menu_close2", "staffImage"), or a null
// pixmap when there is none. Every call for one name returns the same shared
// picture once it has loaded.
QPixmap Get(const QString& name);

// The names of all the pictures the program carries.
QStringList Names();

// Makes Get the source of the pictures of the program's own controls.
void Install();

// Where Get looks for "<name>.png": empty for the built-in resources, or a
// folder (tests). Forgets every kept picture.
void SetPictureFolder(const QString& folder);

// One accessor per picture, named after it.
#define BRELLWICK_PICTURE(name) \
    inline QPixmap name() { return Get(QStringLiteral(#name)); }
BRELLWICK_PICTURE(bolt)
BRELLWICK_PICTURE(calendar)
BRELLWICK_PICTURE(calendardate)
BRELLWICK_PICTURE(Check)
BRELLWICK_PICTURE(GreenCheck20)
BRELLWICK_PICTURE(Chef)
BRELLWICK_PICTURE(food)
BRELLWICK_PICTURE(go_first)
BRELLWICK_PICTURE(go_last)
BRELLWICK_PICTURE(grid)
BRELLWICK_PICTURE(gridflat)
BRELLWICK_PICTURE(help24)
BRELLWICK_PICTURE(hidden_event)
BRELLWICK_PICTURE(info16)
BRELLWICK_PICTURE(labels)
BRELLWICK_PICTURE(label)
BRELLWICK_PICTURE(Lodge320)
BRELLWICK_PICTURE(Lodge360)
BRELLWICK_PICTURE(lodge)
BRELLWICK_PICTURE(medical)
BRELLWICK_PICTURE(mild)
BRELLWICK_PICTURE(orientauto)
BRELLWICK_PICTURE(orientlandscape)
BRELLWICK_PICTURE(orientportrait)
BRELLWICK_PICTURE(PDF_32)
BRELLWICK_PICTURE(pencil1)
BRELLWICK_PICTURE(pencil2)
BRELLWICK_PICTURE(pencil_24)
BRELLWICK_PICTURE(print2screen)
BRELLWICK_PICTURE(printer)
BRELLWICK_PICTURE(refresh)
BRELLWICK_PICTURE(report1)
BRELLWICK_PICTURE(report2)
BRELLWICK_PICTURE(reports)
BRELLWICK_PICTURE(sad)
BRELLWICK_PICTURE(smiley)
BRELLWICK_PICTURE(smiley1)
BRELLWICK_PICTURE(smiley2)
BRELLWICK_PICTURE(smiley3)
BRELLWICK_PICTURE(smiley4)
BRELLWICK_PICTURE(staffImage)
BRELLWICK_PICTURE(staff_follow)
BRELLWICK_PICTURE(undo)
BRELLWICK_PICTURE(userImage)
BRELLWICK_PICTURE(signup)
BRELLWICK_PICTURE(text)
BRELLWICK_PICTURE(schedule)
BRELLWICK_PICTURE(PersonPhoto1)
BRELLWICK_PICTURE(PersonPhoto2)
BRELLWICK_PICTURE(LeftArrow16)
BRELLWICK_PICTURE(RightArrow16)
BRELLWICK_PICTURE(menu_close)
BRELLWICK_PICTURE(menu_close2)
BRELLWICK_PICTURE(menu_closeall)
BRELLWICK_PICTURE(menu_close2end)
BRELLWICK_PICTURE(menu_newtab)
BRELLWICK_PICTURE(menu_search)
BRELLWICK_PICTURE(menu_check)
BRELLWICK_PICTURE(menu_moveleft)
BRELLWICK_PICTURE(menu_moveright)
BRELLWICK_PICTURE(menu_refresh)
BRELLWICK_PICTURE(menu_rename)
BRELLWICK_PICTURE(newbarcode)
BRELLWICK_PICTURE(brellwick_128)
#undef BRELLWICK_PICTURE

}  // namespace Pictures
