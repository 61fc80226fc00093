/*
 * HeaderLines splits a folded header at each CRLF. TTestLoop lets other threads queue tasks under
 * a mutex, and the test thread runs them in order until a condition holds or a deadline passes.
 */
#include "MailTestSupport.h"

namespace orlo::test {

std::vector<std::string> HeaderLines(const std::string& field)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = field.find("\r\n"); end != std::string::npos; end = field.find("\r\n", start)) {
        lines.push_back(field.substr(start, end - start));
        start = end + 2;
    }
    // The text after the last CRLF is always added. "a\r\nb" gives {"a","b"}, a trailing CRLF
    // gives an empty last line, and no CRLF gives the whole field.
    lines.push_back(field.substr(start));
    return lines;
}

std::function<void(std::function<void()>)> TTestLoop::Poster()
{
    return [this](std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        // The lock is released before notifying, so the woken thread can take the mutex at once.
        wake_.notify_one();
    };
}

bool TTestLoop::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            // When the wait times out with an empty queue, done() is checked once more, because a
            // task run earlier may have met it.
            if (!wake_.wait_until(lock, deadline, [this] { return !tasks_.empty(); }))
                return done();
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The task runs outside the lock, so it may post further tasks without deadlocking.
        task();
    }
    return true;
}

} // namespace orlo::test
