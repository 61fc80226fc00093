#pragma once

#include "mail/TEMailMsgInfo.h"
#include "mail/TMSMTPSettings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orlo {

class ITMUserPrompt;

// The program's mail queue: reminders queue messages, and one send delivers them all over one
// SMTP connection, from the last queued to the first.
//
// The transfer runs on a worker thread so that the program keeps responding. Everything the
// user sees (status texts, the warning and error boxes) and the end of a send reach the owner
// through `post`, which must run the given function on the owner's thread (the UI thread): a
// queued call into a Qt event loop in the program, a plain loop in tests. All public calls
// belong to the owner's thread.
class TTMMailQueue {
public:
    using TTask = std::function<void()>;
    using TPost = std::function<void(TTask)>;
    using TStatusText = std::function<void(const std::string&)>;

    static constexpr const char* HostMissingText =
        "You need to fill SMTP Options (Tools->Options->SMTP), before sending email.";
    static constexpr const char* SendingText = "Sending message...";
    static constexpr const char* StatusPrefix = "SMTP: ";

    TTMMailQueue(ITMUserPrompt& prompt, TStatusText statusText, TPost post);
    // Cancels a running send and waits for its thread; nothing is reported afterwards.
    ~TTMMailQueue();
    TTMMailQueue(const TTMMailQueue&) = delete;
    TTMMailQueue& operator=(const TTMMailQueue&) = delete;

    // The SMTP options; a running send keeps the ones it started with.
    void SetSettings(const TSMTPSettings& settings) { settings_ = settings; }
    const TSMTPSettings& GetSettings() const { return settings_; }

    void QueueMail(const std::string& recipients, const std::string& subject, const std::vector<std::string>& lines);

    // Starts sending the queued messages and returns at once. Nothing happens when the queue is
    // empty or a send is running (messages queued meanwhile wait for the next send). Without a
    // host the warning box is shown and the queue emptied.
    void SendQueuedMail();

    bool IsSending() const { return sending_; }
    const std::vector<TEMailMsgInfo>& GetQueue() const { return queue_; }

    // Called on the owner's thread when a send has ended, after its error box and the cleared
    // status (for callers that wait for the outcome, such as tests).
    void SetSendFinished(TTask callback) { sendFinished_ = std::move(callback); }

    // The error box text around a failure's message.
    static std::string ErrorBoxText(const std::string& message);

private:
    void RunBatch(std::shared_ptr<bool> alive, TSMTPSettings settings, std::vector<TEMailMsgInfo> batch);
    void Finish(const std::vector<std::string>& errors);

    ITMUserPrompt& prompt_;
    TStatusText statusText_;
    TPost post_;
    TTask sendFinished_;
    TSMTPSettings settings_;
    std::vector<TEMailMsgInfo> queue_;
    bool sending_ = false;
    std::atomic<bool> cancel_{false};
    // Owner-thread flag read by posted tasks: false once this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread worker_;
};

} // namespace orlo
