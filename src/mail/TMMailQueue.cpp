#include "mail/TMMailQueue.h"

#include "mail/TMMailBatch.h"
#include "model/core/TMServices.h"

#include <ctime>
#include <system_error>

namespace orlo {

TTMMailQueue::TTMMailQueue(ITMUserPrompt& prompt, TStatusText statusText, TPost post)
    : prompt_(prompt), statusText_(std::move(statusText)), post_(std::move(post))
{}

TTMMailQueue::~TTMMailQueue()
{
    *alive_ = false;
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

std::string TTMMailQueue::ErrorBoxText(const std::string& message)
{
    return "Error while trying to send email.\r(" + message +
           ")\rThe error can occur with failing internet connections or wrong SMTP "
           "options(Tools->Options->SMTP).";
}

void TTMMailQueue::QueueMail(const std::string& recipients, const std::string& subject,
                             const std::vector<std::string>& lines)
{
    queue_.push_back(TEMailMsgInfo{subject, lines, recipients});
}

void TTMMailQueue::SendQueuedMail()
{
    if (queue_.empty() || sending_)
        return;
    if (settings_.Host.empty()) {
        queue_.clear();
        prompt_.Warning(HostMissingText);
        return;
    }

    sending_ = true;
    if (statusText_)
        statusText_(SendingText);
    // The batch leaves the queue now: whatever is queued while it goes out waits for the next
    // send instead of being dropped with it.
    std::vector<TEMailMsgInfo> batch;
    batch.swap(queue_);
    if (worker_.joinable())
        worker_.join(); // the previous send's thread, which ended with its last post

    try {
        worker_ = std::thread(&TTMMailQueue::RunBatch, this, alive_, settings_, std::move(batch));
    } catch (const std::system_error& error) { // no thread to be had: the batch is lost
        Finish({error.what()});
    }
}

// The worker thread: everything it shows goes through post_, guarded by `alive`.
void TTMMailQueue::RunBatch(std::shared_ptr<bool> alive, TSMTPSettings settings, std::vector<TEMailMsgInfo> batch)
{
    auto report = [this, alive](const std::string& text) {
        post_([this, alive, line = StatusPrefix + text] {
            if (*alive && statusText_)
                statusText_(line);
        });
    };
    std::vector<std::string> errors = SendMailBatch(settings, batch, report, &cancel_, std::time(nullptr));
    post_([this, alive, errors = std::move(errors)] {
        if (*alive)
            Finish(errors);
    });
}

void TTMMailQueue::Finish(const std::vector<std::string>& errors)
{
    if (!errors.empty()) {
        std::string message;
        for (const std::string& error : errors)
            message += (message.empty() ? "" : " ") + error;
        prompt_.Error(ErrorBoxText(message));
    }
    if (statusText_)
        statusText_("");
    sending_ = false;
    if (sendFinished_)
        sendFinished_();
}

} // namespace orlo
