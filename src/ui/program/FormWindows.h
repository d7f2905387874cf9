#pragma once
// Every window built from a design table, with a way to make one, so that one
// test can check every design table. The list knows every window of the
// program.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

struct FormWindow {
    QString Name;                       // the design table's window name
    std::function<QWidget*()> Make;     // a new window of the class, not shown
};
// Every window declared by a design table.
const std::vector<FormWindow>& FormWindows();
