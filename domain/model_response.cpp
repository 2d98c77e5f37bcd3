/*
 * Wraps one model in functions of frequency, each holding a shared pointer to it, so the model
 * lives as long as the last of them.
 */
#include "domain/model_response.h"

#include <memory>

namespace tvk {

BoxResponse ResponseOf(const AcousticSystem& s, bool with_port, int port_side) {
    const auto m = std::make_shared<const AcousticModel>(s);
    BoxResponse box;
    box.transfer = [m](double f) { return m->At(f).transfer; };
    box.group_delay_s = [m](double f) { return m->At(f).group_delay_s; };
    box.excursion_mm = [m](double f) { return m->At(f).excursion_mm; };
    box.impedance = [m](double f) { return m->At(f).impedance; };
    // Without a port this member keeps its default, so a reader must check before calling it.
    if (with_port) box.port_speed = [m, port_side](double f) { return m->At(f).port_speed[size_t(port_side)]; };
    box.PMAX = s.PMAX;
    box.SPLA = s.SPLA;
    box.FLM = s.FLM;
    box.ZN = s.ZN;
    box.rated = s.rated;
    return box;
}

}  // namespace tvk
