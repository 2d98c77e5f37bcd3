// Cost of the tarvek command on a full archive: the export of 999 drivers
// as CSV and JSON, their import (the check of every row alone, and the
// whole import with the archive replaced and synced), and a closed-box
// volume range of 1000 and 100,000 steps: its time, and the peak memory of
// the command running it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "archive/driver_record.h"
#include "programs/tarvek_cli/closed_command.h"
#include "service/driver_views.h"
#include "service/driver_import.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli {

using namespace tvk::service;
namespace {

// 999 drivers: the samples again and again under every code, each model
// numbered.
ArchiveImage FullArchive() {
    const std::vector<Driver> samples = SampleDrivers();
    ArchiveImage image;
    image.exists = true;
    for (int code = 1; code <= 999; ++code) {
        DriverRecord d = samples[size_t(code) % samples.size()];
        d.code = int16_t(code);
        d.model = "DRIVER " + std::to_string(code);
        uint8_t bytes[kRecordSize];
        EncodeRecord(d, bytes, 0);
        image.Put(code, bytes);
    }
    return image;
}

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvk-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void BM_ExportCsv999(benchmark::State& state) {
    const ArchiveImage image = FullArchive();
    for (auto _ : state) benchmark::DoNotOptimize(ExportCsv(image));
}
BENCHMARK(BM_ExportCsv999)->Unit(benchmark::kMillisecond);

void BM_ExportJson999(benchmark::State& state) {
    const ArchiveImage image = FullArchive();
    for (auto _ : state) benchmark::DoNotOptimize(ExportJson(image));
}
BENCHMARK(BM_ExportJson999)->Unit(benchmark::kMillisecond);

// state.range(0): 0 CSV, 1 JSON; state.range(1): 1 a dry run (every row
// read and checked, nothing written), 0 the whole import.
void BM_Import999(benchmark::State& state) {
    Folder folder;
    const ArchiveImage image = FullArchive();
    const bool json = state.range(0) == 1;
    const std::string table = folder / (json ? "drivers.json" : "drivers.csv");
    Write(table, json ? ExportJson(image) : ExportCsv(image));
    ImportRequest o;
    o.text = json ? ExportJson(image) : ExportCsv(image);
    o.source = table;
    o.replace = true;
    o.dry_run = state.range(1) == 1;
    const ArchivePlace place{folder / "ALTOP"};
    Write(place.path, std::string(999 * kRecordSize, '\0'));
    for (auto _ : state) {
        const ServiceResult<ImportReport> done = ImportDrivers(place, o);
        if (!done) state.SkipWithError(done.why().reason.c_str());
    }
}
BENCHMARK(BM_Import999)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"json", "dry_run"})->Unit(benchmark::kMillisecond);

// An output that keeps nothing: the rows are counted and dropped, so that
// what is measured is the design and its formatting, not a growing string.
class DroppedOutput : public std::streambuf {
public:
    size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += size_t(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
};

// A volume range of state.range(0) steps, 1 litre apart, written as text
// or (state.range(1)) JSON.
void BM_ClosedVolumeRange(benchmark::State& state) {
    Folder folder;
    (void)WriteSampleArchive(folder / "ALTOP", 10);
    ClosedOptions o;
    o.archive = folder / "ALTOP";
    o.code = 3;
    o.pmax = "100";
    o.flm = "30";
    o.vb = "10:" + std::to_string(9 + state.range(0)) + ":1";
    o.json = state.range(1) == 1;
    size_t bytes = 0;
    for (auto _ : state) {
        DroppedOutput sink;
        std::ostream out(&sink);
        std::ostringstream err;
        if (RunClosed(o, out, err) != 0) state.SkipWithError(err.str().c_str());
        bytes = sink.bytes;
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ClosedVolumeRange)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->ArgNames({"steps", "json"})
    ->Unit(benchmark::kMillisecond);

// The largest resident set of a traced child stopped at its exit, from
// /proc: the peak of the command's own memory (ru_maxrss would also count
// the copy of this program that the child was before it started the
// command).
long PeakResidentKb(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The peak memory of the tarvek command itself (beside this program, in
// build/bin) running a volume range of state.range(0) steps into
// /dev/null, in kilobytes.  Measured once, not timed.
void BM_ClosedVolumeRangePeakMemory(benchmark::State& state) {
    Folder folder;
    (void)WriteSampleArchive(folder / "ALTOP", 10);
    const std::filesystem::path tarvek = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                                         "bin" / "tarvek";
    const std::string archive = folder / "ALTOP";
    const std::string range = "10:" + std::to_string(9 + state.range(0)) + ":1";
    long peak_kb = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            const char* json = state.range(1) == 1 ? "--json" : nullptr;
            ::execl(tarvek.c_str(), "tarvek", "closed", "3", "--archive", archive.c_str(), "--pmax", "100", "--flm",
                    "30", "--vb", range.c_str(), json, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);  // stopped at the start of the command
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
        ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
        for (;;) {
            ::waitpid(child, &status, 0);
            if (WIFEXITED(status) || WIFSIGNALED(status)) break;
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) peak_kb = PeakResidentKb(child);
            ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("tarvek closed failed");
    }
    state.counters["peak_kB"] = double(peak_kb);
}
BENCHMARK(BM_ClosedVolumeRangePeakMemory)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->ArgNames({"steps", "json"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvk::cli

BENCHMARK_MAIN();
