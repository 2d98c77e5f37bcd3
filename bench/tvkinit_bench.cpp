// TVKINIT emptying 999 records of a real archive file on the disk: the
// question answered, every record written with its count shown, the data
// made durable.  The whole run should take well under 30 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/devices/device_factory.h"
#include "programs/tvkinit/tvkinit.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

void BM_Empty999Records(benchmark::State& state) {
    char folder[] = "/var/tmp/tvk-init-bench-XXXXXX";  // on the disk, not in memory
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/ALTOP";
    for (auto _ : state) {
        TestPlatform tp("999{Enter}");
        auto file = MakeFileRecordFile();
        Platform p{tp.console, tp.keyboard, tp.graphics, tp.printer, *file, tp.start, Settings{}};
        p.settings.archive_path = path;
        if (RunTvkinit(p) != 0) state.SkipWithError("TVKINIT failed");
    }
    ::unlink(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_Empty999Records)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
