#pragma once

namespace orlo {

// Sets a flag for the lifetime of the object: a guard against re-entry, or a mode that lasts
// as long as one call.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace orlo
