/*
 * Ties the output's global variables to keys in the options file, handing the registry each
 * variable's address with its default and the form its value takes.
 */
#include "orvo/OrvoOptions.h"

#include "data/OptionRegistry.h"
#include "orvo/Orvo.h"

namespace orvo {

void RegisterOptions()
{
    using Data::OptionForm;
    // Among the [Options] rows, after the output kind.
    Data::RegisterOptionRows(310, {{"Options", "Orientation", &Orientation, qint64(kOrientationAsReportAsks),
                                    OptionForm::Number}});

    Data::RegisterOptionSection({"Print", 800, true, "Margins"});
    // Margins are in inches: opening an output multiplies them by 72 to get points, so 0.5 becomes
    // 36.
    Data::RegisterOptionRows(800, {
        {"Print", "Top", &MarginTop, 0.0, OptionForm::Margin},
        {"Print", "Bottom", &MarginBottom, 0.0, OptionForm::Margin},
        {"Print", "Left", &MarginLeft, 0.0, OptionForm::Margin},
        {"Print", "Right", &MarginRight, 0.0, OptionForm::Margin},
        {"Print", "FontName", &FontName, QStringLiteral("Arial"), OptionForm::Text},
        {"Print", "FontSize", &FontSize, qint64(10), OptionForm::Whole},
        {"Print", "SaveFolder", &SaveFolder, QString(), OptionForm::Text},
    });
}

}  // namespace orvo
