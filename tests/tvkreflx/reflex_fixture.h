// The reference driver of the reflex tests in the reflex designer: FS 30 Hz,
// VAS 100 dmc, QMS 3, QES 0.4, RE 6 ohm, BL 8, MS 20 g, with 100 W
// installed and no added resistance, QL 5.
#pragma once
#include <gtest/gtest.h>

#include "platform/memory/test_platform.h"
#include "programs/tvkreflx/alignment.h"
#include "programs/tvkreflx/reflex_design.h"
#include "tests/support/reference_drivers.h"

namespace tvk {

struct ReferenceDriver : ::testing::Test {
    TestPlatform t;
    ReflexDesign w{t.platform};

    void SetUp() override {
        w.pi = ComputePi();
        w.driver = reference::ReflexWoofer();
        w.project.PMAX = 100;
        w.box.QL = 5;
        WithResistance(0);
    }
    void WithResistance(float RA) {
        w.project.RA = RA;
        ComputeRaDependents(w);
    }
};

}  // namespace tvk
