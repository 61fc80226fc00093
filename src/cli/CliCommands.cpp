/*
 * Implements the orlotask-cli commands. RunCli looks up the first argument in a table of command
 * functions. It hands each one the remaining arguments, both streams, the file system and a model
 * set in a TContext, and turns any exception into an exit code. Every command opens the database
 * through a new TCliModel from that set. Read-only commands open with no write target; add, done
 * and undo name the same file as target and end in FinishEdit.
 */
#include "cli/CliCommands.h"

#include <charconv>
#include <exception>
#include <functional>
#include <map>
#include <ostream>

#include "cli/CliDatabase.h"
#include "cli/CliManual.h"
#include "cli/DatabaseDump.h"
#include "cli/DatabaseGenerator.h"
#include "cli/DatabaseSummary.h"
#include "model/categories/ITMCategory.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "storage/DatabaseLock.h"

namespace orlo {
namespace {

// Printed after every usage error and after an unknown command, always on standard error.
constexpr const char* Usage = "usage: orlotask-cli COMMAND ...\n"
                              "  dump FILE                          the whole database as JSON\n"
                              "  check FILE                         loads it and prints a summary\n"
                              "  convert IN OUT                     writes IN in the current format to OUT\n"
                              "  generate --tasks N [--seed S] OUT  writes a synthetic database\n"
                              "  list FILE                          the tasks the stored working filter shows\n"
                              "  add FILE --category NAME TEXT      a task for every non-blank line of TEXT\n"
                              "  done FILE TASK-ID                  marks the task done\n"
                              "  undo FILE                          reverts the last edit still in the journal\n"
                              "  --help                             the manual: every command and exit code\n";

// A usage error: the message and the usage text go to standard error.
struct EUsage {
    std::string Message;
};

struct TContext {
    // This refers to the vector that RunCli builds for the call, so a context must not outlive
    // that call.
    const std::vector<std::string>& Args; // after the command name
    std::ostream& Out;
    std::ostream& Err;
    IFileSystem& Fs;
    TCliModels& Models;
};

void RequireArgs(const TContext& c, std::size_t count)
{
    // The count must match exactly: too many and too few arguments are both refused.
    if (c.Args.size() != count)
        throw EUsage{"wrong number of arguments"};
}

template <class T>
T ParseNumber(const std::string& text, const char* what)
{
    T value{};
    // A partial parse is refused. For "12x", from_chars reads 12 but end stops at 'x'. An
    // out-of-range value, or a minus sign for an unsigned type, sets error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EUsage{std::string("not a valid ") + what + ": " + text};
    return value;
}

int LoadFailed(const TContext& c, TCliModel& model, const std::string& path)
{
    // The model's own load error is printed, prefixed with the path the user gave.
    c.Err << "orlotask-cli: " << path << ": " << model.LoadError() << "\n";
    return ceLoadFailed;
}

int Dump(const TContext& c)
{
    RequireArgs(c, 1);
    TCliModel& model = c.Models.New(c.Fs);
    // A null write target opens the database only to read it.
    if (!model.Open(c.Args[0], nullptr))
        return LoadFailed(c, model, c.Args[0]);
    c.Out << DumpDatabase(model.Facade()) << "\n";
    return ceOk;
}

int Check(const TContext& c)
{
    RequireArgs(c, 1);
    TCliModel& model = c.Models.New(c.Fs);
    if (!model.Open(c.Args[0], nullptr))
        return LoadFailed(c, model, c.Args[0]);
    c.Out << SummaryLine(model.Facade()) << "\n";
    c.Out << JournalLine(model.Store().JournalState(), model.Store().JournalPath()) << "\n";
    return ceOk;
}

// An edit is saved once its record is in the journal; the file is rewritten only when the
// journal has grown past its share.
int FinishEdit(const TContext& c, TTMFacade& facade)
{
    // Unsaved after the edit means its journal record was not written. The error is reported as
    // ceLoadFailed and no rewrite is tried.
    if (facade.GetSaveState().Unsaved) {
        c.Err << "orlotask-cli: the change was not saved: " << facade.GetSaveState().LastError << "\n";
        return ceLoadFailed;
    }
    // Save rewrites the whole file, so it runs only when CompactionDue says the journal has
    // outgrown its share.
    if (facade.CompactionDue())
        facade.Save();
    return ceOk;
}

int Convert(const TContext& c)
{
    RequireArgs(c, 2);
    TCliModel& model = c.Models.New(c.Fs);
    // The second argument is the write target, so the Save that follows writes IN's content to OUT
    // in the current format.
    if (!model.Open(c.Args[0], &c.Args[1]))
        return LoadFailed(c, model, c.Args[0]);
    model.Facade().Save();
    return ceOk;
}

int Generate(const TContext& c)
{
    std::int64_t tasks = -1;
    std::uint64_t seed = 1;
    std::string out;
    // Options may come in any order. The first bare argument becomes OUT. A second bare argument
    // is refused, and so is a trailing "--tasks" or "--seed" with no value, because it starts with
    // "--".
    for (std::size_t i = 0; i < c.Args.size(); ++i) {
        const std::string& arg = c.Args[i];
        if ((arg == "--tasks" || arg == "--seed") && i + 1 < c.Args.size()) {
            if (arg == "--tasks")
                tasks = ParseNumber<std::int64_t>(c.Args[++i], "task count");
            else
                seed = ParseNumber<std::uint64_t>(c.Args[++i], "seed");
        } else if (out.empty() && arg.rfind("--", 0) != 0) {
            out = arg;
        } else {
            throw EUsage{"unexpected argument " + arg};
        }
    }
    // tasks starts at -1, so a missing --tasks fails here, just as a count above ten million does.
    if (tasks < 0 || tasks > 10'000'000 || out.empty())
        throw EUsage{"generate needs --tasks N (0 to 10000000) and an output file"};
    // The generated model runs on a fixed clock at GeneratorNow, not on the system time.
    TFixedClock clock(GeneratorNow());
    TCliModel model(&clock, c.Fs);
    GenerateDatabase(model.Facade(), static_cast<std::size_t>(tasks), seed);
    // OUT is attached only after generation and is never loaded; Save writes the generated
    // database into it.
    model.Facade().SetStream(std::make_unique<TDatabaseFile>(out, TDatabaseFile::TAccess::ReadWrite, c.Fs));
    model.Facade().Save();
    return ceOk;
}

int List(const TContext& c)
{
    RequireArgs(c, 1);
    TCliModel& model = c.Models.New(c.Fs);
    if (!model.Open(c.Args[0], nullptr))
        return LoadFailed(c, model, c.Args[0]);
    for (const std::string& line : FilteredTaskLines(model.Facade()))
        c.Out << line << "\n";
    return ceOk;
}

// The first category of this name in tree order.
ITMCategory* FindCategoryByName(const ITMCategory& parent, const std::string& name)
{
    // The search is depth first: a child is checked before its own subtree, and that subtree
    // before later siblings. So a "Work" nested under the first child wins over a second child
    // named "Work".
    for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
        ITMCategory* child = parent.GetChild(i);
        if (child->GetName() == name)
            return child;
        if (ITMCategory* found = FindCategoryByName(*child, name))
            return found;
    }
    return nullptr;
}

int Add(const TContext& c)
{
    if (c.Args.size() != 4 || c.Args[1] != "--category")
        throw EUsage{"add needs FILE --category NAME TEXT"};
    TCliModel& model = c.Models.New(c.Fs);
    // The same file is both source and write target, so the edit is journalled into it.
    if (!model.Open(c.Args[0], &c.Args[0]))
        return LoadFailed(c, model, c.Args[0]);
    TTMFacade& facade = model.Facade();
    const ITMCategory* category = FindCategoryByName(*facade.GetCategoryManager().GetRoot(), c.Args[2]);
    if (category == nullptr) {
        c.Err << "orlotask-cli: no category named \"" << c.Args[2] << "\"\n";
        return ceNotFound;
    }
    ITMTaskManager& tasks = facade.GetTaskManager();
    // The count taken before and after gives the number of tasks the text produced; text with only
    // blank lines yields 0.
    const std::size_t before = tasks.GetCount();
    tasks.CreateTasksFromText(category->GetIDString(), c.Args[3]);
    if (const int code = FinishEdit(c, facade); code != ceOk)
        return code;
    c.Out << "added " << tasks.GetCount() - before << " task(s)\n";
    return ceOk;
}

int Done(const TContext& c)
{
    RequireArgs(c, 2);
    TCliModel& model = c.Models.New(c.Fs);
    if (!model.Open(c.Args[0], &c.Args[0]))
        return LoadFailed(c, model, c.Args[0]);
    TTMFacade& facade = model.Facade();
    ITMTaskManager& tasks = facade.GetTaskManager();
    // A negative index means that no task has this identity.
    const int index = tasks.IndexOf(c.Args[1]);
    if (index < 0) {
        c.Err << "orlotask-cli: no task with the identity " << c.Args[1] << "\n";
        return ceNotFound;
    }
    // ToggleDone would reopen a task that is already done, so that case exits with ceOk and
    // changes nothing.
    if (tasks.GetTask(static_cast<std::size_t>(index))->GetDone()) {
        c.Out << "already done\n";
        return ceOk;
    }
    tasks.ToggleDone(index);
    return FinishEdit(c, facade);
}

int Undo(const TContext& c)
{
    RequireArgs(c, 1);
    TCliModel& model = c.Models.New(c.Fs);
    if (!model.Open(c.Args[0], &c.Args[0]))
        return LoadFailed(c, model, c.Args[0]);
    // False means the journal holds no record to drop.
    if (!model.Store().DropLastChange()) {
        c.Err << "orlotask-cli: nothing to undo: the change journal holds no edit; every edit so far is in the "
                 "database file itself\n";
        return ceNotFound;
    }
    // What is left must load: the records before the one dropped continue the same file.
    TCliModel& after = c.Models.New(c.Fs);
    if (!after.Open(c.Args[0], nullptr))
        return LoadFailed(c, after, c.Args[0]);
    c.Out << "undid the last edit; " << after.Store().JournalState().Records << " edit(s) left to undo\n";
    return ceOk;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, IFileSystem& fs,
           bool keepModelsUntilExit)
{
    // The table is built once, on the first call.
    static const std::map<std::string, std::function<int(const TContext&)>> commands = {
        {"dump", Dump}, {"check", Check}, {"convert", Convert}, {"generate", Generate},
        {"list", List}, {"add", Add},     {"done", Done},       {"undo", Undo},
    };
    if (args.empty()) {
        err << Usage;
        return ceUsage;
    }
    // Help goes to standard output with ceOk, unlike usage errors.
    if (args[0] == "--help" || args[0] == "-h") {
        out << CliManual;
        return ceOk;
    }
    const auto command = commands.find(args[0]);
    if (command == commands.end()) {
        err << "orlotask-cli: unknown command \"" << args[0] << "\"\n" << Usage;
        return ceUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The set outlives each model that a command opens, and keepModelsUntilExit is passed on to
    // it.
    TCliModels models(keepModelsUntilExit);
    try {
        return command->second(TContext{rest, out, err, fs, models});
    } catch (const EUsage& usage) {
        err << "orlotask-cli: " << args[0] << ": " << usage.Message << "\n" << Usage;
        return ceUsage;
    } catch (const EDatabaseLocked& locked) {
        // The reason already names the database and says who holds it.
        err << "orlotask-cli: " << locked.what() << " Close it and try again.\n";
        // A locked database gets its own exit code, apart from other load failures.
        return ceLocked;
    } catch (const std::exception& error) {
        // Any other standard exception is reported with its message as ceLoadFailed.
        err << "orlotask-cli: " << error.what() << "\n";
        return ceLoadFailed;
    }
}

} // namespace orlo
