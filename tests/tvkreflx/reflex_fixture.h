// The reference driver of the reflex tests: FS 30 Hz, VAS 100 dmc, QMS 3,
// QES 0.4, RE 6 ohm, BL 8, MS 20 g, with 100 W installed and no added
// resistance, QL 5.
#pragma once
#include <gtest/gtest.h>

#include "programs/tvkreflx/alignment.h"
#include "programs/tvkreflx/reflex_design.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {

struct ReferenceDriver : ::testing::Test {
    TestPlatform t;
    ReflexDesign w{t.platform};

    void SetUp() override {
        w.pi = ComputePi();
        Driver& d = w.driver;
        d.FS = 30;
        d.VAS = 100;
        d.QMS = 3;
        d.QES = 0.4f;
        d.RE = 6;
        d.BL = 8;
        d.MS = 20;
        d.MSKG = 0.02f;
        d.P283 = 1.0f;
        w.PMAX = 100;
        w.QL = 5;
        WithResistance(0);
    }
    void WithResistance(float RA) {
        w.RA = RA;
        ComputeRaDependents(w);
    }
};

}  // namespace tvk
