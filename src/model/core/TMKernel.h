#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "model/core/TMUpdateBracket.h"
#include "model/core/TMServices.h"
#include "model/fileformat/TMStream.h"

namespace orlo {

class TTMEventManager;
class ITMTaskManager;
class ITMCategoryManager;
class ITMResourceManager;
class ITMAssignmentManager;
class ITMFilterManager;
class ITMFilterStruct;
class ITMTask;
class ITMCategory;

// Implemented by every view controller that shows model data.
class IDatabaseParticipant {
public:
    virtual ~IDatabaseParticipant() = default;
    virtual void BeforeSave(TStream& stream) = 0;
    virtual void AfterSave(TStream& stream) = 0;
    // `currentVersion`: the data already had the current format version.
    virtual void AfterLoad(TStream* stream, bool currentVersion) = 0;
    virtual void BeginUpdate() = 0; // the model is about to change
    virtual void EndUpdate() = 0; // the change is complete
};

// Asks the user for the database password; sets `refuse` to true unless the right one was given.
using TPasswordQuery = std::function<void(bool& refuse)>;

// The facade as the managers, views and controllers see it.
class ITMKernel {
public:
    virtual ~ITMKernel() = default;

    virtual TTMEventManager& GetEventManager() = 0;
    virtual ITMFilterManager& GetFilterManager() = 0;
    virtual ITMFilterStruct& GetFilterStruct() = 0;
    virtual ITMTaskManager& GetTaskManager() = 0;
    virtual ITMCategoryManager& GetCategoryManager() = 0;
    virtual ITMResourceManager& GetResourceManager() = 0;
    virtual ITMAssignmentManager& GetAssignmentManager() = 0;
    virtual bool IsLoadRefused() const = 0;
    virtual void SetPasswordQuery(TPasswordQuery query) = 0;
    virtual void AddParticipant(IDatabaseParticipant* participant) = 0;
    virtual void RemoveParticipant(IDatabaseParticipant* participant) = 0;
    virtual void CopyTasksToClipboard(const std::vector<ITMTask*>& tasks) = 0;
    virtual void PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>& tasks) = 0;
    virtual bool CanPasteTasks() const = 0;
    virtual bool IsOpen() const = 0;
    // An open database that may not be written: every changing command stays disabled and
    // saving does nothing.
    virtual bool IsReadOnly() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool IsIdle() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Names the edit in progress for the user ("Tick 'Pay rent' done"), unless an enclosing
    // one named it already; outside any bracket it does nothing.
    virtual void DescribeEdit(const std::string& description) = 0;
    virtual bool Load(bool upgrade) = 0;
    virtual void Save() = 0;

    // Clock, user prompt, locale texts, debug output and clipboard of this model.
    virtual const TTMServices& GetServices() const = 0;
};

// Keeps a facade update bracket open for the lifetime of the object.
using TTMUpdateBracket = TUpdateBracket<ITMKernel>;

// One edit the user can name and undo: an update bracket that names what it does, unless it
// is part of an enclosing edit that has a name already.
class TTMEditScope {
public:
    TTMEditScope(ITMKernel& kernel, const std::string& description) : bracket_(kernel)
    {
        kernel.DescribeEdit(description);
    }

private:
    TTMUpdateBracket bracket_;
};

} // namespace orlo
