// The design table of the database settings window: its 143 controls in the
// order they are made, placed in window coordinates (the Form maps a panel's
// controls into their page).

#include "ui/setup/frmDB.h"

#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"

namespace {

// Turns a caption literal into a QString, reading the bytes as UTF-8. Neighbouring literals, as in
// the long notes on Database ID and Slack, are joined by the compiler before the call, so the
// spaces between words must stand inside the quotes. Control names use QStringLiteral instead,
// which builds its data at compile time. The conversion here happens at run time, but just once
// per caption, because the calls sit in the initializer of a static table. Marks such as <Bunk>
// and <bunk> pass through unchanged.
QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Hands out the one table the window is built from. Each control names its parent by string: the
// pages name the panel, the controls on them name a page, and cmdOK, cmdCancel, cmdApply and the
// panel leave the parent empty because they sit on the window itself. The panel stands before its
// pages and the pages before their controls, an order to keep when entries are added, since
// controls are made in table order. The kind, not the prefix of the name, decides what is made:
// txtOpenDay and txtPubEndDay are labels.
const FormDesign& frmDB::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Both side distances are held, so a control widens with its page. The text fields on the Camp
    // page use it: txtCampName runs from 151 to 151 + 382 = 533, and txtDatabaseTitle and
    // txtLoginBanner share those edges, so the three stay aligned as they grow. The value names
    // neither top nor bottom; Label01 adds the bottom by writing LR | B. An entry with 0 in this
    // position names no anchor at all.
    constexpr unsigned LR = AnchorLeft | AnchorRight;
    // Ties the foot of the Camp page to the lower edge: imgSmile uses it alone and Label01 uses LR
    // | B. Both start at top 299, so picture and text must share the bottom anchor or they would
    // drift apart when the height changes. At the design size the picture ends at 299 + 50 = 349
    // and the text at 299 + 52 = 351, inside a panel that ends at 14 + 355 = 369. Label01 also
    // widens, while the picture keeps its width.
    constexpr unsigned B = AnchorBottom;
    // Used by cmdResetDBID, which moves with the right edge and keeps its width. Its neighbour
    // txtDBID is anchored LR, so the field grows by as much as the button moves and the gap
    // between them stays: the field ends at 151 + 280 = 431 and the button starts at 453, 22
    // pixels on. The button ends at 453 + 80 = 533, in line with the fields above it. Giving one
    // of the pair another anchor would make them overlap or part when the window is resized.
    constexpr unsigned R = AnchorRight;
    // The panel's name serves as its own entry's name and as the parent of the ten pages. One
    // constant covers both uses, so the strings can't fall out of step and leave a page without
    // its panel. The panel has tab index 0 in the window, ahead of cmdOK with 1, cmdCancel with 2
    // and cmdApply with 3. So cmdApply comes last in the tab order though it stands between the
    // other two on screen: its left edge is 250, theirs are 120 and 380.
    const QString tab = QStringLiteral("tabDB");
    // Each name is used for the page's own entry and as the parent of the controls on it. The
    // names are separate from the captions: pageStaff is shown as "Staff / Bunks" and pageWarnings
    // as "Warning Messages". A page's controls need not stand together, so the numbered groups
    // below return to Camp, Dates and others. Tab indexes count within a page, so txtCampName,
    // txtOpenDate and chBunksLocked can each have 0. On Dates they run from 0 to 11, spread over
    // groups 3, 19 and 21, so a new field there needs a look at all three.
    const QString camp = QStringLiteral("pageCamp"), dates = QStringLiteral("pageDates"),
                  words = QStringLiteral("pageTerminology"), off = QStringLiteral("pageTimeOff"),
                  skills = QStringLiteral("pageSkills"), staff = QStringLiteral("pageStaff"),
                  sched = QStringLiteral("pageCamperScheduling"), warn = QStringLiteral("pageWarnings"),
                  mobile = QStringLiteral("pageMobile"), slack = QStringLiteral("pageSlack");
    // Maker for imgSmile, a K::Custom entry, whose kind alone does not say which widget class to
    // create. The table stores the lambda itself, so no widget is created while the table is
    // built; that happens when the maker is called with a parent. It captures nothing, which
    // matters because the table outlives the call that builds it. The declared return type gives
    // it the same signature as area, although the two create different classes. In imgSmile's
    // entry the tab index and the index are both written out as -1 to reach the maker's position.
    auto canvas = [](QWidget* parent) -> QWidget* { return new Canvas(parent); };
    // Maker for the two warning texts, txtMedPrep and txtMealPrep. The limit comes from
    // DbSettings::kParamValueWidth, while the labels above the fields state a maximum of 100
    // characters as plain text, so a change to the constant calls for a look at both captions. The
    // constant is used without a capture, so this lambda, like canvas, depends on nothing local
    // and can stay in the static table. Both entries pass -1 for the index to reach the maker's
    // position, after the tab indexes 1 and 3.
    auto area = [](QWidget* parent) -> QWidget* { return new LimitedTextArea(DbSettings::kParamValueWidth, parent); };
    // Makes the nine score fields for the first to ninth choice, which share one name and are told
    // apart by index 1 to 9. They fill a grid column by column, with left edges 40, 202 and 371
    // and tops 260, 290 and 320, so index 5 stands at 202, 290. The tab index is 12 + 2 * index,
    // from 14 to 30, and so follows the same path down the columns. The lambda captures sched by
    // reference, which holds because it is called just inside the table's initializer, while that
    // string is alive.
    auto choice = [&](int index, int left, int top, int tabIndex) {
        // Fields are filled by position, and the tab index comes before the control's index, the
        // reverse of the parameter order. Both are ints, so swapping them would compile and number
        // the field wrongly. choice(5, 202, 290, 22) gives QRect(202, 290, 50, 22) with tab index
        // 22 and index 5. That box ends at 202 + 50 = 252, and Label16 with the text "5th Choice"
        // starts at 264. The caption stays empty because the ordinal is shown by that separate
        // label, so moving a field means moving its label too.
        return ControlDesign{QStringLiteral("txtCSChoice"), K::Edit, QRect(left, top, 50, 22), LT, {}, sched,
                             tabIndex, index};
    };

    // The initializer runs on the first call; later calls skip it, although they still set up the
    // locals above. Since rectangles are in window coordinates, they can be checked against each
    // other: the panel ends at 20 + 700 = 720, 20 pixels short of the width 740, and at 14 + 355 =
    // 369, 12 above the buttons at 381. The date buttons, 36 high, start 7 pixels above their 22
    // high fields to share a centre line: 55 + 11 = 66 for txtOpenDate and 48 + 18 = 66 for
    // cmdGetOpenDate. Move such a pair together.
    static const FormDesign design{
        QStringLiteral("frmDB"),
        QStringLiteral("Configure Camp and Schedule"),
        // Wide enough for the panel's ten tabs in one row at the program's font.
        QSize(740, 423),
        QSize(457, 423),
        QSize(32000, 32000),
        {
            // 1. window
            {QStringLiteral("cmdOK"), K::Button, QRect(120, 381, 80, 22), 0, Text("OK"), {}, 1},
            {QStringLiteral("cmdCancel"), K::Button, QRect(380, 381, 80, 22), 0, Text("Cancel"), {}, 2},
            {tab, K::Tabs, QRect(20, 14, 700, 355), 0, {}, {}, 0},
            {camp, K::Page, {}, 0, Text("Camp"), tab},
            {dates, K::Page, {}, 0, Text("Dates"), tab},
            {words, K::Page, {}, 0, Text("Terminology"), tab},
            {off, K::Page, {}, 0, Text("Time Off"), tab},
            {skills, K::Page, {}, 0, Text("Skills"), tab},
            {staff, K::Page, {}, 0, Text("Staff / Bunks"), tab},
            {sched, K::Page, {}, 0, Text("Camper Scheduling"), tab},
            {warn, K::Page, {}, 0, Text("Warning Messages"), tab},
            {mobile, K::Page, {}, 0, Text("Mobile"), tab},
            {slack, K::Page, {}, 0, Text("Slack"), tab},
            // 2. Camp
            {QStringLiteral("StaticText1"), K::Label, QRect(39, 56, 100, 20), 0, Text("Camp Name:"), camp},
            {QStringLiteral("txtCampName"), K::Edit, QRect(151, 55, 382, 22), LR, {}, camp, 0},
            {QStringLiteral("StaticText2"), K::Label, QRect(39, 85, 100, 20), 0, Text("Database Title:"), camp},
            {QStringLiteral("txtDatabaseTitle"), K::Edit, QRect(151, 85, 382, 22), LR, {}, camp, 1},
            {QStringLiteral("StaticText5"), K::Label, QRect(39, 145, 100, 20), 0, Text("Login Banner:"), camp},
            {QStringLiteral("txtLoginBanner"), K::Edit, QRect(151, 145, 382, 22), LR, {}, camp, 2},
            // 3. Dates
            {QStringLiteral("StaticText6"), K::Label, QRect(39, 55, 100, 20), 0, Text("Opening Date:"), dates},
            {QStringLiteral("txtOpenDate"), K::Edit, QRect(180, 55, 90, 22), 0, {}, dates, 0},
            {QStringLiteral("txtOpenDay"), K::Label, QRect(170, 81, 108, 20), 0, {}, dates},
            {QStringLiteral("StaticText7"), K::Label, QRect(39, 115, 127, 20), 0, Text("Number of weeks:"), dates},
            {QStringLiteral("txtMaxWeek"), K::Edit, QRect(180, 115, 30, 22), 0, {}, dates, 2},
            // 4. Terminology
            {QStringLiteral("StaticText8"), K::Label, QRect(39, 55, 488, 20), 0,
             Text("Enter the words (singular, plural) you use for each of the following:"), words},
            {QStringLiteral("StaticText9"), K::Label, QRect(60, 85, 190, 20), 0, Text("Unit, Section, Division:"), words},
            {QStringLiteral("txtUnitWord"), K::Edit, QRect(260, 85, 115, 22), 0, {}, words, 2},
            {QStringLiteral("StaticText10"), K::Label, QRect(60, 115, 190, 20), 0, Text("Bunk, Cabin, Group:"), words},
            {QStringLiteral("txtBunkWord"), K::Edit, QRect(260, 115, 115, 22), 0, {}, words, 5},
            {QStringLiteral("StaticText11"), K::Label, QRect(50, 150, 162, 20), 0, Text("Other Counselor Type 1:"), words},
            // Wide enough for a new camp's "Counselor at Large", up to the "Type 2:" beside it.
            {QStringLiteral("txtCAL1Word"), K::Edit, QRect(224, 150, 124, 22), 0, {}, words, 8},
            {QStringLiteral("StaticText12"), K::Label, QRect(120, 180, 214, 20), 0, Text("CIT, LIT (Senior Trainee):"),
             words},
            {QStringLiteral("txtCITWord"), K::Edit, QRect(346, 180, 116, 22), 0, {}, words, 12},
            {QStringLiteral("StaticText13"), K::Label, QRect(120, 210, 214, 20), 0, Text("CA (Junior Trainee):"), words},
            {QStringLiteral("txtCAWord"), K::Edit, QRect(346, 210, 116, 22), 0, {}, words, 14},
            {QStringLiteral("StaticText14"), K::Label, QRect(120, 330, 214, 20), 0, Text("Staff Assignment Flagged:"),
             words},
            {QStringLiteral("txtStktFlaggedWord"), K::Edit, QRect(346, 330, 116, 22), 0, {}, words, 28},
            // 5. Skills
            {QStringLiteral("StaticText17"), K::Label, QRect(39, 57, 154, 20), 0, Text("Maximum Skill Level:"), skills},
            {QStringLiteral("txtMaxSkillLevel"), K::Edit, QRect(243, 55, 30, 22), 0, {}, skills, 38},
            {QStringLiteral("StaticText18"), K::Label, QRect(39, 90, 250, 20), 0,
             Text("Skill Sources (comma separated list):"), skills},
            {QStringLiteral("txtSkillSources"), K::Edit, QRect(39, 110, 504, 22), 0, {}, skills, 40},
            // 6. Staff / Bunks
            {QStringLiteral("chStaffConfidential"), K::Check, QRect(40, 140, 379, 20), 0,
             Text("Staff information is confidential"), staff, 5},
            {QStringLiteral("chBunksLocked"), K::Check, QRect(40, 170, 379, 20), 0, Text("<Bunk> schedules locked"),
             staff, 0},
            // 7. Camp
            {QStringLiteral("StaticText20"), K::Label, QRect(39, 190, 100, 20), 0, Text("Database ID:"), camp},
            {QStringLiteral("txtDBID"), K::Edit, QRect(151, 190, 280, 22), LR, {}, camp, 3},
            {QStringLiteral("StaticText21"), K::Label, QRect(39, 217, 494, 52), LR,
             Text("The Database ID should be different for each schedule database.  This is used to prevent undo or "
                  "redo operations taking data from one database and inserting it into another.  The Reset button "
                  "will set a new, random value."),
             camp},
            {QStringLiteral("cmdResetDBID"), K::Button, QRect(453, 190, 80, 22), R, Text("Reset"), camp, 4},
            // 8. Time Off
            {QStringLiteral("cbxDayOffActLoc"), K::Combo, QRect(298, 95, 176, 20), 0, {}, off, 2},
            {QStringLiteral("StaticText22"), K::Label, QRect(95, 95, 182, 20), 0, Text("Day Off Activity/Location:"), off},
            {QStringLiteral("StaticText23"), K::Label, QRect(95, 125, 191, 20), 0, Text("Night Off Activity/Location:"),
             off},
            {QStringLiteral("cbxNitOffActLoc"), K::Combo, QRect(298, 125, 176, 20), 0, {}, off, 4},
            {QStringLiteral("cbxDayOffPeriod"), K::Combo, QRect(298, 205, 177, 20), 0, {}, off, 7},
            {QStringLiteral("StaticText24"), K::Label, QRect(62, 205, 224, 20), 0, Text("Days Off Begin this Period:"),
             off},
            {QStringLiteral("StaticText25"), K::Label, QRect(62, 265, 224, 20), 0, Text("Nights Off Begin this Period:"),
             off},
            {QStringLiteral("cbxNitOffPeriod"), K::Combo, QRect(298, 265, 177, 20), 0, {}, off, 11},
            {QStringLiteral("StaticText26"), K::Label, QRect(62, 295, 224, 20), 0, Text("Time Off Begins on this date:"),
             off},
            {QStringLiteral("StaticText27"), K::Label, QRect(62, 325, 224, 20), 0,
             Text("Ends (last time off on this date):"), off},
            // 9. Staff / Bunks
            {QStringLiteral("cmdSelectDefault"), K::Button, QRect(499, 57, 27, 22), TR, Text("..."), staff, 4},
            {QStringLiteral("cmdDelDefault"), K::Button, QRect(478, 57, 22, 22), TR, Text("X"), staff, 3},
            {QStringLiteral("txtDefaultName"), K::Edit, QRect(285, 57, 189, 22), TR, {}, staff, 2},
            {QStringLiteral("lblDefault"), K::Label, QRect(39, 57, 238, 75), TR,
             Text("Default:\nIf this \"person\" is scheduled for an\nevent, that event appears on all schedules."),
             staff},
            // 10. Time Off
            {QStringLiteral("chDayContinues"), K::Check, QRect(72, 235, 214, 20), 0,
             Text("Continue into next day through:"), off, 8},
            {QStringLiteral("cbxDayOffEndPeriod"), K::Combo, QRect(298, 235, 177, 20), 0, {}, off, 9},
            {QStringLiteral("txtTimeOffBeginsDay"), K::Label, QRect(400, 295, 74, 20), 0, {}, off},
            {QStringLiteral("txtTimeOffBegins"), K::Edit, QRect(298, 295, 90, 22), 0, {}, off, 13},
            {QStringLiteral("txtTimeOffEnds"), K::Edit, QRect(298, 325, 90, 22), 0, {}, off, 17},
            {QStringLiteral("txtTimeOffEndsDay"), K::Label, QRect(400, 325, 74, 20), 0, {}, off},
            {QStringLiteral("StaticText29"), K::Label, QRect(40, 55, 500, 40), 0,
             Text("These settings are for standard time off, 1 day and 1 night off each week.  (Use Time Off Plans "
                  "for other schedules.)"),
             off},
            {QStringLiteral("StaticText28"), K::Label, QRect(40, 160, 500, 40), 0,
             Text("Caution: Don't change Activy/Location after you begin assigning time off.  (Brellwick will not be "
                  "able to update the events properly.)"),
             off},
            // 11. Terminology
            {QStringLiteral("txtCAL2Word"), K::Edit, QRect(435, 150, 100, 22), 0, {}, words, 10},
            {QStringLiteral("StaticText30"), K::Label, QRect(352, 150, 71, 20), 0, Text("Type 2:"), words},
            {QStringLiteral("txtLevel1"), K::Edit, QRect(224, 240, 100, 22), 0, {}, words, 16},
            {QStringLiteral("StaticText15"), K::Label, QRect(50, 240, 162, 20), 0, Text("Staff Assignment Level 1:"),
             words},
            {QStringLiteral("txtLevel1Ind"), K::Edit, QRect(435, 239, 100, 22), 0, {}, words, 18},
            {QStringLiteral("StaticText31"), K::Label, QRect(352, 240, 71, 20), 0, Text("Indicator:"), words},
            {QStringLiteral("txtLevel2Ind"), K::Edit, QRect(435, 270, 100, 22), 0, {}, words, 22},
            {QStringLiteral("StaticText32"), K::Label, QRect(352, 270, 71, 20), 0, Text("Indicator:"), words},
            {QStringLiteral("txtLevel2"), K::Edit, QRect(224, 270, 100, 22), 0, {}, words, 20},
            {QStringLiteral("StaticText16"), K::Label, QRect(50, 270, 162, 20), 0, Text("Staff Assignment Level 2:"),
             words},
            {QStringLiteral("StaticText33"), K::Label, QRect(50, 300, 162, 20), 0, Text("Staff Assignment Level 3:"),
             words},
            {QStringLiteral("txtLevel3"), K::Edit, QRect(224, 300, 100, 22), 0, {}, words, 24},
            {QStringLiteral("StaticText34"), K::Label, QRect(352, 300, 71, 20), 0, Text("Indicator:"), words},
            {QStringLiteral("txtLevel3Ind"), K::Edit, QRect(435, 300, 100, 22), 0, {}, words, 26},
            // 12. Dates
            {QStringLiteral("StaticText71"), K::Label, QRect(40, 150, 127, 20), 0, Text("Published days:"), dates},
            {QStringLiteral("StaticText711"), K::Label, QRect(180, 150, 351, 32), 0,
             Text("Users are limited to the published days unless they have Set Days enabled."), dates},
            // 13. Warning Messages
            {QStringLiteral("StaticText19"), K::Label, QRect(39, 56, 502, 34), 0,
             Text("Warning on Event screen if medications have already been prepared:\n(Maximum of 100 characters)"),
             warn},
            {QStringLiteral("txtMedPrep"), K::Custom, QRect(95, 90, 447, 49), LT, {}, warn, 1, -1, area},
            {QStringLiteral("Label1"), K::Label, QRect(40, 155, 502, 34), 0,
             Text("Warning on Event screen if special meals have already been prepared:\n(Maximum of 100 characters)"),
             warn},
            {QStringLiteral("txtMealPrep"), K::Custom, QRect(96, 189, 447, 49), LT, {}, warn, 3, -1, area},
            // 14. Mobile
            {QStringLiteral("Label2"), K::Label, QRect(40, 120, 141, 20), 0, Text("Alternate Button Label:"), mobile},
            {QStringLiteral("Label3"), K::Label, QRect(40, 150, 141, 20), 0, Text("Alternate Button URL:"), mobile},
            {QStringLiteral("txtAltButton1Label"), K::Edit, QRect(193, 120, 341, 22), LTR, {}, mobile, 3},
            {QStringLiteral("txtAltButton1URL"), K::Edit, QRect(193, 150, 341, 22), LTR, {}, mobile, 5},
            {QStringLiteral("Label4"), K::Label, QRect(40, 52, 189, 20), 0, Text("Settings for Mobile App"), mobile},
            {QStringLiteral("chAllowEmailLogin"), K::Check, QRect(40, 80, 494, 20), LTR,
             Text("Allow Login with email address to view schedule"), mobile, 1},
            // 15. Camp
            {QStringLiteral("imgSmile"), K::Custom, QRect(40, 299, 50, 50), B, {}, camp, -1, -1, canvas},
            {QStringLiteral("Label01"), K::Label, QRect(110, 299, 423, 52), LR | B,
             Text("The Database color helps you know which database you have open."), camp},
            // 16. Staff / Bunks
            {QStringLiteral("Label5"), K::Label, QRect(41, 200, 391, 20), 0,
             Text("Number of free or unassigned periods each day for staff:"), staff},
            {QStringLiteral("txtFreePeriods"), K::Edit, QRect(445, 200, 30, 22), 0, {}, staff, 9},
            // 17. Dates
            {QStringLiteral("Label02"), K::Label, QRect(40, 257, 127, 20), 0, Text("Signup days:"), dates},
            // 18. Terminology
            {QStringLiteral("txtUnitWordPlural"), K::Edit, QRect(390, 85, 115, 22), 0, {}, words, 3},
            {QStringLiteral("txtBunkWordPlural"), K::Edit, QRect(390, 115, 115, 22), 0, {}, words, 6},
            // 19. Dates
            {QStringLiteral("cmdGetOpenDate"), K::Button, QRect(282, 48, 36, 36), 0, {}, dates, 1},
            // 20. Camper Scheduling
            {QStringLiteral("Label6"), K::Label, QRect(40, 52, 502, 20), LTR,
             Text("Scoring parameters for Camper Scheduling"), sched},
            {QStringLiteral("txtCSBaseScore"), K::Edit, QRect(40, 80, 50, 22), LT, {}, sched, 1},
            {QStringLiteral("txtCSPreviousTrip"), K::Edit, QRect(40, 110, 50, 22), LT, {}, sched, 3},
            {QStringLiteral("Label8"), K::Label, QRect(100, 110, 354, 20), LTR,
             Text("For each other time camper has this activity or category since"), sched},
            {QStringLiteral("Label7"), K::Label, QRect(100, 80, 442, 20), LTR,
             Text("Base score - everyone gets this to start"), sched},
            {QStringLiteral("txtCSPermission"), K::Edit, QRect(40, 140, 50, 22), LT, {}, sched, 6},
            {QStringLiteral("Label9"), K::Label, QRect(100, 140, 442, 20), LTR,
             Text("If the camper has permission or authorization for this activity"), sched},
            {QStringLiteral("txtCSAgeFactor"), K::Edit, QRect(40, 170, 50, 22), LT, {}, sched, 8},
            {QStringLiteral("Label10"), K::Label, QRect(100, 170, 442, 20), LTR,
             Text("Age factor: for each year (decimal values OK)"), sched},
            {QStringLiteral("txtCSNoShow"), K::Edit, QRect(40, 200, 50, 22), LT, {}, sched, 10},
            {QStringLiteral("Label11"), K::Label, QRect(100, 200, 442, 20), LTR, Text("For each No Show (any activity)"),
             sched},
            {QStringLiteral("Label12"), K::Label, QRect(100, 260, 100, 20), LT, Text("1st Choice"), sched},
            choice(1, 40, 260, 14),
            choice(2, 40, 290, 16),
            choice(3, 40, 320, 18),
            choice(4, 202, 260, 20),
            choice(5, 202, 290, 22),
            choice(6, 202, 320, 24),
            choice(7, 371, 260, 26),
            choice(8, 371, 290, 28),
            choice(9, 371, 320, 30),
            {QStringLiteral("Label13"), K::Label, QRect(433, 320, 100, 20), LT, Text("9th Choice"), sched},
            {QStringLiteral("Label14"), K::Label, QRect(264, 260, 100, 20), LT, Text("4th Choice"), sched},
            {QStringLiteral("Label15"), K::Label, QRect(433, 260, 100, 20), LT, Text("7th Choice"), sched},
            {QStringLiteral("Label16"), K::Label, QRect(264, 290, 100, 20), LT, Text("5th Choice"), sched},
            {QStringLiteral("Label17"), K::Label, QRect(433, 290, 100, 20), LT, Text("8th Choice"), sched},
            {QStringLiteral("Label18"), K::Label, QRect(264, 320, 100, 20), LT, Text("6th Choice"), sched},
            {QStringLiteral("Label19"), K::Label, QRect(100, 290, 100, 20), LT, Text("2nd Choice"), sched},
            {QStringLiteral("Label20"), K::Label, QRect(100, 320, 100, 20), LT, Text("3rd Choice"), sched},
            {QStringLiteral("txtCSFirstChoices"), K::Edit, QRect(40, 230, 50, 22), LT, {}, sched, 12},
            {QStringLiteral("Label21"), K::Label, QRect(100, 230, 442, 20), LTR,
             Text("For each First Choice already scheduled"), sched},
            // 21. Dates
            {QStringLiteral("txtSignupBegin"), K::Edit, QRect(180, 289, 90, 22), 0, {}, dates, 7},
            {QStringLiteral("cmdGetSignupBegin"), K::Button, QRect(282, 282, 36, 36), 0, {}, dates, 8},
            {QStringLiteral("txtSignupBeginDay"), K::Label, QRect(170, 315, 108, 20), 0, {}, dates},
            {QStringLiteral("txtSignupEnd"), K::Edit, QRect(354, 289, 90, 22), 0, {}, dates, 9},
            {QStringLiteral("cmdGetSignupEnd"), K::Button, QRect(456, 282, 36, 36), 0, {}, dates, 10},
            {QStringLiteral("txtSignupEndDay"), K::Label, QRect(344, 315, 108, 20), 0, {}, dates},
            {QStringLiteral("txtPubBegin"), K::Edit, QRect(180, 189, 90, 22), 0, {}, dates, 3},
            {QStringLiteral("cmdGetPubBegin"), K::Button, QRect(282, 182, 36, 36), 0, {}, dates, 4},
            {QStringLiteral("txtPubBeginDay"), K::Label, QRect(170, 217, 108, 20), 0, {}, dates},
            {QStringLiteral("txtPubEnd"), K::Edit, QRect(354, 189, 90, 22), 0, {}, dates, 5},
            {QStringLiteral("cmdGetPubEnd"), K::Button, QRect(456, 182, 36, 36), 0, {}, dates, 6},
            {QStringLiteral("txtPubEndDay"), K::Label, QRect(344, 215, 108, 20), 0, {}, dates},
            {QStringLiteral("Label001"), K::Label, QRect(180, 257, 360, 27), 0,
             Text("Signup App shows events in these days."), dates},
            {QStringLiteral("chSignupDiag"), K::Check, QRect(40, 340, 494, 20), LR,
             Text("Show diagnostic information in Signup app"), dates, 11},
            // 22. Time Off
            {QStringLiteral("cmdGettimeOffBegins"), K::Button, QRect(482, 288, 36, 36), 0, {}, off, 14},
            {QStringLiteral("cmdGettimeOffEnds"), K::Button, QRect(482, 318, 36, 36), 0, {}, off, 18},
            // 23. Slack
            {QStringLiteral("Label22"), K::Label, QRect(40, 52, 189, 20), 0, Text("Integration with Slack"), slack},
            {QStringLiteral("txtSlackAuthToken"), K::Edit, QRect(142, 75, 400, 22), LTR, {}, slack, 1},
            {QStringLiteral("Label23"), K::Label, QRect(40, 75, 90, 20), 0, Text("Auth Token:"), slack},
            // Three paragraphs need 80 high in the program's fonts (62 would cut the address).
            {QStringLiteral("Label24"), K::Label, QRect(40, 105, 502, 80), LTR,
             Text("Create an app in your Slack workspace. The app's Auth Token goes above. CAUTION: If you change "
                  "Slack workspaces you should remove all Staff Slack IDs (Staff tab in Special Functions)\n\n"
                  "https://api.slack.com/apps"),
             slack},
            {QStringLiteral("txtSlackBunkMsg"), K::Edit, QRect(190, 220, 352, 22), LTR, {}, slack, 4},
            {QStringLiteral("lblSlackBunkMsg"), K::Label, QRect(40, 220, 138, 20), 0, Text("New <bunk> schedule:"), slack},
            {QStringLiteral("Label26"), K::Label, QRect(40, 195, 189, 20), 0, Text("Slack Messages"), slack},
            {QStringLiteral("txtSlackStaffMsg"), K::Edit, QRect(190, 250, 352, 22), LTR, {}, slack, 7},
            {QStringLiteral("Label27"), K::Label, QRect(40, 250, 138, 20), 0, Text("New staff schedule:"), slack},
            // 24. Camper Scheduling
            {QStringLiteral("txtCSPreviousCutoff"), K::Edit, QRect(461, 110, 81, 22), TR, {}, sched, 5},
            // 25. window
            {QStringLiteral("cmdApply"), K::Button, QRect(250, 381, 80, 22), 0, Text("Apply"), {}, 3},
        }};
    // The reference stays valid until the program's statics are destroyed, and callers share one
    // const table. Whatever differs from one opening of the window to the next, such as the values
    // in the fields, therefore has to be set on the controls made from the table and can't be
    // written into it.
    return design;
}
