// Placeholder until the graphics screen is built: shows nothing.
#include "platform/terminal/device_factory.h"

namespace tvk {
namespace {
class NoGraphics : public Graphics {
public:
    void Enter() override {}
    void Show(const Picture&) override {}
    void Keep(const Picture&) override {}
    void Leave() override {}
};
}  // namespace
std::unique_ptr<Graphics> MakeTerminalGraphics(TerminalSession&, const Settings&, const std::string&) {
    return std::make_unique<NoGraphics>();
}
}  // namespace tvk
