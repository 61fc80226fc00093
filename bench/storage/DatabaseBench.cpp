// Load and save of generated databases, each beside a baseline that only reads or writes the
// same number of bytes in the same run: the ratio is the figure to watch. The load measures its
// baseline itself (the file read as `cat` reads it, from the page cache) and reports the ratio
// and the heap per loaded task as counters.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "HeapCounter.h"
#include "support/BenchServices.h"

#include "cli/DatabaseGenerator.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "storage/AtomicFile.h"
#include "storage/DatabaseFile.h"

namespace {

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;
using bench::TServices;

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
        TServices services{GeneratorNow()};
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

// The process's processor time (user and system), not the wall clock: the ratio then holds on
// a machine shared with other work, and both sides run on this one thread from the page cache.
double CpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SecondsSince(double start)
{
    return CpuSeconds() - start;
}

// What `cat FILE > /dev/null` costs: the file read through one small buffer, nothing kept.
double CatSeconds(const std::string& path)
{
    static std::vector<char> buffer(128 * 1024);
    const double start = CpuSeconds();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
    return SecondsSince(start);
}

// The load timed, with in the same iteration the plain read of the same file as its baseline:
// "x_cat" is load time over read time. Heap bytes and allocations per task are what the loaded
// model holds and what it took to build it.
void LoadDatabase(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    const std::string& path = DatabaseFile(tasks);
    double catSeconds = 0;
    double loadSeconds = 0;
    double bytesPerTask = 0;
    double allocationsPerTask = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catSeconds += CatSeconds(path);
        TServices services{GeneratorNow()};
        auto facade = std::make_unique<TTMFacade>(services.Get());
        facade->SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
        const bench::THeapSnapshot before = bench::HeapNow();
        const double start = CpuSeconds();
        state.ResumeTiming();
        if (!facade->Load(false))
            state.SkipWithError("load failed");
        state.PauseTiming();
        loadSeconds += SecondsSince(start);
        const bench::THeapSnapshot after = bench::HeapNow();
        bytesPerTask = (static_cast<double>(after.BytesInUse) - static_cast<double>(before.BytesInUse)) /
                       static_cast<double>(tasks);
        allocationsPerTask = static_cast<double>(after.Allocations - before.Allocations) / static_cast<double>(tasks);
        facade.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_task"] = bytesPerTask;
    if (allocationsPerTask > 0)
        state.counters["allocs_per_task"] = allocationsPerTask;
    state.counters["cat_ms"] = 1000 * catSeconds / static_cast<double>(state.iterations());
    state.counters["x_cat"] = catSeconds > 0 ? loadSeconds / catSeconds : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

// Freeing a loaded model, which a command-line run leaves to the operating system at exit.
void FreeLoadedDatabase(benchmark::State& state)
{
    const std::string& path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TServices services{GeneratorNow()};
        auto facade = std::make_unique<TTMFacade>(services.Get());
        facade->SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
        if (!facade->Load(false))
            state.SkipWithError("load failed");
        state.ResumeTiming();
        facade.reset();
    }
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
    TServices services{GeneratorNow()};
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TMemoryTarget>(ReadWholeFile(SystemFileSystem(), path)));
    if (!facade.Load(false))
        state.SkipWithError("load failed");
    for (auto _ : state)
        facade.Save();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

// What a compaction costs the UI thread: the model serialised into the bytes handed to the
// writer thread (CurrentSections included), nothing written.
void SerializeForCompaction(benchmark::State& state)
{
    const std::string& path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    TServices services{GeneratorNow()};
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TMemoryTarget>(ReadWholeFile(SystemFileSystem(), path)));
    if (!facade.Load(false))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        TTMFacade::TCompactionInput input = facade.PrepareCompaction();
        benchmark::DoNotOptimize(input.Bytes.data());
    }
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
BENCHMARK(FreeLoadedDatabase)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDatabaseBytes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDatabase)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializeForCompaction)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
