// Cost of the tarvek command on a full archive: the export of 999 drivers
// as CSV and JSON, their import (the check of every row alone, and the
// whole import with the archive replaced and synced), and a closed-box
// volume range of 1000 steps.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/driver_record.h"
#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/driver_views.h"
#include "programs/tarvek_cli/import_command.h"
#include "tools/sample_archive/sample_drivers.h"

namespace tvk::cli {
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
    ImportOptions o;
    o.file = table;
    o.archive = folder / "ALTOP";
    o.replace = true;
    o.dry_run = state.range(1) == 1;
    Write(o.archive, std::string(999 * kRecordSize, '\0'));
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunImport(o, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_Import999)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"json", "dry_run"})->Unit(benchmark::kMillisecond);

void BM_ClosedVolumeRange1000(benchmark::State& state) {
    Folder folder;
    std::string error;
    WriteSampleArchive(folder / "ALTOP", 10, error);
    ClosedOptions o;
    o.archive = folder / "ALTOP";
    o.code = 3;
    o.pmax = "100";
    o.flm = "30";
    o.vb = "10:1009:1";
    o.json = state.range(0) == 1;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunClosed(o, out, err) != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(BM_ClosedVolumeRange1000)->Arg(0)->Arg(1)->ArgName("json")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvk::cli

BENCHMARK_MAIN();
