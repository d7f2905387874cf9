#include "data/MessageBox.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/JobLock.h"

#include <cstdio>

namespace {

std::shared_ptr<Prompter>& InstalledPrompter()
{
    static std::shared_ptr<Prompter> installed;
    return installed;
}

}  // namespace

// Without a screen (no prompter installed) a message goes to the error
// stream and a question is answered with no button.
class StreamPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        QString text = request.Message;
        if (!request.Explanation.isEmpty()) text += QLatin1Char('\n') + request.Explanation;
        std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
        return 0;
    }
};

Prompter& CurrentPrompter()
{
    if (const auto& installed = InstalledPrompter())
        return *installed;
    static StreamPrompter streamPrompter;
    return streamPrompter;
}

std::shared_ptr<Prompter> InstallPrompter(std::shared_ptr<Prompter> prompter)
{
    std::shared_ptr<Prompter> previous = std::move(InstalledPrompter());
    InstalledPrompter() = std::move(prompter);
    return previous;
}

int MessageBox(int icon, const QString& message, const QString& explanation, const QString& actionCaption,
               const QString& alternateCaption, const QString& cancelCaption, int defaultCode)
{
    if (Data::DebugInfo) {
        Debug::Print(QStringLiteral("MessageBox: ") + message);
        // Twelve blanks line the explanation up under the message.
        if (!explanation.isEmpty())
            Debug::Print(QString(12, QLatin1Char(' ')) + explanation);
    }

    MessageRequest request;
    request.Icon = icon;
    request.Message = message;
    request.Explanation = explanation;
    request.ActionCaption = actionCaption;
    request.AlternateCaption = alternateCaption;
    request.CancelCaption = cancelCaption;
    request.DefaultCode = defaultCode;
    request.InsideTransaction = Data::DB && Data::DB->TransactionDepth() > 0 && !Data::DB->TransactionFailed();
    if (request.InsideTransaction)
        Debug::Print(QStringLiteral("MessageBox inside an open transaction: ") + message);
    // No named lock waits with the message; the jobs' locks are taken again
    // once it has been answered.
    Data::ReleaseJobLocksForMessage();
    const int answer = CurrentPrompter().ShowMessage(request);
    Data::TakeJobLocksAgainAfterMessage();
    return answer;
}
