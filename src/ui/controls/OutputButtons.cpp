/*
 * Keeps the toolbar's toggle buttons and the two program-wide print settings in step, in both
 * directions. The Show functions read a setting and set the buttons from it; the Choose functions
 * store a setting first and then hand the buttons to PressOnly.
 */
#include "ui/controls/OutputButtons.h"

#include "data/Data.h"
#include "orvo/Orvo.h"

#include <QAbstractButton>

namespace Controls {

void ShowOutputKind(const OutputButtonGroup& group)
{
    for (QAbstractButton* button : {group.Printer, group.Screen, group.Text, group.CSV, group.PDF})
        button->setChecked(false);
    switch (Data::PrintTo) {
    case orvo::kPrinter: group.Printer->setChecked(true); break;
    case orvo::kScreen: group.Screen->setChecked(true); break;
    case orvo::kTextFile: group.Text->setChecked(true); break;
    case orvo::kCSVFile: group.CSV->setChecked(true); break;
    case orvo::kPDFFile: group.PDF->setChecked(true); break;
    default:
        // This writes the setting back, so showing the buttons can itself change the output kind.
        Data::PrintTo = orvo::kScreen;
        group.Screen->setChecked(true);
        break;
    }
}

void ShowOrientation(const OrientationButtonGroup& group)
{
    for (QAbstractButton* button : {group.Auto, group.Portrait, group.Landscape}) button->setChecked(false);
    switch (orvo::Orientation) {
    case orvo::kOrientationAsReportAsks: group.Auto->setChecked(true); break;
    case orvo::kOrientationPortrait: group.Portrait->setChecked(true); break;
    case orvo::kOrientationLandscape: group.Landscape->setChecked(true); break;
    default: break;
    }
}

void PressOnly(std::initializer_list<QAbstractButton*> group, QAbstractButton* clicked)
{
    // A toggle flips itself when clicked, so the clicked button is set again too.
    for (QAbstractButton* button : group) button->setChecked(button == clicked);
}

void ChooseOutputKind(const OutputButtonGroup& group, qint64 kind, QAbstractButton* clicked)
{
    // The caller must pass a kind that belongs to the clicked button; the pair is not checked
    // here.
    Data::PrintTo = kind;
    PressOnly({group.Printer, group.Screen, group.Text, group.CSV, group.PDF}, clicked);
}

void ChooseOrientation(const OrientationButtonGroup& group, qint64 orientation, QAbstractButton* clicked)
{
    orvo::Orientation = orientation;
    PressOnly({group.Portrait, group.Landscape, group.Auto}, clicked);
}

}  // namespace Controls
