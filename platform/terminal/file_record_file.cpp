// Placeholder until the archive file is built: every call fails as not ready.
#include "platform/terminal/device_factory.h"

namespace tvk {
namespace {
class NoRecordFile : public RecordFile {
public:
    int Open(const std::string&) override { return 71; }
    int Read(long, uint8_t*, bool&) override { return 71; }
    int Write(long, const uint8_t*) override { return 71; }
    int Close() override { return 0; }
    bool IsOpen() const override { return false; }
};
}  // namespace
std::unique_ptr<RecordFile> MakeFileRecordFile() { return std::make_unique<NoRecordFile>(); }
}  // namespace tvk
