// The designs the acoustic model's tests and benchmarks are made of: a 10"
// woofer (FS 27 Hz, QTS 0.37) in a project, and a round port.
#pragma once
#include "domain/acoustic_model.h"
#include "domain/box_systems.h"
#include "domain/driver_array.h"
#include "domain/port_geometry.h"

namespace tvk::testing {

// The woofer, with a voice-coil inductance of `le` henry (0: none), driven
// at PMAX watts from FLM up, its cone's XLIN `xlin` mm.
inline BoxProject WooferProject(double le, double pmax, double flm, double xlin) {
    DriverElements e;
    e.RE = 5.6, e.BL = 9.5, e.MMS = 0.045, e.CMS = 7.7e-4, e.QMS = 5, e.SD = 0.0330, e.LE = le;
    BoxProject p;
    p.driver = ModelDriverOf(e, 0);
    p.PMAX = pmax, p.FLM = flm, p.SPLA = 88;
    p.rated.XLIN = xlin;
    return p;
}

// A round port of diameter `dt` mm, 100 mm long.
inline PortGeometry RoundPort(double dt) {
    PortGeometry g;
    g.DT = dt;
    g.LT = 100;
    return g;
}

}  // namespace tvk::testing
