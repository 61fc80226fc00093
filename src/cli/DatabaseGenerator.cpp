/*
 * Fills a facade with a sample database built from a seed: categories, tasks with notes, due
 * dates, recurrence and reminders, resources with assignments, filter presets and column layouts.
 * Every random value comes from one TDraw, and each step draws in a fixed order, so the same seed
 * and task count give the same content. Adding, removing or reordering any draw shifts every value
 * drawn after it. GenerateDatabase fixes the order of the steps: tasks pick from the categories,
 * assignments need the tasks, and one preset needs the first resource.
 */
#include "cli/DatabaseGenerator.h"

#include <array>
#include <random>
#include <string>
#include <vector>

#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMFacade.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/layouts/STColumnList.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"
#include "model/tasks/TMTaskTypes.h"
#include "model/filters/TMFilterKeys.h"

namespace orlo {
namespace {

// The pool of lowercase words that task names and note lines are drawn from; TaskName relies on
// the first letter being lowercase ASCII.
constexpr std::array Words = {"review", "draft", "call",    "plan",    "budget",  "report",  "meeting", "invoice",
                              "design", "test",  "release", "client",  "garden",  "dentist", "taxes",   "backup",
                              "email",  "order", "update",  "prepare", "quarter", "slides",  "renew",   "insurance"};

// Draws from a seeded 64-bit Mersenne twister with plain modulo arithmetic, so that the
// numbers (and the file) are the same with every standard library.
class TDraw {
public:
    // Every call below advances the one engine, so the values depend on how many draws came
    // before. A draw made only in some branch, such as the nested Percent calls, shifts everything
    // after it whenever that branch is taken.
    explicit TDraw(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t Raw() { return engine_(); }
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    // Percent(p) is true for p of the 100 outcomes of Below(100); Below needs n above zero, since
    // it takes the remainder modulo n.
    bool Percent(int p) { return Below(100) < p; }
    const char* Word() { return Words[static_cast<std::size_t>(Below(static_cast<int>(Words.size())))]; }
    std::string Identity()
    {
        // Two draws give 128 bits. Data1 takes the top 32 bits of the first draw, Data2 the next
        // 16, and Data3 keeps its low 12 bits under the version nibble.
        const std::uint64_t high = engine_();
        const std::uint64_t low = engine_();
        TGUID id;
        id.Data1 = static_cast<std::uint32_t>(high >> 32);
        id.Data2 = static_cast<std::uint16_t>(high >> 16);
        id.Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000); // version 4
        // Each byte of Data4 takes the next byte of the second draw, starting from its lowest
        // byte.
        for (std::size_t i = 0; i < id.Data4.size(); ++i)
            id.Data4[i] = static_cast<std::uint8_t>(low >> (8 * i));
        id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3F) | 0x80); // variant
        return id.ToString();
    }

private:
    std::mt19937_64 engine_;
};

std::vector<ITMCategory*> MakeCategories(TTMFacade& facade, TDraw& draw)
{
    static constexpr std::array TopNames = {"Work",   "Home", "Errands", "Finance",  "Health",   "Travel",  "Reading",
                                            "Garden", "Car",  "Family",  "Projects", "Learning", "Someday", "Inbox"};
    static constexpr std::array NestedNames = {"Clients", "Reports", "Meetings", "Repairs", "Taxes", "Archive"};
    ITMCategoryManager& manager = facade.GetCategoryManager();
    std::vector<ITMCategory*> all;
    // Fourteen top-level categories under the root, with image indexes cycling through 0..7 in
    // list order.
    for (std::size_t i = 0; i < TopNames.size(); ++i)
        all.push_back(manager.AddCategory(manager.GetRoot(), TopNames[i], static_cast<std::int32_t>(i % 8)));
    // A few nested ones: under Work, Home and Finance, and one a level deeper.
    const std::array<ITMCategory*, 6> parents = {all[0], all[0], all[0], all[1], all[3], nullptr};
    for (std::size_t i = 0; i < NestedNames.size(); ++i) {
        // The nullptr slot resolves to all[TopNames.size()], the first nested category (Clients),
        // so Archive sits under Clients, one level deeper.
        ITMCategory* parent = parents[i] != nullptr ? parents[i] : all[TopNames.size()];
        all.push_back(manager.AddCategory(parent, NestedNames[i], static_cast<std::int32_t>(i % 8)));
    }
    // Identities and expanded flags are drawn after all categories exist, in list order: first the
    // top-level ones, then the nested ones.
    for (ITMCategory* category : all) {
        category->SetIDString(draw.Identity());
        category->SetExpanded(0, draw.Percent(50));
        category->SetExpanded(1, draw.Percent(30));
    }
    return all;
}

std::string TaskName(TDraw& draw, std::size_t number)
{
    std::string name = draw.Word();
    // Uppercases the first letter by ASCII arithmetic. For "draft" plus one extra word "call" and
    // number 7, the result is "Draft call #7".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    for (int i = draw.Below(4); i > 0; --i)
        name += std::string(" ") + draw.Word();
    return name + " #" + std::to_string(number);
}

// Mostly short notes, now and then a long one.
void AddNote(TTMTask& task, TDraw& draw)
{
    // A 10% chance gives 20..79 lines; otherwise 1..5 lines. Each line has 3..12 words.
    const int lines = draw.Percent(10) ? 20 + draw.Below(60) : 1 + draw.Below(5);
    TTMLines note;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        for (int w = 3 + draw.Below(10); w > 0; --w)
            line += std::string(line.empty() ? "" : " ") + draw.Word();
        note.push_back(line);
    }
    task.SetNote(note);
    // The RTF version repeats the same lines after a fixed header, each line ending in a paragraph
    // mark, and closes with a final brace.
    TTMLines rtf = {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}", "\\f0\\fs20"};
    for (const std::string& line : note)
        rtf.push_back(line + "\\par");
    rtf.push_back("}");
    task.SetNoteRTF(rtf);
}

void MakeRecurring(TTMTask& task, TDraw& draw, TDateTime due)
{
    // Kinds 0..4 are drawn, and FindByKind must return a rule for each of them, since the result
    // is dereferenced without a check.
    const auto kind = static_cast<std::uint8_t>(draw.Below(5));
    ITMRecurrenceRule* rule = task.GetRecurrenceRules().FindByKind(kind);
    rule->SetStart(due);
    if (auto* hourly = dynamic_cast<TTMRecurrenceRuleHourly*>(rule)) {
        hourly->SetHours(1 + draw.Below(8));
        hourly->SetMinutes(15 * draw.Below(4));
    } else if (auto* daily = dynamic_cast<TTMRecurrenceRuleDaily*>(rule)) {
        daily->SetInterval(1 + draw.Below(3));
    } else if (auto* weekly = dynamic_cast<TTMRecurrenceRuleWeekly*>(rule)) {
        // Below(0x7F) gives 0..126, so the mask is 1..127: at least one of the seven day bits is
        // always set.
        weekly->SetDaysOfWeek(static_cast<std::uint8_t>(1 + draw.Below(0x7F)));
        weekly->SetInterval(1 + draw.Below(2));
    } else if (auto* monthly = dynamic_cast<TTMRecurrenceRuleMonthly*>(rule)) {
        monthly->SetDayOfMonth(1 + draw.Below(28));
    }
    // Three cases: 0 leaves the end as it is, 1 ends after 2..11 repeats, and 2 ends on a date
    // 30..329 days after the due date.
    switch (draw.Below(3)) {
    case 1:
        rule->SetEndKind(ekAfterRepeats);
        rule->SetRepeatCount(2 + draw.Below(10));
        break;
    case 2:
        rule->SetEndKind(ekOnDate);
        rule->SetEndDate(due + 30 + draw.Below(300));
        break;
    default:
        break;
    }
    // The current and the last recurrence kind are set to the same kind.
    task.SetRecurrenceKind(kind);
    task.SetLastRecurrenceKind(kind);
}

void AddReminder(TTMTask& task, TDraw& draw, TDateTime now)
{
    task.SetReminderEnabled(true);
    // The before-due form is chosen only for a task with a due date, and then in half the cases.
    // Its unit is 0..3 and its value 1..30.
    if (task.GetHasDueDate() && draw.Percent(50)) {
        task.SetReminderKind(rmBefore);
        task.SetReminderBeforeUnit(static_cast<std::uint8_t>(draw.Below(4)));
        task.SetReminderBeforeValue(1 + draw.Below(30));
    } else {
        task.SetReminderKind(rmAt);
        task.SetReminderDate(DateOf(now) + draw.Below(60));
        // The reminder falls on a day 0..59 after today, at 08:00..17:45 in quarter-hour steps.
        task.SetReminderTime(EncodeTime(8 + draw.Below(10), 15 * draw.Below(4), 0));
    }
    if (draw.Percent(30))
        task.SetReminderSoundFile("Sound/chime.wav");
    if (draw.Percent(20))
        task.SetReminderEMail("me@example.org");
    // Runs after every reminder field is set, so anything it derives sees the final values.
    task.UpdateReminderTime();
}

void MakeTask(TTMFacade& facade, TDraw& draw, std::size_t number, const std::vector<ITMCategory*>& categories)
{
    // Created and Open each appear twice, so each is drawn with probability 2/8; the others have
    // 1/8 each.
    static constexpr std::array<std::uint8_t, 8> Statuses = {tsCreated, tsCreated,   tsOpen,      tsOpen,
                                                             tsWaiting, tsPutOnHold, tsCancelled, tsOk};
    const TDateTime now = facade.GetServices().Clock.Now();
    auto& task = dynamic_cast<TTMTask&>(*facade.GetTaskManager().NewTask());
    task.SetIDString(draw.Identity());
    task.SetName(TaskName(draw, number));
    // The category is drawn from every generated category, nested ones included, so a task may
    // land in any of them.
    task.SetCategory(categories[static_cast<std::size_t>(draw.Below(static_cast<int>(categories.size())))]);
    task.SetPriority(static_cast<std::uint8_t>(draw.Below(6)));
    if (draw.Below(3) == 0)
        AddNote(task, draw);
    if (draw.Percent(40)) {
        // The due date lies from 30 days before today to 119 days after. In half the cases an hour
        // from 09:00 to 17:00 is added.
        const TDateTime due =
            DateOf(now) - 30 + draw.Below(150) + (draw.Percent(50) ? EncodeTime(9 + draw.Below(9), 0, 0) : 0);
        task.SetHasDueDate(true);
        task.SetDueDate(due);
        if (draw.Percent(25))
            MakeRecurring(task, draw, due);
    }
    if (draw.Percent(20))
        AddReminder(task, draw, now);
    const std::uint8_t status = Statuses[static_cast<std::size_t>(draw.Below(8))];
    // A recurring task never gets a done status: that draw is skipped and the status stays as
    // NewTask left it.
    if (task.GetRecurrenceKind() == rkOnce || !IsDoneStatus(status)) {
        task.SetStatus(status);
        // An open task gets 5..95 percent complete, in steps of 5.
        if (status == tsOpen)
            task.SetComplete(5 * (1 + draw.Below(19)));
    }
    if (draw.Percent(15))
        task.SetURL("https://example.org/item/" + std::to_string(number));
    if (draw.Percent(30)) {
        // The estimate is 0..4.875 in steps of 1/8, and the actual time is 0..2.4375 in steps of
        // 1/16.
        task.SetEstimatedTime(draw.Below(40) / 8.0);
        task.SetActualTime(draw.Below(40) / 16.0);
    }
    // The day starts from 200 days before now up to 1 day before; then Below(1440) divided by
    // MinutesPerDay is added.
    const TDateTime created = now - 200 + draw.Below(200) + draw.Below(1440) / MinutesPerDay;
    task.SetDateCreated(created);
    // The opened date equals the created date only for status Created; otherwise it is 0..9 days
    // later.
    task.SetDateOpened(task.GetStatus() == tsCreated ? created : created + draw.Below(10));
    // A done task is completed 10..29 days after creation. Otherwise the completed date is just
    // the created date.
    task.SetDateCompleted(task.GetDone() ? created + 10 + draw.Below(20) : created);
    task.SetDateModified(created + draw.Below(30));
}

void MakeResources(TTMFacade& facade, TDraw& draw)
{
    struct TPerson {
        const char* Name;
        const char* JobTitle;
        const char* Department;
    };
    static constexpr std::array People = {
        TPerson{"Ann Berg", "Engineer", "Development"}, TPerson{"Carl Dunn", "Designer", "Development"},
        TPerson{"Eva Fox", "Accountant", "Finance"},    TPerson{"Gus Hale", "", ""},
        TPerson{"Ida Jones", "Manager", "Sales"},
    };
    ITMResourceManager& resources = facade.GetResourceManager();
    // Five resources are added, in list order, each drawing an identity and a phone suffix.
    for (const TPerson& person : People) {
        ITMResource* resource = resources.CreateResource();
        resource->SetIDString(draw.Identity());
        resource->SetName(person.Name);
        std::string mail = person.Name;
        // The mail name is the person's name with spaces turned into dots and letters lowercased,
        // for example "ann.berg".
        for (char& c : mail)
            c = c == ' ' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        resource->SetEMail(mail + "@example.org");
        resource->SetPhone("+1 555 01" + std::to_string(10 + draw.Below(90)));
        resource->SetJobTitle(person.JobTitle);
        resource->SetDepartment(person.Department);
    }
    ITMAssignmentManager& assignments = facade.GetAssignmentManager();
    ITMTaskManager& tasks = facade.GetTaskManager();
    // About 15% of the tasks get one or two assignment attempts, each picking a resource by index
    // 0..4.
    for (std::size_t i = 0; i < tasks.GetCount(); ++i) {
        if (!draw.Percent(15))
            continue;
        for (int n = 1 + draw.Below(2); n > 0; --n) {
            ITMResource* resource = resources.GetItem(static_cast<std::size_t>(draw.Below(5)));
            const std::size_t before = assignments.GetCount();
            ITMAssignment* assignment = assignments.AssignResource(tasks.GetTask(i), resource);
            // Only an assignment that made the count grow draws an identity. If the call added
            // none, no identity is drawn and the returned pointer is not touched.
            if (assignments.GetCount() != before)
                assignment->SetIDString(draw.Identity());
        }
    }
}

void MakeFilterPresets(TTMFacade& facade, TDraw& draw)
{
    ITMFilterManager& filters = facade.GetFilterManager();
    // Each preset is built on the shared work item, saved, and then cleared, so the next preset
    // starts empty.
    ITMFilterItem& work = *filters.WorkItem();

    auto& status = dynamic_cast<TTMFilterItemField_Array&>(*work.AddField(FilterFieldArrayClass, FilterKey::Status));
    status.AddItem("0", "Created");
    status.AddItem("1", "Open");
    status.AddItem("2", "Waiting");
    filters.SaveAsPreset("Not finished");
    work.Clear(false);

    auto& due = dynamic_cast<TTMFilterItemField_Date&>(*work.AddField(FilterFieldDateClass, FilterKey::DueDate));
    due.SetMode(dfRelative);
    due.SetRelative(3);
    due.SetShowDateNull(false);
    auto& priority =
        dynamic_cast<TTMFilterItemField_Integer&>(*work.AddField(FilterFieldIntegerClass, FilterKey::Priority));
    priority.SetValue(prUrgent);
    priority.SetHasValue(true);
    filters.SaveAsPreset("Urgent and due soon");
    work.Clear(false);

    auto& name = dynamic_cast<TTMFilterItemField_String&>(*work.AddField(FilterFieldStringClass, FilterKey::TaskName));
    name.SetText("report");
    auto& people =
        dynamic_cast<TTMFilterItemField_Array&>(*work.AddField(FilterFieldArrayClass, FilterKey::Assignment));
    // Uses resource 0, so MakeResources must run before this function.
    const ITMResource& first = *facade.GetResourceManager().GetItem(0);
    people.AddItem(first.GetIDString(), first.GetName());
    people.SetExcludeEmpty(true);
    filters.SaveAsPreset("Reports of the first resource");
    work.Clear(false);

    // Fresh identities were drawn from the system; the file must depend on the seed only.
    filters.SetIDString(draw.Identity());
    // Index 0 is the work item itself and indexes 1..PresetCount are the presets, which is why the
    // bound is inclusive.
    for (std::size_t i = 0; i <= filters.PresetCount(); ++i) {
        ITMFilterItem* filter = i == 0 ? &work : filters.Presets(i - 1);
        filter->SetIDString(draw.Identity());
        for (std::size_t c = 0; c < filter->FieldCount(); ++c)
            filter->Fields(c)->SetIDString(draw.Identity());
    }
}

// Layouts named after the task grid's own columns, so that the program shows them: the task
// view grouped by category and sorted by due date, and a flat one sorted by priority.
void MakeColumnLayouts(TTMFacade& facade)
{
    // Both layouts are added to the facade's list. Each column entry and each SortText string is
    // stored exactly as written.
    TSTColumnListList& layouts = facade.GetColumnLayouts();
    TSTColumnList& grouped = *layouts.AddLayout("By category");
    grouped.Columns = {{"TasksDone", true, 55, -1},         {"TaskState", true, 66, -1},
                       {"TasksName", true, 300, -1},        {"TasksPriority", true, 90, -1},
                       {"TasksDueDateTime", true, 130, -1}, {"TaskLeftTime", true, 90, -1},
                       {"TaskStatus", true, 100, -1},       {"TaskComplete", true, 80, -1},
                       {"TaskCategory", false, 120, 0},     {"TaskEstimatedTime", true, 100, -1}};
    grouped.SortText = {"4=1"};
    TSTColumnList& flat = *layouts.AddLayout("Standard");
    flat.Kind = 1;
    flat.Columns = {{"TasksName", true, 300, -1},
                    {"TasksPriority", true, 90, -1},
                    {"TaskCategory", true, 120, -1},
                    {"TasksDueDateTime", true, 130, -1}};
    flat.SortText = {"1=2"};
    // Sets grouped as current for 0 and flat, whose Kind is 1, as current for 1.
    layouts.SetCurrent(0, &grouped);
    layouts.SetCurrent(1, &flat);
}

} // namespace

// Built only from constants, so it returns the same moment on every call.
TDateTime GeneratorNow()
{
    return EncodeDate(2024, 5, 6) + EncodeTime(9, 30, 0);
}

void GenerateDatabase(TTMFacade& facade, std::size_t taskCount, std::uint64_t seed)
{
    TDraw draw(seed);
    // The update bracket stays open for the whole generation and ends when it goes out of scope at
    // return.
    TTMUpdateBracket bracket(facade);
    // The steps below run in a required order: tasks draw from these categories, MakeResources
    // assigns to the tasks, and MakeFilterPresets reads the first resource.
    const std::vector<ITMCategory*> categories = MakeCategories(facade, draw);
    for (std::size_t i = 0; i < taskCount; ++i)
        MakeTask(facade, draw, i + 1, categories);
    MakeResources(facade, draw);
    MakeFilterPresets(facade, draw);
    MakeColumnLayouts(facade);
}

} // namespace orlo
