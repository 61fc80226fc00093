/*
 * Declares the task interface: four timestamps (created, opened, completed and modified), each
 * with a pure virtual getter and setter. They sit on top of the identity that TTMBaseItem gives
 * every item.
 */
#pragma once

#include "model/TMBaseItem.h"
#include "model/TMServices.h"

namespace orlo {

// A task as views and controllers see it.
class ITMTask : public TTMBaseItem {
public:
    virtual TDateTime GetDateCreated() const = 0;
    virtual TDateTime GetDateOpened() const = 0;
    virtual TDateTime GetDateCompleted() const = 0;
    virtual TDateTime GetDateModified() const = 0;
    virtual void SetDateCreated(TDateTime value) = 0;
    virtual void SetDateOpened(TDateTime value) = 0;
    virtual void SetDateCompleted(TDateTime value) = 0;
    virtual void SetDateModified(TDateTime value) = 0;
};

} // namespace orlo
