#pragma once
// The Debug trace window and its hand-off to debug.log.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class Debug : public QWidget {
    Q_OBJECT
public:
    // Appends one time-stamped trace line to the window (opening it when it is
    // closed) and hands the text to debug.log when Data::DebugLog is on.
    static void Print(const QString& text);
    // The open window, or a new one.
    static Debug* Instance();
    // The open window, or nullptr.
    static Debug* OpenInstance();

    qint64 LineCount = 0;
    QPlainTextEdit* txtDebug = nullptr;
    QPushButton* cmdClear = nullptr;

    void cmdClear_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Debug(QWidget* parent = nullptr);
    void Append(const QString& text);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
};
