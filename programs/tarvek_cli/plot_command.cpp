#include "programs/tarvek_cli/plot_command.h"

#include <filesystem>
#include <sstream>

#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/messages.h"
#include "programs/tarvek_cli/reflex_command.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/saved_design.h"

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

// The options of a saved design, its rated data as the options that win
// over the side file.
template <typename Options, size_t N>
bool OptionsOf(const SavedDesign& saved, const OptionField<Options> (&fields)[N], const std::string& file, Options& o,
               std::ostream& err) {
    for (const auto& [name, text] : saved.options)
        if (!Put(o, fields, name, text) && !Put(o.analysis, kAnalysisFields, name, text) &&
            !PutBuildChainOption(o.extra, name, text)) {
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

// The design a saved design keeps, made again, named `stem` in the
// legend and `file` in messages; the exit status.
int DesignOf(const PlotOptions& p, const SavedDesign& saved, const std::string& file, const std::string& stem,
             std::vector<GraphDesign>& designs, std::ostream& err) {
    ServiceResult<std::vector<GraphDesign>> made = ServiceError{};
    if (saved.command == "closed") {
        ClosedOptions o;
        o.archive = p.archive;
        o.lock_wait_ms = p.lock_wait_ms;
        o.source = p.source;
        if (!OptionsOf(saved, kClosedFields, file, o, err)) return 1;
        made = ClosedGraphDesigns(o, err);
    } else {
        ReflexOptions o;
        o.archive = p.archive;
        o.lock_wait_ms = p.lock_wait_ms;
        o.source = p.source;
        if (!OptionsOf(saved, kReflexFields, file, o, err)) return 1;
        made = ReflexGraphDesigns(o, err);
    }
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
    for (const std::string& file : o.designs) {
        SavedDesign saved;
        if (!ReadSavedDesign(file, saved, err)) return 1;
        if (const int status = DesignOf(o, saved, file, std::filesystem::path(file).stem().string(), designs, err))
            return status;
    }
    return WriteDesignGraph(kind, designs, range, o.plot, err) ? 0 : 1;
}

ServiceResult<std::string> OverlayAnswer(const PlotOptions& o, const std::vector<std::string>& texts,
                                         std::ostream& notices) {
    if (texts.size() > size_t(kMostOverlaid))
        return ServiceError{ServiceErrorKind::BadInput, "",
                            std::to_string(texts.size()) + " designs: at most " + std::to_string(kMostOverlaid) +
                                " in one graph"};
    PlotRange range;
    GraphKind kind = GraphKind::Level;
    if (DesignFault bad = ReadGraphKind(o.graph, kind)) return *bad;
    if (DesignFault bad = ReadFrequencyRange(o.from, o.to, range)) return *bad;
    std::vector<GraphDesign> designs;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each design named after its place in the legend ("1: ...").
        const std::string stem = std::to_string(i + 1), name = "design " + stem;
        std::ostringstream err;
        SavedDesign saved;
        if (!ReadSavedDesignText(name, texts[i], saved, err) || DesignOf(o, saved, name, stem, designs, err) != 0) {
            std::string why = err.str();
            while (!why.empty() && why.back() == '\n') why.pop_back();
            return ServiceError{ServiceErrorKind::Refused, "", why};
        }
        notices << err.str();
    }
    return DesignGraphDocument(kind, designs, range, PlotFormat::Svg);
}

}  // namespace tvk::cli
