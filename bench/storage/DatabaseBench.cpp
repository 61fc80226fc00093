// Load and save of generated databases, each beside a baseline that only reads or writes the
// same number of bytes in the same run: the ratio is the figure to watch. Memory per loaded
// task is reported as a counter of the load.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "cli/DatabaseGenerator.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "storage/AtomicFile.h"
#include "storage/DatabaseFile.h"

namespace {

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;

class TBenchClock final : public ITMClock {
public:
    TDateTime Now() const override { return GeneratorNow(); }
};

struct TServices {
    TBenchClock Clock;
    TTMIsoLocale Locale;
    TTMNullDebugSink Sink;
    TTMUnattendedPrompt Prompt{Sink, false};
    TTMMemoryClipboard Clipboard;
    TTMServices Get() { return TTMServices{Clock, Prompt, Locale, Sink, Clipboard}; }
};

// Keeps what a save hands over, as the file layer would before its flush.
class TMemoryTarget final : public ITMDatabaseStore {
public:
    explicit TMemoryTarget(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
    Bytes ReadAll() override { return bytes_; }
    void ReplaceAll(const Bytes& bytes) override { bytes_ = bytes; }

private:
    Bytes bytes_;
};

// A generated database of `tasks` tasks, written once per size into a file of its own.
const std::string& DatabaseFile(std::size_t tasks)
{
    static std::map<std::size_t, std::string> files;
    auto& path = files[tasks];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() /
                ("orlotask-bench-" + std::to_string(getpid()) + "-" + std::to_string(tasks) + ".otdb"))
                   .string();
        TServices services;
        TTMFacade facade(services.Get());
        GenerateDatabase(facade, tasks, 42);
        facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
        facade.Save();
        std::atexit([] {
            for (const auto& [count, file] : files) {
                std::filesystem::remove(file);
                std::filesystem::remove(file + ".lock");
            }
        });
    }
    return path;
}

void LoadDatabase(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    const std::string& path = DatabaseFile(tasks);
    double bytesPerTask = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TServices services;
        auto facade = std::make_unique<TTMFacade>(services.Get());
        facade->SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        if (!facade->Load(false))
            state.SkipWithError("load failed");
        state.PauseTiming();
        bytesPerTask = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(tasks);
        facade.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_task"] = bytesPerTask;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

// The baseline of the load: the same file read whole (one buffer of its size, one read),
// nothing parsed.
void ReadDatabaseBytes(benchmark::State& state)
{
    const std::string& path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Bytes bytes = ReadWholeFile(SystemFileSystem(), path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void SaveDatabase(benchmark::State& state)
{
    const std::string& path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    TServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TMemoryTarget>(ReadWholeFile(SystemFileSystem(), path)));
    if (!facade.Load(false))
        state.SkipWithError("load failed");
    for (auto _ : state)
        facade.Save();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

// The baseline of the save: the same number of bytes put into one contiguous buffer in memory,
// as a buffered writer holds them before the flush, and handed over whole as the save does.
void WriteDatabaseBytes(benchmark::State& state)
{
    const std::string& path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    const Bytes source = ReadWholeFile(SystemFileSystem(), path);
    TMemoryTarget target;
    for (auto _ : state) {
        TMemoryStream stream;
        stream.Write(source.data(), source.size());
        target.ReplaceAll(stream.Bytes());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

BENCHMARK(ReadDatabaseBytes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDatabase)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDatabaseBytes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDatabase)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
