#include "shell/BackgroundCompaction.h"

#include <QMetaObject>
#include <QTimer>

#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "model/core/TMFacade.h"
#include "storage/ProcessSnapshot.h"

namespace orlo {
namespace {

constexpr int IdlePollMs = 50;

// The store's error in words; an exception without a text still says that writing failed.
std::string Reason(const std::exception* error)
{
    std::string text = error ? error->what() : "";
    return text.empty() ? std::string("the database file could not be written") : text;
}

std::string CompactWithStore(ITMDatabaseStore& store, const std::vector<std::uint8_t>& bytes, std::uint64_t through)
{
    try {
        store.Compact(bytes, through);
        return {};
    } catch (const std::exception& error) {
        return Reason(&error);
    } catch (...) {
        return Reason(nullptr);
    }
}

} // namespace

std::string CompactInForeground(TTMFacade& facade)
{
    TTMFacade::TCompactionInput input;
    try {
        input = facade.PrepareCompaction();
    } catch (const std::exception& error) {
        return Reason(&error);
    }
    if (input.Bytes.empty() || facade.GetStream() == nullptr)
        return {};
    const std::string error = CompactWithStore(*facade.GetStream(), input.Bytes, input.ThroughSequence);
    facade.CompactionFinished(input.ThroughSequence, input.Bytes.size(), error);
    return error;
}

TBackgroundCompaction::TBackgroundCompaction(TTMFacade& facade, QObject* parent) : QObject(parent), facade_(facade) {}

TBackgroundCompaction::~TBackgroundCompaction()
{
    // The facade still learns how the last compaction ended; nobody else is told any more.
    Finished = nullptr;
    Ended = nullptr;
    Deliver(false);
}

void TBackgroundCompaction::Request()
{
    if (IsRunning() || waitingForIdle_) {
        pending_ = true;
        return;
    }
    Start();
}

void TBackgroundCompaction::StartWhenIdle()
{
    waitingForIdle_ = true;
    QTimer::singleShot(IdlePollMs, this, [this] {
        waitingForIdle_ = false;
        if (!IsRunning())
            Start();
        else
            pending_ = true;
    });
}

void TBackgroundCompaction::Start()
{
    if (!facade_.IsIdle()) {
        StartWhenIdle();
        return;
    }
    if (Preparing)
        Preparing();
    // The model is serialised in a copy of the process made at this moment (fork): the window
    // pays for making the copy, not for serialising a large model. Where no copy can be made,
    // it is serialised here as before.
    std::optional<TProcessSnapshot> snapshot;
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint64_t> through;
    try {
        through = facade_.PrepareCompaction([&snapshot, &bytes](const TTMFacade::TModelWriter& write) {
            try {
                snapshot.emplace(TProcessSnapshot::Start(write));
            } catch (const std::system_error&) {
                bytes = write();
            }
        });
    } catch (const std::exception& error) {
        Report(Reason(&error));
        return;
    }
    ITMDatabaseStore* store = facade_.GetStream();
    if (!through || store == nullptr)
        return; // nothing to write to
    throughSequence_ = *through;
    fileSize_ = 0;
    error_.clear();
    worker_ = std::thread(
        [this, store, snapshot = std::move(snapshot), bytes = std::move(bytes), through = *through]() mutable {
            std::string error;
            if (snapshot) {
                try {
                    bytes = snapshot->Wait();
                } catch (const std::exception& failure) {
                    error = Reason(&failure);
                }
                snapshot.reset();
            }
            if (error.empty())
                error = CompactWithStore(*store, bytes, through);
            fileSize_ = bytes.size();
            std::vector<std::uint8_t>().swap(bytes); // the copy of the file is freed here, not on the UI thread
            error_ = std::move(error);
            // Back on the UI thread; a compaction waited for meanwhile has already been reported,
            // and a posted call to an object that is gone is never delivered.
            QMetaObject::invokeMethod(
                this, [this] { Deliver(true); }, Qt::QueuedConnection);
        });
}

void TBackgroundCompaction::Wait()
{
    Deliver(false);
}

void TBackgroundCompaction::Deliver(bool startPending)
{
    if (!worker_.joinable())
        return;
    worker_.join();
    const std::string error = std::move(error_);
    error_.clear();
    facade_.CompactionFinished(throughSequence_, fileSize_, error);
    Report(error);
    if (startPending && pending_ && !IsRunning()) {
        pending_ = false;
        Start();
    }
}

std::string TBackgroundCompaction::RunNow()
{
    Wait();
    pending_ = false;
    if (Preparing)
        Preparing();
    const std::string error = CompactInForeground(facade_);
    Report(error);
    return error;
}

void TBackgroundCompaction::Report(const std::string& error)
{
    if (Ended)
        Ended(error.empty());
    if (Finished)
        Finished(error);
}

} // namespace orlo
