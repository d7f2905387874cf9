#pragma once
// Module Globals: the session (login and rights), the yes/no word of journal
// texts, and the remembered places of windows with their file. The mouse
// pointer is in data/WaitCursor.h.

#include "data/WaitCursor.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>


namespace Globals {

// "Yes" or "No", the word for a check box in the change texts of the journal.
QString YesNo(bool value);

// ---------------------------------------------------------------- session

enum LoginMode : int { kLogOut = 0, kLoginTyped = 1, kLoginRemembered = 2 };
// What Login returns. Whether someone is logged in afterwards is told by
// Data::CurrentUserID: 0 is also what a log-out and a failed user query give.
enum LoginResult : int { kLoginDone = 0, kLoginBadUser = 1, kLoginBadPassword = 2 };

// Ends the current session and, for modes 1 and 2, opens a new one: checks the
// user name and password (mode 1) or the remembered login of Data::AutoLogin*
// (mode 2, password ignored) against table user, loads the rights, journals
// the login and shows the user's start window. Refusals are told to the user.
// An account whose stored digest is empty never logs in.
int Login(int mode, const QString& userName, const QString& password);

// StartScreen values that open another window than the main one.
constexpr qint64 kStartMedical = 49;
constexpr qint64 kStartCheckIn = 54;

// What a login does on the screen, installed by the program's windows: the
// start window of the user (the main window unless kStartMedical or
// kStartCheckIn), and the output buttons held to the screen for a user
// without the print right; and the log-out notice, raised when a session
// ends (before a new login, or a log-out), so that windows tied to the user
// who was logged in close.
struct LoginWindows {
    std::function<void(qint64 startScreen)> ShowStartWindow;
    std::function<void()> OutputHeldToScreen;
    std::function<void()> LoggedOut = {};
};
void SetLoginWindows(LoginWindows windows);
// Stores the password of the user again under the current digest method,
// journalled. True when the row was saved.
bool UpgradePassword(qint64 userId, const QString& password);

// ---------------------------------------------------------------- window places

// A slot of Data::ScreenGeometries.
bool ValidSlot(int slot);

// Index of the first screen whose available area holds the remembered corner of
// the slot with at least 100 pixels to spare to the right and below; -1 for none.
int ScreenOfRect(int slot);
// The available areas of the screens, in the platform's order. Tests replace
// the source to put a remembered place on or off a screen; nullptr puts the
// real screens back.
using ScreenAreasSource = std::function<QList<QRect>()>;
void SetScreenAreasSource(ScreenAreasSource source);
QList<QRect> ScreenAreas();

// Geometry.ini in the product folder: read once at start-up (taking over the
// older product's file when the product folder has none) and written once at
// exit, only after a main window has opened. WriteGeometry replaces the file
// whole or leaves it as it was; it returns false only when writing failed.
void ReadGeometry();
bool WriteGeometry();
// One line of the file for a slot (without line end), and the reading of one line.
QString GeometryLine(int slot);
void ReadGeometryLine(const QString& line);

}  // namespace Globals
