#pragma once

namespace orlo {

class ITMTask;

// Told of every task whose reminder fires during a check pass, then once that the pass is done.
class IReminderListener {
public:
    virtual ~IReminderListener() = default;
    virtual void RemindDone() = 0;
    virtual void Remind(ITMTask* task) = 0;
};

} // namespace orlo
