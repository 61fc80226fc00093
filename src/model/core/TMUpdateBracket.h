#pragma once

#include <exception>

namespace orlo {

// Keeps an update bracket (BeginUpdate ... EndUpdate) of the facade, a filter or the filter
// manager open for the lifetime of the object. Closing the bracket delivers events, and a
// handler may throw; while another exception is already unwinding, that second one is dropped.
template <class TUpdatable>
class TUpdateBracket {
public:
    explicit TUpdateBracket(TUpdatable& target) : target_(target) { target_.BeginUpdate(); }
    ~TUpdateBracket() noexcept(false)
    {
        if (std::uncaught_exceptions() > uncaught_) {
            try {
                target_.EndUpdate();
            } catch (...) {
            }
        } else {
            target_.EndUpdate();
        }
    }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TUpdatable& target_;
    int uncaught_ = std::uncaught_exceptions();
};

} // namespace orlo
