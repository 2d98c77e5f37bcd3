#include "programs/tarvek_cli/plot_command.h"

#include <filesystem>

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
        if (!Put(o, fields, name, text) && !Put(o.analysis, kAnalysisFields, name, text)) {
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

// The design a file keeps, made again; the exit status.
int DesignOf(const PlotOptions& p, const std::string& file, std::vector<GraphDesign>& designs, std::ostream& err) {
    SavedDesign saved;
    if (!ReadSavedDesign(file, saved, err)) return 1;
    int status = 0;
    if (saved.command == "closed") {
        ClosedOptions o;
        o.archive = p.archive;
        o.lock_wait_ms = p.lock_wait_ms;
        if (!OptionsOf(saved, kClosedFields, file, o, err)) return 1;
        status = ClosedGraphDesigns(o, designs, err);
    } else {
        ReflexOptions o;
        o.archive = p.archive;
        o.lock_wait_ms = p.lock_wait_ms;
        if (!OptionsOf(saved, kReflexFields, file, o, err)) return 1;
        status = ReflexGraphDesigns(o, designs, err);
    }
    if (status != 0) {
        err << "tarvek plot: " << Shown(file) << ": the design cannot be made again\n";
        return status == 2 ? 1 : status;
    }
    GraphDesign& d = designs.back();
    if (!saved.model.empty() && d.title != std::to_string(saved.code) + "  " + saved.model)
        err << "tarvek plot: " << Shown(file) << ": driver " << saved.code << " is now " << Shown(d.title.substr(d.title.find("  ") + 2))
            << ", not " << Shown(saved.model) << " as when it was saved\n";
    d.name = std::filesystem::path(file).stem().string() + ": " + d.name;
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
    if (!ReadGraphKind(o.graph, kind, err) || !ReadPlotRequest(o.plot, o.from, o.to, range, err)) return 2;
    std::vector<GraphDesign> designs;
    for (const std::string& file : o.designs)
        if (const int status = DesignOf(o, file, designs, err)) return status;
    return WriteDesignGraph(kind, designs, range, o.plot, err) ? 0 : 1;
}

}  // namespace tvk::cli
