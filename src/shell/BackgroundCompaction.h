#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace orlo {

class TTMFacade;

// One compaction on the calling thread: the model serialised, the whole file written through
// the open store, the facade told how it ended. Returns the error, empty after a success or
// when there is nothing to write to (no database, or a read-only one).
std::string CompactInForeground(TTMFacade& facade);

// Rewrites the whole database file (a compaction) off the UI thread, so that the window goes on
// while a large file is serialised and reaches the disk. The model is serialised in a forked copy
// of the process, which sees it exactly as it was when the compaction started; a worker thread
// waits for the bytes and writes and syncs them through the open store (the facade is not shared
// with the worker, only the store, which guards itself against the journal appends of the UI
// thread); the end is reported back on the UI thread through its event loop. At most one runs at a time: requests made while one runs
// are kept and start one more compaction when it ends.
class TBackgroundCompaction : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundCompaction(TTMFacade& facade, QObject* parent = nullptr);
    // Waits for a running compaction: the store must not go away under its worker.
    ~TBackgroundCompaction() override;
    TBackgroundCompaction(const TBackgroundCompaction&) = delete;
    TBackgroundCompaction& operator=(const TBackgroundCompaction&) = delete;

    // Starts a compaction now, or after the running one. While an update bracket is open the
    // model is in the middle of a change: the start waits until the bracket has closed.
    void Request();
    bool IsRunning() const { return worker_.joinable(); }
    bool IsPending() const { return pending_; }
    // Blocks until a running compaction has ended and reports its end; a pending one stays so.
    void Wait();
    // A compaction on the calling thread after the running one ends; a pending request is
    // dropped, this one writes everything. Returns the error, empty after a success.
    std::string RunNow();

    // Told on the UI thread whenever a compaction has ended, with its error (empty: written).
    std::function<void(const std::string& error)> Finished;
    // For the owner's own bookkeeping: told just before the model is serialised for a
    // compaction, and when that compaction has ended (true: the file holds the model as it was).
    std::function<void()> Preparing;
    std::function<void(bool written)> Ended;

private:
    void Start();
    void StartWhenIdle();
    void Deliver(bool startPending);
    void Report(const std::string& error);

    TTMFacade& facade_;
    std::thread worker_;
    bool pending_ = false;
    bool waitingForIdle_ = false;
    std::uint64_t throughSequence_ = 0;
    std::uint64_t fileSize_ = 0; // set by the worker before it ends, read after the join
    std::string error_; // set by the worker before it ends, read after the join
};

} // namespace orlo
