/*
 * Exercises the event hub. A post outside any BeginUpdate/EndUpdate bracket is delivered before
 * PostEvent returns. Posts inside a bracket queue until the outermost EndUpdate. Each delivery is
 * a pass: every enabled listener gets its begin handler, then one event call per queued event,
 * then its end handler. The tests also pin what happens when a handler posts, removes a listener
 * or throws, and when a listener or its hub is destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/core/TMEventManager.h"

using namespace orlo;

namespace {

// Records what a listener receives as "begin", "<kind>:<text>" and "end".
struct TRecorder {
    TTMEventListener Listener;
    std::vector<std::string> Calls;

    // The handlers capture this. A copied or moved recorder would still write into the original's
    // Calls, so the tests keep each recorder in place or behind a unique_ptr.
    explicit TRecorder(TTMEventManager& hub)
    {
        Listener.OnBeginEvents = [this] { Calls.push_back("begin"); };
        Listener.OnEndEvents = [this] { Calls.push_back("end"); };
        // An event is recorded as its numeric kind, a colon and its text. FilterChanged with empty
        // text therefore shows as "15:" in the expectations below.
        Listener.OnEvent = [this](const TTMEvent& e) { Calls.push_back(std::to_string(e.Kind) + ":" + e.Text); };
        // Registration comes after the handlers are set, so the first pass already finds them in
        // place.
        Listener.SetEventManager(&hub);
    }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(EventHub, outsideABracketAPostIsDeliveredBeforeItReturns)
{
    TTMEventManager hub;
    TRecorder r(hub);
    hub.PostEvent(FilterChanged, "");
    EXPECT_EQ(r.Calls, (Calls{"begin", "15:", "end"}));
}

TEST(EventHub, eventsInsideABracketAreDeliveredInOnePassWhenItCloses)
{
    TTMEventManager hub;
    TRecorder a(hub), b(hub);
    hub.BeginUpdate();
    hub.PostEvent(FilterPresetAdded, "x");
    hub.PostEvent(FilterPresetDeleted, "y");
    EXPECT_TRUE(a.Calls.empty());
    hub.EndUpdate();
    // Both queued events arrive in one pass, in posting order. The second listener receives
    // exactly the same sequence.
    EXPECT_EQ(a.Calls, (Calls{"begin", "19:x", "17:y", "end"}));
    EXPECT_EQ(b.Calls, a.Calls);
}

TEST(EventHub, closingAnInnerBracketDeliversNothing)
{
    TTMEventManager hub;
    TRecorder r(hub);
    hub.BeginUpdate();
    hub.BeginUpdate();
    hub.PostEvent(FilterChanged, "");
    hub.EndUpdate();
    EXPECT_TRUE(r.Calls.empty());
    // The inner EndUpdate only lowers the nesting depth. The event stays queued until the outer
    // EndUpdate delivers it.
    EXPECT_EQ(hub.PendingCount(), 1u);
    hub.EndUpdate();
    EXPECT_EQ(r.Calls, (Calls{"begin", "15:", "end"}));
}

TEST(EventHub, anEventPostedDuringAPassComesInTheNextPass)
{
    TTMEventManager hub;
    TRecorder r(hub);
    bool posted = false;
    // This replaces the recorder's event handler for this test. It still records, and it posts a
    // new event from inside the pass.
    r.Listener.OnEvent = [&](const TTMEvent& e) {
        r.Calls.push_back(std::to_string(e.Kind) + ":" + e.Text);
        // std::exchange flips the flag on the first call, so only the first delivered event posts
        // again. Without it each pass would post another event and the sequence would never end.
        if (!std::exchange(posted, true))
            hub.PostEvent(FilterPresetReplaced, "again");
    };
    hub.PostEvent(FilterChanged, "");
    // The event posted mid-pass does not join the running pass. It gets a full begin, event, end
    // pass of its own afterwards.
    EXPECT_EQ(r.Calls, (Calls{"begin", "15:", "end", "begin", "18:again", "end"}));
}

TEST(EventHub, aDisabledListenerGetsNothingAndMissedEventsAreNotReplayed)
{
    TTMEventManager hub;
    TRecorder r(hub);
    r.Listener.Enabled = false;
    hub.PostEvent(FilterChanged, "");
    EXPECT_TRUE(r.Calls.empty());
    r.Listener.Enabled = true;
    // The disabled listener was skipped when the event was delivered, and nothing stayed queued.
    // Flushing therefore has nothing to replay.
    hub.FlushEvents();
    EXPECT_TRUE(r.Calls.empty());
    hub.PostEvent(FilterPresetAdded, "p");
    EXPECT_EQ(r.Calls, (Calls{"begin", "19:p", "end"}));
}

TEST(EventHub, flushingAnEmptyQueueCallsNoHandlers)
{
    TTMEventManager hub;
    TRecorder r(hub);
    // Neither an empty flush nor an empty bracket may start a pass, so no begin or end handler
    // runs.
    hub.FlushEvents();
    hub.BeginUpdate();
    hub.EndUpdate();
    EXPECT_TRUE(r.Calls.empty());
}

TEST(EventHub, listenersMoveBetweenHubsAndLeaveOnDestruction)
{
    TTMEventManager first, second;
    auto r = std::make_unique<TRecorder>(first);
    // Moving the listener to the second hub must also take it off the first hub's list.
    r->Listener.SetEventManager(&second);
    first.PostEvent(FilterChanged, "");
    EXPECT_TRUE(r->Calls.empty());
    second.PostEvent(FilterChanged, "");
    EXPECT_EQ(r->Calls.size(), 3u);
    // Destroying the recorder destroys its listener, which has to leave the second hub's list
    // before the next post.
    r.reset();
    second.PostEvent(FilterChanged, ""); // must not reach the freed listener
}

TEST(EventHub, aListenerOutlivingItsHubDoesNotTouchIt)
{
    auto hub = std::make_unique<TTMEventManager>();
    TRecorder r(*hub);
    hub->BeginUpdate();
    hub->PostEvent(FilterChanged, "");
    hub.reset(); // queued event dropped undelivered
    // Destroying the hub clears the listener's back-pointer, and the queued event is never
    // delivered.
    EXPECT_EQ(r.Listener.GetEventManager(), nullptr);
    EXPECT_TRUE(r.Calls.empty());
}

TEST(EventHub, aListenerRemovedByAHandlerIsSkippedForTheRestOfThePass)
{
    TTMEventManager hub;
    auto a = std::make_unique<TRecorder>(hub);
    auto b = std::make_unique<TRecorder>(hub);
    // Replacing a's begin handler means a records no "begin". Destroying b inside that handler
    // removes b before its turn comes in the same pass.
    a->Listener.OnBeginEvents = [&] { b.reset(); };
    hub.PostEvent(FilterChanged, "");
    EXPECT_EQ(a->Calls, (Calls{"15:", "end"}));
}

TEST(EventHub, aThrowingHandlerEndsThePassAndTheHubStaysUsable)
{
    TTMEventManager hub;
    TRecorder r(hub);
    r.Listener.OnEvent = [](const TTMEvent&) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(hub.PostEvent(FilterChanged, ""), std::runtime_error);
    // After the exception the hub is no longer dispatching, and the thrown event is not left in
    // the queue.
    EXPECT_FALSE(hub.IsDispatching());
    EXPECT_EQ(hub.PendingCount(), 0u);
    r.Listener.OnEvent = nullptr;
    hub.PostEvent(FilterChanged, "");
    // The first "begin" comes from the pass that threw, which never reached "end". In the second
    // pass the null event handler is skipped and the pass still runs to "end".
    EXPECT_EQ(r.Calls, (Calls{"begin", "begin", "end"}));
}
