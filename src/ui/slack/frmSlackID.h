#pragma once
// The Slack matching window: active staff on the left, the workspace's
// members on the right, and the ways to link the two (by hand, by one
// person's e-mail address, and by a run that looks up every listed person's
// address one lookup at a time). The lists and the writing are SlackMatching's;
// the Slack traffic is the window's own connector's.

#include "slack/SlackConnector.h"
#include "slack/SlackMatching.h"
#include "ui/controls/Form.h"

#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class SwitchButton;

class frmSlackID : public QWidget, public Form {
    Q_OBJECT
public:
    // The member list is asked for once, this long after the window is made.
    static constexpr int kSlackListDelay = 2500;
    // Data roles of the list rows: a staff row's StaffID, e-mail address and
    // Seq; a member row's ID.
    static constexpr int kRowTagRole = Qt::UserRole;
    static constexpr int kCellTagRole = Qt::UserRole + 1;
    static constexpr int kSeqRole = Qt::UserRole + 2;

    static frmSlackID* Instance();
    static frmSlackID* OpenInstance();
    static const FormDesign& DesignTable();
    static void RegisterOpener();
    ~frmSlackID() override;

    QLabel* lblHeader = nullptr;
    QTreeWidget* lstStaff = nullptr;
    QLabel* lblT2 = nullptr;
    SwitchButton* swAllStaff = nullptr;
    QLabel* lblT1 = nullptr;
    QPushButton* cmdClose = nullptr;
    Slack::Connector* SlackConnector = nullptr;
    QPushButton* cmdMatch = nullptr;
    QTreeWidget* lstSlackUsers = nullptr;
    QLabel* lblS1 = nullptr;
    QLabel* lblS2 = nullptr;
    SwitchButton* swAllSlack = nullptr;
    QTimer* timSlack = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdMatchAll = nullptr;

    // An automatic run by e-mail is under way; the row of its outstanding lookup.
    bool LookupInProgress = false;
    qint64 LookupCurrentIndex = -1;

    void Event_Opening();
    void Event_Resizing();
    void Event_Closing();
    void UpdateStaffList();
    void SetLists();
    void UpdateSlackList();
    void CheckLists();

    void swAllStaff_Action();
    void swAllSlack_Action();
    void timSlack_Action();
    void cmdClose_Pressed();
    void cmdMatch_Pressed();
    void cmdRefresh_Pressed();
    void cmdEmail_Pressed();
    void cmdMatchAll_Pressed();

    void SlackConnector_APIError(qint64 code, const QString& text);
    void SlackConnector_AuthResponse(const QJsonObject& reply);
    void SlackConnector_UsersListResponse(const QList<Slack::User>& users);
    void SlackConnector_MatchByEmail(const QString& slackId);

    // The text a member is listed by: its profile's "real_name_normalized",
    // its user name when the profile has no such key.
    static QString MemberText(const Slack::User& user);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmSlackID(QWidget* parent = nullptr);

    // A lookup sent and not answered yet, by its request: whom it asks about.
    struct Lookup {
        SlackMatching::StaffEntry Person;
        bool Run = false;  // a step of the automatic run (false: "Find by Email")
    };

    // The run's next lookup from entry `from` of its list on; the run ends
    // when no later person has an address.
    void AdvanceRun(qint64 from);
    void EndRun();
    // Ends the run without refilling anything.
    void StopRun();
    // Links the person and, when written, gives the person's listed row the new Seq.
    void Link(const SlackMatching::StaffEntry& person, const QString& slackId);
    void SelectSlackMember(const QString& slackId);
    static SlackMatching::StaffEntry EntryOf(const QTreeWidgetItem* row);

    bool opened_ = false;
    // The people of the current run, as the staff list held them when it began.
    std::vector<SlackMatching::StaffEntry> runPeople_;
    Slack::RequestId runRequest_ = 0;
    std::map<Slack::RequestId, Lookup> lookups_;

    friend class SingleWindow<frmSlackID>;
};
