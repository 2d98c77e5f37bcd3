// Saved designs made again by the designers a front end gives, overlaid:
// what is to be told comes back in the report, in the designs' order.
#include <gtest/gtest.h>

#include "service/design_overlay.h"

namespace tvk::service {
namespace {

// A box of the driver now named "WOOFER", with a port or without.
RemadeDesign Box(const SavedDesign& saved, bool ported) {
    GraphDesign d;
    // The title starts with the code and the driver's present name, \"3  WOOFER\" for the designs
    // made here. A saved model of another name, such as OLD, is what the first test expects to be
    // told as a change.
    d.title = std::to_string(saved.code) + "  WOOFER";
    d.name = saved.command;
    d.VB = 40;
    GraphCurve c;
    c.label = "box";
    c.level_db = [](float) { return 90.0f; };
    // Without a port the function stays empty, which is how a design lacks the quantity that the
    // port-speed graph draws.
    if (ported) c.port_speed_ms = [](float) { return 5.0f; };
    d.curves.push_back(c);
    return {{d}, ported ? "" : "a side file not used\n"};
}

// Stands in for the real designers, so that the tests depend on the overlay's own work and not on
// any acoustic calculation. The closed and reflex ones succeed through Box; the other two refuse,
// and a bandpass design reaches one of them.
Remakers StandIns() {
    const auto closed = [](const OverlayRequest&, const SavedDesign& s, const std::string&) {
        return ServiceResult<RemadeDesign>(Box(s, false));
    };
    const auto reflex = [](const OverlayRequest&, const SavedDesign& s, const std::string&) {
        return ServiceResult<RemadeDesign>(Box(s, true));
    };
    const auto refused = [](const OverlayRequest&, const SavedDesign&, const std::string& name) {
        return ServiceResult<RemadeDesign>(ServiceError{ServiceErrorKind::Refused, "", name + ": cannot"});
    };
    return {closed, reflex, refused, refused};
}

SavedDesign Saved(const char* command, const char* model) { return SavedDesign{command, 3, model, {}, {}}; }

// Two designs go in and both are remade, but the closed one has no port speed and drops out of the
// drawing. Its notices must still be reported, so remade keeps two entries while designs keeps
// one.
TEST(DesignOverlay, TellsChangedDriversAndLeavesOutDesignsWithoutTheQuantity) {
    OverlayRequest request;
    request.graph = "port-speed";
    const ServiceResult<OverlayReport> made = OverlaidDesigns(
        request, {Saved("closed", "WOOFER"), Saved("reflex", "OLD")}, {"a.json", "b.json"}, {"a", "b"}, StandIns());
    ASSERT_TRUE(made.ok()) << made.why().reason;
    ASSERT_EQ(made->remade.size(), 2u);
    EXPECT_EQ(made->remade[0].notices, "a side file not used\n");
    EXPECT_FALSE(made->remade[0].changed);
    ASSERT_TRUE(made->remade[1].changed);
    EXPECT_EQ(DriverChangedText("b.json", *made->remade[1].changed),
              "b.json: driver 3 is now WOOFER, not OLD as when it was saved");
    // The entries are positions in the request, not in the drawn designs: 0 is a.json, the closed
    // box.
    EXPECT_EQ(made->not_drawn, std::vector<size_t>{0});
    ASSERT_EQ(made->designs.size(), 1u);
    // The drawn name joins the label given for the design, b, to its saved command, so two designs
    // of the same command can be told apart.
    EXPECT_EQ(made->designs[0].name, "b: reflex");
    EXPECT_EQ(NotDrawnText("a.json", made->kind), "a.json: no port air speed (a box without a port): not drawn");
}

TEST(DesignOverlay, RefusalsCarryTheirKindAndReason) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::string graph;
        ServiceErrorKind kind;
        std::string reason;
    };
    const std::string closed = SavedDesignText(Saved("closed", "WOOFER"));
    const std::string bandpass = SavedDesignText(Saved("bandpass", "WOOFER"));
    const Case kCases[] = {
        {"too many", std::vector<std::string>(13, closed), "level", ServiceErrorKind::BadInput,
         "13 designs: at most 12 in one graph"},
        {"an unknown graph", {closed}, "noise", ServiceErrorKind::BadInput, "\"noise\" is none of"},
        {"no saved design", {"{"}, "level", ServiceErrorKind::Refused, "design 1: "},
        {"the designer's refusal", {closed, bandpass}, "level", ServiceErrorKind::Refused, "design 2: cannot"},
    };
    for (const Case& c : kCases) {
        OverlayRequest request;
        request.graph = c.graph;
        OverlayReport report;
        const ServiceResult<std::string> svg = OverlaySvg(request, c.texts, StandIns(), report);
        ASSERT_FALSE(svg.ok()) << c.name;
        EXPECT_EQ(svg.why().kind, c.kind) << c.name;
        // A match at position 0 is required, so each expected reason may be just the beginning of
        // the full text, as with the unknown graph, whose reason goes on after \"is none of\".
        EXPECT_EQ(svg.why().reason.rfind(c.reason, 0), 0u) << c.name << ": " << svg.why().reason;
    }
}

}  // namespace
}  // namespace tvk::service
