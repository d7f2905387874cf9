#pragma once
// The type-ahead search of the choosers' lists (frmSelect, frmSetQuick): typing
// into the search field selects the rows whose text begins with it, beeps when
// none does, and after a pause completes the field from the selected rows (the
// rule is the store's, setup/TypeAheadText); Return confirms while the window's
// OK button is enabled. Selections are set in one step, so the list reports one
// selection change.

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The list's rows selected exactly as given, in one selection change.
void SelectListRows(QListWidget* list, const QList<bool>& selected);
// The shown texts of the rows (all, or the selected ones), in list order.
QStringList ListRowTexts(const QListWidget* list, bool selectedOnly);
// The number of selected rows.
int SelectedRowCount(const QListWidget* list);

class TypeAheadSearch : public QObject {
    Q_OBJECT
public:
    struct Settings {
        bool TrimKey = false;     // blanks at either end of the field are no part of the key
        bool TakesEnter = true;   // the keypad's Enter confirms as Return does
    };
    // Watches field; confirm runs the window's OK (while ok is enabled).
    TypeAheadSearch(QLineEdit* field, QListWidget* list, QTimer* timer, QPushButton* ok, std::function<void()> confirm,
                    Settings settings);

    // The window's handlers forward here.
    void TextChange();
    bool KeyDown(int key);
    void PreType();
    void SetTimer();

    bool Freeze = false;
    qsizetype InputLength = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QListWidget* list_;
    QTimer* timer_;
    QPushButton* ok_;
    std::function<void()> confirm_;
    Settings settings_;
};
