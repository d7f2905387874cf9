#pragma once
// The twin editors of records that are only a name (areas, activity
// categories): the list, the name field, the updated-by strip and the five
// buttons, laid out alike; each window class gives its names and its table.

#include "ui/recordeditor/RecordEditorWindow.h"

class QLineEdit;

class NameEditorWindow : public RecordEditorWindow {
    Q_OBJECT
public:
    QLineEdit* txtName = nullptr;

protected:
    struct Names {
        QString Window;   // "frmArea"
        QString Title;    // "Areas"
        QString Select;   // "Select Area:"
        QString List;     // "lstArea"
    };
    static FormDesign MakeDesign(const Names& names);

    NameEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table, const QString& listName,
                     QWidget* parent);

    void EnableForm(bool enabled) override;
    QString ShownName() const override;
};
