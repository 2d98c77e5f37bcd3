// The closed and reflex procedures as values in, a design or a refusal
// out: what each refuses and why, and the design they give.
#include <gtest/gtest.h>

#include "core/failure.h"
#include "design/closed_procedure.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

// The conditional on the left yields the chosen field itself, so size is stored in FC or in VB
// according to the sizing, and the other keeps its default. PMAX and FLM are values the rules
// take, which leaves size and RA to decide the outcome.
ClosedInputs ClosedOf(Sizing sizing, float size, float RA = 0) {
    ClosedInputs in;
    in.PMAX = 50;
    in.FLM = 25;
    in.sizing = sizing;
    (sizing == Sizing::ByFrequency ? in.FC : in.VB) = size;
    in.RA = RA;
    return in;
}

// Two kinds of refusal come back through the same result. A broken rule gives the option's message
// with failure 0; a step of the computation that fails gives its error text and number. A volume
// of -20 shows the second kind: its rule refuses only 0, so the value gets through and fails at a
// root or logarithm.
TEST(ClosedProcedure, RefusesByTheRulesAndByTheComputation) {
    const Driver d = reference::ClosedBoxWoofer();  // FS 30 Hz
    const std::string kBelowResonance =
        "--fc: the box resonance must be above the driver's resonance FS (a closed box only raises it: at or below "
        "FS the volume would be below 0)";
    struct Case {
        ClosedInputs in;
        std::string message;
        // 0 stands for a refusal by a rule, where no computation failed.
        int failure;
    };
    // The volume is a good one, so the power is the only thing left to refuse.
    ClosedInputs no_power = ClosedOf(Sizing::ByVolume, 25);
    no_power.PMAX = 0;
    const Case cases[] = {
        {no_power, "--pmax: the installed power may not be 0", 0},
        {ClosedOf(Sizing::ByFrequency, 0), kBelowResonance, 0},
        {ClosedOf(Sizing::ByFrequency, 20), kBelowResonance, 0},
        {ClosedOf(Sizing::ByFrequency, 30), kBelowResonance, 0},  // FS itself: an infinite box
        {ClosedOf(Sizing::ByVolume, 0), "--vb: the box volume may not be 0", 0},
        {ClosedOf(Sizing::ByVolume, 25, -6), "--ra: RE + RA must be above 0", 0},
        {ClosedOf(Sizing::ByVolume, -20), "a root or logarithm of a value out of its range (error 5)",
         kIllegalFunctionCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Designed<ClosedBox> b = DesignClosedBox(d, c.in, ComputePi());
        // ASSERT, because why() on the next lines is meant for a result that holds a refusal.
        ASSERT_FALSE(b.ok());
        EXPECT_EQ(b.why().Message(), c.message);
        EXPECT_EQ(b.why().failure, c.failure);
    }
}

// The designer's order of the steps, with its places: a failure names the
// step it happened in.
TEST(ClosedProcedure, FailuresAtTheirStepsPlaces) {
    // The five places differ, so the number caught identifies the step that failed.
    const ClosedPlaces at{300, 310, 320, 330, 340};
    // ComputeClosedBox is called directly, without the input rules, since DesignClosedBox would
    // refuse RA -6 before any step ran.
    Driver d = reference::ClosedBoxWoofer();
    ClosedBox b;
    b.PMAX = 50;
    b.SizingChoice = Sizing::ByVolume;
    b.VB = 25;
    b.RA = -6;
    try {
        (void)ComputeClosedBox(b, d, ComputePi(), at);
        // Reached only if nothing was thrown; without it the test would pass silently when the
        // failure disappears.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        // RA -6 brings RE + RA to 0, and the first place given, 300, is the one reported.
        EXPECT_EQ(f.number, kDivisionByZero);
        EXPECT_EQ(f.place, 300);
    }
    // RA is put back so that the earlier step succeeds and the computation gets as far as the one
    // that needs FS.
    b.RA = 0;
    d.FS = 0;
    try {
        (void)ComputeClosedBox(b, d, ComputePi(), at);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        // Only the place is checked here; which error FS 0 raises is left open.
        EXPECT_EQ(f.place, 320);
    }
}

// No alignment means a box set by hand, for which VB and FB count as given. QL and DT are left
// unset, so the procedure has to supply them.
ReflexInputs ReflexOf(std::optional<Alignment> alignment) {
    ReflexInputs in;
    in.PMAX = 100;
    in.FLM = 30;
    in.alignment = alignment;
    in.VB = 60;
    in.FB = 35;
    return in;
}

// The reference reflex woofer with DE 200 mm.
Driver ReflexDriver() {
    // The area has to change together with the diameter, because nothing here recomputes it: pi x
    // 0.1 m squared is 0.0314159 square metres.
    Driver d = reference::ReflexWoofer();
    d.DE = 200;
    d.SD = 0.0314159f;
    return d;
}

TEST(ReflexProcedure, RefusesByTheRulesAndWhenNoAlignmentIsObtained) {
    const Driver d = ReflexDriver();
    struct Case {
        const char* what;
        ReflexInputs in;
        std::string message;
    };
    std::vector<Case> cases;
    // The square of -80 is 6400, well above the 4000 needed for DE 200, so it is the sign alone
    // that gets this port refused.
    ReflexInputs narrow = ReflexOf(Alignment::B4);
    narrow.DT = -80;
    cases.push_back({"a negative port", narrow, "--dt: the port diameter is too small (below 0, or DT^2 below DE^2 / 10)"});
    // This row and the next use a box set by hand, each with one input at or past its bound: QL
    // exactly 2, which is excluded, and FB just over the 200 Hz still allowed.
    ReflexInputs low_q = ReflexOf(std::nullopt);
    low_q.QL = 2;
    cases.push_back({"QL 2", low_q, "--ql: QL must be above 2 (QL too low)"});
    ReflexInputs high_fb = ReflexOf(std::nullopt);
    high_fb.FB = 201;
    cases.push_back({"FB 201", high_fb, "--fb: the tuning frequency must lie above 0 and at most 200 Hz"});
    // An RA of 1 ohm breaks no rule; the refusal comes later, from the alignment itself. Its
    // message carries the computed figures, so a change in the arithmetic or in the printed digits
    // shows up here.
    ReflexInputs qb3 = ReflexOf(Alignment::QB3);
    qb3.RA = 1;
    cases.push_back({"QB3 with RA 1", qb3,
                     "the QB3 alignment cannot be obtained: QTS, RA or QL too high (KQ 0.21377602 below 0.25: the "
                     "driver's QT is above twice the 0.186722 the alignment calls for)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Designed<ReflexResult> r = DesignReflexBox(d, c.in, ComputePi());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.why().Message(), c.message);
    }
}

TEST(ReflexProcedure, ABoxSetByHandKeepsItsValuesAndTakesTheNewDesignsPort) {
    const Driver d = ReflexDriver();
    // QL 5 and DT 82 below are the rules' defaults for DE 200, filled in because the inputs leave
    // both unset.
    const Designed<ReflexResult> r = DesignReflexBox(d, ReflexOf(std::nullopt), ComputePi());
    ASSERT_TRUE(r.ok()) << r.why().Message();
    EXPECT_EQ(r.value().box.VB, 60.0f);
    EXPECT_EQ(r.value().box.FB, 35.0f);
    EXPECT_EQ(r.value().box.QL, 5.0f);
    EXPECT_EQ(r.value().box.DT, 82.0f);
    EXPECT_EQ(r.value().box.F3, 0.0f);  // known only for a standard alignment
    // The closed box for comparison has the volume set by hand and the QT of this design. The same
    // function gives both sides, so they are compared without a margin.
    EXPECT_EQ(r.value().closed.FC, SealedBoxOfVolume(d.VAS, d.FS, r.value().QT, 60, 0).FC);
}

TEST(ReflexProcedure, TheExcursionIsSearchedFrom20HzAndNotBeyondTheCurve) {
    const Driver d = ReflexDriver();
    ReflexInputs in = ReflexOf(Alignment::B4);
    // A limit of 5 Hz is not refused: the design raises it to 20 and reports the raised value.
    in.FLM = 5;
    const Designed<ReflexResult> low = DesignReflexBox(d, in, ComputePi());
    ASSERT_TRUE(low.ok());
    EXPECT_EQ(low.value().FLM, 20.0f);
    // The excursion is optional, so its presence is asserted before FXM is read through it.
    ASSERT_TRUE(low.value().excursion);
    EXPECT_GE(low.value().excursion->FXM, 20.0f);
    in.FLM = 250;  // beyond the last sample, about 200 Hz
    const Designed<ReflexResult> high = DesignReflexBox(d, in, ComputePi());
    ASSERT_TRUE(high.ok());
    // A music limit past the end of the curve still gives a good design, just without an
    // excursion, so callers must check for it even when ok() is true.
    EXPECT_FALSE(high.value().excursion);
}

// A graph of the B4 design of the reflex driver: the curves handed to the
// front end, each with its reference row, and the failures of its steps.
struct ReflexGraph : ::testing::Test {
    // A fatal failure in SetUp keeps the test body from running, so no test traces a box that was
    // not designed.
    void SetUp() override {
        const Designed<ReflexResult> r = DesignReflexBox(d, ReflexOf(Alignment::B4), ComputePi());
        ASSERT_TRUE(r.ok());
        graphed = {r.value().box, r.value().QT, r.value().series.RTOT, 100, 0};
    }
    // What is recorded of a hand-over is the curve and its row; the defaulted comparison lets
    // whole sequences be checked with one EXPECT_EQ.
    struct Handed {
        ReflexCurve which;
        float row;
        bool operator==(const Handed&) const = default;
    };
    // Returns the hand-overs in the order they came. As side effects it stores the final findings
    // in found and, when an excursion curve comes, the FLM known at that moment in
    // FLM_at_excursion; both then describe the latest trace.
    std::vector<Handed> Trace(ReflexGraphCurves curves, const ReflexGraphPlaces& at = {}) {
        std::vector<Handed> handed;
        // The 90 passed in is the row the response curves come back with; the excursion curves
        // come with a row of their own, 132 in the tests below.
        found = TraceReflexGraph(d, graphed, ComputePi(), curves, 90, at,
                                 [&](ReflexCurve which, CurveValue, float row, const ReflexGraphFindings& so_far) {
                                     handed.push_back({which, row});
                                     // FLM is taken from the findings inside the callback, since
                                     // found is assigned only after the trace has ended and could
                                     // not show when the limit was raised.
                                     if (which == ReflexCurve::Excursion) FLM_at_excursion = so_far.FLM;
                                 });
        return handed;
    }
    Driver d = ReflexDriver();
    GraphedReflexBox graphed;
    ReflexGraphFindings found;
    float FLM_at_excursion = 0;
};

TEST_F(ReflexGraph, HandsEachCurveInTurnFromItsReferenceRow) {
    using enum ReflexCurve;
    // With no curve asked for, the response is still handed over; the flags only add to it.
    EXPECT_EQ(Trace({}), (std::vector<Handed>{{Response, 90}}));
    EXPECT_EQ(Trace({.excursion = true}), (std::vector<Handed>{{Response, 90}, {Excursion, 132}}));
    EXPECT_EQ(Trace({.closed = true}), (std::vector<Handed>{{Response, 90}, {ClosedResponse, 90}}));
    // With both flags set, the two curves of the reflex box come before the two of the closed box.
    EXPECT_EQ(Trace({.excursion = true, .closed = true}),
              (std::vector<Handed>{{Response, 90}, {Excursion, 132}, {ClosedResponse, 90}, {ClosedExcursion, 132}}));
    // The music limit is raised before the excursion curve is handed over.
    EXPECT_EQ(FLM_at_excursion, 20.0f);
    // found comes from the last trace above, the one with both flags, so the closed box is filled
    // in as well.
    ASSERT_TRUE(found.excursion);
    EXPECT_NEAR(found.closed->FC, SealedBoxOfVolume(d.VAS, d.FS, graphed.QT, graphed.box.VB, 0).FC, 1e-4f);
}

TEST_F(ReflexGraph, AFailureNamesTheStepItHappenedIn) {
    // The places are labels and not an order: 410 belongs to a step that runs before the one
    // labelled 400, as the counts of curves handed show.
    const ReflexGraphPlaces at{.box_coefficients = 410, .excursion_scale = 400, .closed_box = 440};
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. Each gets both the
        // driver and the box, though it spoils just one of them.
        void (*spoil)(Driver&, GraphedReflexBox&);
        int place;
        size_t handed;  // the curves handed before the failure
    } cases[] = {
        {"no total Q", [](Driver&, GraphedReflexBox& b) { b.QT = 0; }, 410, 0},
        {"a negative power", [](Driver&, GraphedReflexBox& b) { b.PMAX = -100; }, 400, 1},
        {"no electrical Q for the closed box", [](Driver& driver, GraphedReflexBox&) { driver.QES = 0; }, 440, 2},
    };
    // The loop spoils the fixture's own members, so good copies are kept and put back before each
    // case; otherwise the first fault would hide the later ones.
    const Driver good = d;
    const GraphedReflexBox good_box = graphed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d = good;
        graphed = good_box;
        c.spoil(d, graphed);
        // Trace is not used here because its list would be lost when the call throws. Declared
        // outside the try, this one keeps what was handed over before the failure.
        std::vector<Handed> handed;
        try {
            (void)TraceReflexGraph(d, graphed, ComputePi(), {.excursion = true, .closed = true}, 90, at,
                                   [&](ReflexCurve which, CurveValue, float row, const ReflexGraphFindings&) {
                                       handed.push_back({which, row});
                                   });
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.place, c.place);
        }
        // Curves go out as soon as they are ready: without a total Q none is handed, a negative
        // power stops after the response, and a missing QES stops after the excursion. A receiver
        // has to cope with a graph that breaks off.
        EXPECT_EQ(handed.size(), c.handed);
    }
}

TEST(DriverPreparation, WhatADesignLacksIsNamed) {
    // Two values are taken away that differ in what can replace them: QES can be derived again
    // from other stored values, QMS cannot.
    DriverRecord bare = reference::ReflexWoofer();
    bare.code = 7;
    bare.DE = 200;
    bare.QES = 0;
    bare.QMS = 0;
    // This looks at the record as stored, before any derivation, so QES is listed although
    // PrepareDriver can still work it out; the refusal below then names QMS alone.
    EXPECT_EQ(MissingDriverValues(bare, Designer::ClosedBox), (std::vector<std::string>{"QMS", "QES"}));
    // QES follows from the stored BL; nothing stored gives QMS.
    const Designed<Driver> closed = PrepareDriver(bare, Designer::ClosedBox, ComputePi());
    ASSERT_FALSE(closed.ok());
    EXPECT_EQ(closed.why().Message(), "driver 7 has no QMS, and no stored values give them");
    // The reflex designer takes the stored compliance; an alignment needs VAS.
    bare.CMS = 0;
    bare.VAS = 0;
    // The last argument adds VAS and nothing else, as the next line shows with the same record.
    EXPECT_EQ(MissingDriverValues(bare, Designer::ReflexBox, true), (std::vector<std::string>{"QMS", "QES", "CMS", "VAS"}));
    EXPECT_EQ(MissingDriverValues(bare, Designer::ReflexBox, false), (std::vector<std::string>{"QMS", "QES", "CMS"}));
}

// The two designers must stay separate: the closed one replaces the stored compliance with the one
// the mass gives, and the reflex one keeps it. The planted CMS of 1 against 0.63326 makes a mix-up
// visible.
TEST(DriverPreparation, EachDesignerDerivesItsOwnValues) {
    DriverRecord stored = reference::Woofer200();
    stored.QMS = 3;
    stored.CMS = 1;  // not what the mass and the resonance give
    const float pi = ComputePi();
    const Driver closed = PrepareClosedBoxDriver(DriverOf(stored), pi, 0);
    const Driver reflex = PrepareReflexBoxDriver(DriverOf(stored), pi, 0);
    EXPECT_NEAR(closed.CMS, 0.63326f, 5e-5f);  // from the mass, as the closed-box designer works
    EXPECT_EQ(reflex.CMS, 1.0f);               // as stored
    // The area and the moving mass do not depend on which compliance is used, so both designers
    // have to agree on them exactly, while BL has to differ.
    EXPECT_EQ(closed.SD, reflex.SD);
    EXPECT_EQ(closed.MSKG, reflex.MSKG);
    EXPECT_NE(closed.BL, reflex.BL);
    // Without QES the level cannot be derived; the area and the mass can.
    stored.QES = 0;
    // Deriving on reading gives what it can: a missing QES leaves P283 unset but must not cost the
    // area or the mass, which are worked out without it.
    const DerivedOnReading derived = DeriveOnReading(stored, pi);
    EXPECT_EQ(derived.SD, closed.SD);
    EXPECT_EQ(derived.MSKG, closed.MSKG);
    EXPECT_FALSE(derived.P283);
}

}  // namespace
}  // namespace tvk
