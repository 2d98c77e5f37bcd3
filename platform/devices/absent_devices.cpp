/*
 * Stateless null objects behind the Printer and Graphics interfaces, reached through the two
 * makers, so callers can use either device without a null check.
 */
#include "platform/devices/absent_devices.h"

#include "core/failure.h"

namespace tvk {
namespace {

class AbsentPrinter : public Printer {
public:
    int Open() override { return kDeviceFault; }
    int Write(std::string_view) override { return kDeviceFault; }
    int Close() override { return kDeviceFault; }
};

class AbsentGraphics : public Graphics {
public:
    // These calls return nothing, so a dropped picture gives the caller no sign.
    void Enter() override {}
    void Show(const Picture&) override {}
    void Keep(const Picture&) override {}
    void Leave() override {}
};

}  // namespace

std::unique_ptr<Printer> MakeAbsentPrinter() { return std::make_unique<AbsentPrinter>(); }
std::unique_ptr<Graphics> MakeAbsentGraphics() { return std::make_unique<AbsentGraphics>(); }

}  // namespace tvk
