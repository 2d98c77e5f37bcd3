#include "programs/tarvek_cli/plot_command.h"

#include <filesystem>
#include <sstream>

#include "programs/tarvek_cli/bandpass_command.h"
#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/design_files.h"
#include "programs/tarvek_cli/design_plot.h"
#include "programs/tarvek_cli/radiator_command.h"
#include "programs/tarvek_cli/reflex_command.h"
#include "service/messages.h"
#include "service/result_text.h"
#include "service/saved_design.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// The options a saved design may hold, by name.
template <typename Options>
struct OptionField {
    const char* name;
    std::string Options::*text;
};
constexpr OptionField<ClosedOptions> kClosedFields[] = {
    {"pmax", &ClosedOptions::pmax}, {"flm", &ClosedOptions::flm}, {"fc", &ClosedOptions::fc},
    {"vb", &ClosedOptions::vb},     {"ra", &ClosedOptions::ra},
};
constexpr OptionField<ReflexOptions> kReflexFields[] = {
    {"pmax", &ReflexOptions::pmax}, {"flm", &ReflexOptions::flm}, {"ra", &ReflexOptions::ra},
    {"align", &ReflexOptions::align}, {"ql", &ReflexOptions::ql}, {"vb", &ReflexOptions::vb},
    {"fb", &ReflexOptions::fb},     {"dt", &ReflexOptions::dt},
};
constexpr OptionField<BandPassOptions> kBandPassFields[] = {
    {"pmax", &BandPassOptions::pmax}, {"flm", &BandPassOptions::flm}, {"ra", &BandPassOptions::ra},
    {"ql", &BandPassOptions::ql},     {"order", &BandPassOptions::order}, {"vr", &BandPassOptions::vr},
    {"vf", &BandPassOptions::vf},     {"fb", &BandPassOptions::fb},   {"fbr", &BandPassOptions::fbr},
    {"fbf", &BandPassOptions::fbf},   {"dt", &BandPassOptions::dt},   {"dt-rear", &BandPassOptions::dt_rear},
    {"gain", &BandPassOptions::gain}, {"s", &BandPassOptions::s},
};
constexpr OptionField<RadiatorOptions> kRadiatorFields[] = {
    {"pmax", &RadiatorOptions::pmax},   {"flm", &RadiatorOptions::flm},     {"ra", &RadiatorOptions::ra},
    {"ql", &RadiatorOptions::ql},       {"align", &RadiatorOptions::align}, {"vb", &RadiatorOptions::vb},
    {"sp", &RadiatorOptions::sp},       {"mmp", &RadiatorOptions::mmp},     {"cmp", &RadiatorOptions::cmp},
    {"fp", &RadiatorOptions::fp},       {"qmp", &RadiatorOptions::qmp},     {"count", &RadiatorOptions::count},
    {"added-mass", &RadiatorOptions::added_mass}, {"fb", &RadiatorOptions::fb},
    {"xmax-pr", &RadiatorOptions::xmax_pr},
};
constexpr OptionField<AnalysisOptions> kAnalysisFields[] = {
    {"wall", &AnalysisOptions::wall},
    {"ratio", &AnalysisOptions::ratio},
    {"driver-volume", &AnalysisOptions::driver_volume},
};

template <typename Options, size_t N>
bool Put(Options& o, const OptionField<Options> (&fields)[N], const std::string& name, const std::string& text) {
    for (const auto& f : fields)
        if (name == f.name) {
            o.*f.text = text;
            return true;
        }
    return false;
}

// The drivers and ports beyond one, and the signal chain, of every box.
template <typename Options>
bool PutBuild(Options& o, const std::string& name, const std::string& text) {
    return PutBuildChainOption(o.extra, name, text);
}

// The options of a saved design, its rated data as the options that win
// over the side file.
template <typename Options, size_t N>
bool OptionsOf(const SavedDesign& saved, const OptionField<Options> (&fields)[N], const std::string& file, Options& o,
               std::ostream& err) {
    for (const auto& [name, text] : saved.options)
        if (!Put(o, fields, name, text) && !Put(o.analysis, kAnalysisFields, name, text) && !PutBuild(o, name, text)) {
            err << "tarvek plot: " << Shown(file) << ": \"" << Shown(name) << "\" is no option of tarvek "
                << saved.command << "\n";
            return false;
        }
    o.code = saved.code;
    const auto text = [](const std::optional<double>& v) { return v ? Number(*v) : std::string(); };
    o.analysis.xlin = text(saved.rated.XLIN);
    o.analysis.pe = text(saved.rated.PE);
    o.analysis.le = text(saved.rated.LE);
    o.analysis.use_side_file = false;
    return true;
}

// A saved design of `command` made again as its command makes it.
template <typename Options, size_t N>
ServiceResult<std::vector<GraphDesign>> MadeAgain(
    const PlotOptions& p, const SavedDesign& saved, const OptionField<Options> (&fields)[N], const std::string& file,
    ServiceResult<std::vector<GraphDesign>> (*designs)(const Options&, std::ostream&), std::ostream& err, bool& read) {
    Options o;
    o.archive = p.archive;
    o.lock_wait_ms = p.lock_wait_ms;
    o.source = p.source;
    read = OptionsOf(saved, fields, file, o, err);
    if (!read) return ServiceError{};
    return designs(o, err);
}

// The design a saved design keeps, made again, named `stem` in the
// legend and `file` in messages; the exit status.
int DesignOf(const PlotOptions& p, const SavedDesign& saved, const std::string& file, const std::string& stem,
             std::vector<GraphDesign>& designs, std::ostream& err) {
    bool read = true;
    const ServiceResult<std::vector<GraphDesign>> made =
        saved.command == "closed"     ? MadeAgain(p, saved, kClosedFields, file, &ClosedGraphDesigns, err, read)
        : saved.command == "reflex"   ? MadeAgain(p, saved, kReflexFields, file, &ReflexGraphDesigns, err, read)
        : saved.command == "bandpass" ? MadeAgain(p, saved, kBandPassFields, file, &BandPassGraphDesigns, err, read)
                                      : MadeAgain(p, saved, kRadiatorFields, file, &RadiatorGraphDesigns, err, read);
    if (!read) return 1;
    if (!made) {
        TellFault(err, saved.command, p.archive, made.why());
        err << "tarvek plot: " << Shown(file) << ": the design cannot be made again\n";
        return 1;
    }
    designs.insert(designs.end(), made->begin(), made->end());
    GraphDesign& d = designs.back();
    if (!saved.model.empty() && d.title != std::to_string(saved.code) + "  " + saved.model)
        err << "tarvek plot: " << Shown(file) << ": driver " << saved.code << " is now " << Shown(d.title.substr(d.title.find("  ") + 2))
            << ", not " << Shown(saved.model) << " as when it was saved\n";
    d.name = stem + ": " + d.name;
    return 0;
}

// The designs an overlay of `kind` draws: those whose own box knows its
// quantity, each other one told on `err` by its name among `names` (one
// for each saved design, `source` the saved design of each graph design)
// and its place kept in `not_drawn`.  One design, or none that knows it,
// is drawn or refused whole, as the graph itself tells.
std::vector<GraphDesign> Drawable(GraphKind kind, const std::vector<GraphDesign>& designs,
                                  const std::vector<size_t>& source, const std::vector<std::string>& names,
                                  std::vector<size_t>& not_drawn, std::ostream& err) {
    std::vector<GraphDesign> drawn;
    for (size_t i = 0; i < designs.size(); ++i) {
        if (OverlayKnows(kind, designs[i])) {
            drawn.push_back(designs[i]);
        } else if (not_drawn.empty() || not_drawn.back() != source[i]) {
            not_drawn.push_back(source[i]);
        }
    }
    if (designs.size() < 2 || drawn.empty()) {
        not_drawn.clear();
        return designs;
    }
    for (size_t n : not_drawn)
        err << "tarvek plot: " << Shown(names[n]) << ": no " << GraphQuantity(kind) << ": not drawn\n";
    return drawn;
}

}  // namespace

int RunPlot(const PlotOptions& o, std::ostream&, std::ostream& err) {
    if (o.designs.size() > size_t(kMostOverlaid)) {
        err << "tarvek plot: " << o.designs.size() << " designs: at most " << kMostOverlaid << " in one graph\n";
        return 2;
    }
    PlotRange range;
    GraphKind kind = GraphKind::Level;
    DesignFault bad = ReadGraphKind(o.graph, kind);
    if (!bad) bad = ReadPlotRequest(o.plot, o.from, o.to, range);
    if (bad) {
        TellFault(err, "plot", o.archive, *bad);
        return 2;
    }
    std::vector<GraphDesign> designs;
    std::vector<size_t> source;
    for (size_t i = 0; i < o.designs.size(); ++i) {
        const std::string& file = o.designs[i];
        SavedDesign saved;
        if (!ReadSavedDesign(file, saved, err)) return 1;
        if (const int status = DesignOf(o, saved, file, std::filesystem::path(file).stem().string(), designs, err))
            return status;
        source.resize(designs.size(), i);
    }
    std::vector<size_t> not_drawn;
    return WriteDesignGraph(kind, Drawable(kind, designs, source, o.designs, not_drawn, err), range, o.plot, err) ? 0 : 1;
}

ServiceResult<std::string> OverlayAnswer(const PlotOptions& o, const std::vector<std::string>& texts,
                                         std::ostream& notices, std::vector<size_t>* not_drawn) {
    if (texts.size() > size_t(kMostOverlaid))
        return ServiceError{ServiceErrorKind::BadInput, "",
                            std::to_string(texts.size()) + " designs: at most " + std::to_string(kMostOverlaid) +
                                " in one graph"};
    PlotRange range;
    GraphKind kind = GraphKind::Level;
    if (DesignFault bad = ReadGraphKind(o.graph, kind)) return *bad;
    if (DesignFault bad = ReadFrequencyRange(o.from, o.to, range)) return *bad;
    std::vector<GraphDesign> designs;
    std::vector<size_t> source;
    std::vector<std::string> names;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each design named after its place in the legend ("1: ...").
        const std::string stem = std::to_string(i + 1), name = "design " + stem;
        names.push_back(name);
        std::ostringstream err;
        ServiceResult<SavedDesign> saved = ReadSavedDesignText(texts[i]);
        if (!saved) err << "tarvek: " << Shown(name) << ": " << Shown(saved.why().reason) << "\n";
        if (!saved || DesignOf(o, *saved, name, stem, designs, err) != 0) {
            std::string why = err.str();
            while (!why.empty() && why.back() == '\n') why.pop_back();
            return ServiceError{ServiceErrorKind::Refused, "", why};
        }
        notices << err.str();
        source.resize(designs.size(), i);
    }
    // The designs left out are the caller's to tell, by their places.
    std::vector<size_t> left_out;
    std::ostringstream untold;
    designs = Drawable(kind, designs, source, names, left_out, untold);
    if (not_drawn) *not_drawn = left_out;
    return DesignGraphDocument(kind, designs, range, PlotFormat::Svg);
}

}  // namespace tvk::cli
