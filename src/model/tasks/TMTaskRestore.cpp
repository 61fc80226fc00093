// What undo and redo do to the task list: tasks put back as a record holds them, at their
// places, each change announced as any other.

#include <algorithm>

#include "model/core/TMContract.h"
#include "model/core/TMKernel.h"
#include "model/core/TMProduct.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTaskRecord.h"
#include "model/tasks/TMTask.h"
#include "model/tasks/TMTaskManager.h"
#include "model/tasks/TMTaskReadingTime.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMTaskManager";

void PrepareReading(TTMArch& arch)
{
    arch.SetMode(TTMArch::Reading);
    arch.FileVersion = DatabaseVersion;
    arch.FileEdition = ProgramEdition;
}

} // namespace

std::vector<std::uint8_t> TTMTaskManager::TaskBlock(ITMTask* task)
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    WriteTasks(arch, {task});
    return stream.TakeBytes();
}

void TTMTaskManager::RestoreTask(ITMTask* task, const std::vector<std::uint8_t>& block)
{
    auto* own = dynamic_cast<TTMTask*>(task);
    TMRequire(own != nullptr, Unit, "only tasks of this manager can be restored");
    TMemoryStream stream(block);
    TTMArch arch(stream);
    PrepareReading(arch);
    TMRequire(arch.ReadInt() == 1, Unit, "a restored block holds one task");
    // Read as a load reads a task (a fresh one), then taken over whole.
    const TTMTaskRecordTarget target{GetKernel().GetCategoryManager(), nullptr, GetKernel().GetServices().Clock.Now()};
    const TTMTaskReadingTime readingTime(target.Now);
    TTMTask read(*this, nullptr);
    ReadTaskRecord(arch, read, target);
    TTMUpdateBracket bracket(GetKernel());
    own->TakeStoredFields(read);
    NotifyChanged(own);
}

ITMTask* TTMTaskManager::RecreateTask(const std::vector<std::uint8_t>& block, std::size_t index)
{
    TMemoryStream stream(block);
    TTMArch arch(stream);
    PrepareReading(arch);
    TTMUpdateBracket bracket(GetKernel());
    std::vector<ITMTask*> read;
    ReadTasks(arch, false, nullptr, read);
    TMRequire(read.size() == 1, Unit, "a recreated block holds one task");
    const std::size_t last = tasks_.GetCount() - 1;
    const std::size_t at = std::min(index, last);
    tasks_.Move(last, at);
    NotifyAddedAt(read.front(), static_cast<int>(at));
    return read.front();
}

void TTMTaskManager::MoveTaskTo(std::size_t from, std::size_t to)
{
    if (from >= tasks_.GetCount() || to >= tasks_.GetCount() || from == to)
        return;
    TTMUpdateBracket bracket(GetKernel());
    if (from > to) {
        MoveTask(static_cast<int>(from), static_cast<int>(to));
        return;
    }
    // Views hear of a move as a later task taking an earlier place: a move down is told as the
    // tasks it passes moving up one by one.
    for (std::size_t i = from; i < to; ++i)
        MoveTask(static_cast<int>(i + 1), static_cast<int>(i));
}

void TTMTaskManager::RelinkCategories(const std::unordered_map<const ITMCategory*, ITMCategory*>& successor)
{
    for (std::size_t i = 0; i < tasks_.GetCount(); ++i) {
        TTMTask* task = tasks_.GetTask(i);
        if (task->GetCategory() == nullptr)
            continue;
        const auto found = successor.find(task->GetCategory());
        task->RelinkCategory(found != successor.end() ? found->second : nullptr);
    }
}

} // namespace orlo
