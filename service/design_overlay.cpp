/*
 * Makes saved designs again and puts them in one graph. OverlaySvg reads each text into a saved
 * design and hands the lot to OverlaidDesigns, which checks the graph and range first, then sends
 * each design to the designer its command picks. The graph designs that come back are gathered in
 * the order given, those without the graph's quantity are set aside, and OverlaySvg draws the
 * rest. The first failure ends the whole call, so no overlay is drawn from part of the request.
 */
#include "service/design_overlay.h"

#include "service/messages.h"

namespace tvk::service {

namespace {

ServiceError TooManyDesigns(size_t count) {
    return ServiceError{ServiceErrorKind::BadInput, "",
                        std::to_string(count) + " designs: at most " + std::to_string(kMostOverlaid) + " in one graph"};
}

// A command that is none of the first three goes to the radiator's designer, so a new command
// needs a branch of its own here. The pointer is into `remakers` and is good only as long as that
// is.
const Remake* RemakerOf(const Remakers& remakers, const std::string& command) {
    return command == "closed"     ? &remakers.closed
           : command == "reflex"   ? &remakers.reflex
           : command == "bandpass" ? &remakers.bandpass
                                   : &remakers.radiator;
}

// The driver's model as the design's title shows it ("3  WOOFER 21").
std::optional<DriverChanged> ChangedSince(const SavedDesign& saved, const GraphDesign& d) {
    // The title is built here just as Title in service/design_plot.cpp builds it, with two blanks
    // after the code, so the two must change together. A saved design without a model has nothing
    // to compare and tells of no change.
    if (saved.model.empty() || d.title == std::to_string(saved.code) + "  " + saved.model) return std::nullopt;
    // The first pair of blanks ends the code, which is digits only, so blanks within the model are
    // kept: "3  WOOFER 21" gives "WOOFER 21".
    return DriverChanged{saved.code, d.title.substr(d.title.find("  ") + 2), saved.model};
}

// The designs an overlay of `kind` draws: those whose own box knows its
// quantity, the places of the saved designs of the others in `not_drawn`
// (`source` the saved design of each graph design).  One design, or none
// that knows it, is drawn or refused whole, as the graph itself tells.
std::vector<GraphDesign> Drawable(GraphKind kind, const std::vector<GraphDesign>& designs,
                                  const std::vector<size_t>& source, std::vector<size_t>& not_drawn) {
    std::vector<GraphDesign> drawn;
    for (size_t i = 0; i < designs.size(); ++i) {
        if (OverlayKnows(kind, designs[i])) {
            drawn.push_back(designs[i]);
        } else if (not_drawn.empty() || not_drawn.back() != source[i]) {
            // The graph designs of one saved design stand next to each other, so a look at the
            // last place noted is enough to list each place once: two left out with `source` 1, 1
            // give a single 1.
            not_drawn.push_back(source[i]);
        }
    }
    if (designs.size() < 2 || drawn.empty()) {
        not_drawn.clear();
        return designs;
    }
    return drawn;
}

}  // namespace

// `names` and `stems` are read by the index of `saved` without a check, so both must be at least
// as long.
ServiceResult<OverlayReport> OverlaidDesigns(const OverlayRequest& request, const std::vector<SavedDesign>& saved,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& stems, const Remakers& remakers) {
    if (saved.size() > size_t(kMostOverlaid)) return TooManyDesigns(saved.size());
    OverlayReport report;
    if (DesignFault bad = ReadGraphKind(request.graph, report.kind)) return *bad;
    if (DesignFault bad = ReadFrequencyRange(request.from, request.to, report.range)) return *bad;
    std::vector<GraphDesign> designs;
    std::vector<size_t> source;
    for (size_t i = 0; i < saved.size(); ++i) {
        ServiceResult<RemadeDesign> made = (*RemakerOf(remakers, saved[i].command))(request, saved[i], names[i]);
        if (!made) return made.why();
        // This also guards the back() below, which would otherwise name the design before, or
        // nothing at all.
        if (made->designs.empty()) return ServiceError{ServiceErrorKind::Refused, "", names[i] + ": no design"};
        designs.insert(designs.end(), made->designs.begin(), made->designs.end());
        // The reference holds only until the next insert into `designs`. Where a designer gives
        // several graph designs, the last one alone is compared with the saved model and takes the
        // stem in its name.
        GraphDesign& d = designs.back();
        report.remade.push_back({std::move(made->notices), ChangedSince(saved[i], d)});
        d.name = stems[i] + ": " + d.name;
        // Fills the places just added with i, keeping `source` as long as `designs`: one design
        // from the first saved and two from the second give 0, 1, 1.
        source.resize(designs.size(), i);
    }
    report.designs = Drawable(report.kind, designs, source, report.not_drawn);
    return report;
}

ServiceResult<std::string> OverlaySvg(const OverlayRequest& request, const std::vector<std::string>& texts,
                                      const Remakers& remakers, OverlayReport& report) {
    // Checked before any text is read; OverlaidDesigns checks again for those who call it
    // directly.
    if (texts.size() > size_t(kMostOverlaid)) return TooManyDesigns(texts.size());
    std::vector<SavedDesign> saved;
    std::vector<std::string> names, stems;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each design named after its place in the legend ("1: ...").
        stems.push_back(std::to_string(i + 1));
        names.push_back("design " + stems.back());
        ServiceResult<SavedDesign> read = ReadSavedDesignText(texts[i]);
        // The reader's reason is kept behind the design's name, "design 2: ...", but the kind
        // becomes Refused whatever it was.
        if (!read) return ServiceError{ServiceErrorKind::Refused, "", names.back() + ": " + read.why().reason};
        saved.push_back(std::move(read).value());
    }
    ServiceResult<OverlayReport> made = OverlaidDesigns(request, saved, names, stems, remakers);
    if (!made) return made.why();
    // The caller's report is set before the drawing, so it is filled even if the graph is then
    // refused; on an earlier failure it is left as it was.
    report = std::move(made).value();
    return DesignGraphDocument(report.kind, report.designs, report.range, PlotFormat::Svg);
}

std::string DriverChangedText(const std::string& name, const DriverChanged& changed) {
    return Shown(name) + ": driver " + std::to_string(changed.code) + " is now " + Shown(changed.now) + ", not " +
           Shown(changed.saved) + " as when it was saved";
}

std::string NotDrawnText(const std::string& name, GraphKind kind) {
    return Shown(name) + ": no " + GraphQuantity(kind) + ": not drawn";
}

}  // namespace tvk::service
