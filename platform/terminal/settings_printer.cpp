// Placeholder until the printer is built: every call fails as a timeout.
#include "platform/terminal/device_factory.h"

namespace tvk {
namespace {
class NoPrinter : public Printer {
public:
    int Open() override { return 24; }
    int Write(std::string_view) override { return 24; }
    int Close() override { return 0; }
};
}  // namespace
std::unique_ptr<Printer> MakeSettingsPrinter(const Settings&) { return std::make_unique<NoPrinter>(); }
}  // namespace tvk
