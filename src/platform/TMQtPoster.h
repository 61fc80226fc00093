#pragma once

#include <functional>

class QObject;

namespace orlo {

// A function that runs tasks on `receiver`'s thread through its event loop (a queued call),
// whichever thread hands them over. This is how work done on a worker thread, such as the mail
// queue's sending, reports back to the UI thread. `receiver` must outlive every caller of the
// returned function; tasks still queued when it is destroyed are dropped.
std::function<void(std::function<void()>)> MakeQtPoster(QObject* receiver);

} // namespace orlo
