#pragma once

namespace orlo {

class ITMTask;

// Told which task the task grid focuses (none when a group row or nothing is focused).
class ITaskFocusListener {
public:
    virtual ~ITaskFocusListener() = default;
    virtual void FocusedTaskChanged(ITMTask* task) = 0;
};

} // namespace orlo
