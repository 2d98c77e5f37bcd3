/*
 * Draws several saved designs in one graph by running each one again through the designer of its
 * own command. The saved option texts are put back into that command's options structure by name,
 * and the designer then reads them as if they had been typed. The overlay service chooses which
 * remaker to call and hands back the designs, their notices and the indexes of those not drawn.
 * Usage is checked before any design file is read, and the graph is written last.
 */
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
    // The name as it stands in the saved file, without leading dashes, and the member that
    // receives its text.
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
// The names have to agree with those SavedOf writes for the radiator command. A name found neither
// here, nor in kAnalysisFields, nor by PutBuildChainOption makes the saved design refused.
constexpr OptionField<RadiatorOptions> kRadiatorFields[] = {
    {"pmax", &RadiatorOptions::pmax},   {"flm", &RadiatorOptions::flm},     {"ra", &RadiatorOptions::ra},
    {"ql", &RadiatorOptions::ql},       {"align", &RadiatorOptions::align}, {"vb", &RadiatorOptions::vb},
    {"sp", &RadiatorOptions::sp},       {"mmp", &RadiatorOptions::mmp},     {"cmp", &RadiatorOptions::cmp},
    {"fp", &RadiatorOptions::fp},       {"qmp", &RadiatorOptions::qmp},     {"count", &RadiatorOptions::count},
    {"added-mass", &RadiatorOptions::added_mass}, {"fb", &RadiatorOptions::fb},
    {"xmax-pr", &RadiatorOptions::xmax_pr},
};
// Shared by all four commands and stored in the options' analysis part, so they are tried after
// the command's own table.
constexpr OptionField<AnalysisOptions> kAnalysisFields[] = {
    {"wall", &AnalysisOptions::wall},
    {"ratio", &AnalysisOptions::ratio},
    {"driver-volume", &AnalysisOptions::driver_volume},
};

// The array's size is deduced from the table, so a new row needs no other change here. False means
// only that this table lacks the name, and the caller goes on to the next one.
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
    // Each name goes to the first table that knows it. An unknown one fails the whole design
    // instead of being dropped, since the design made without it could differ from the one saved.
    for (const auto& [name, text] : saved.options)
        if (!Put(o, fields, name, text) && !Put(o.analysis, kAnalysisFields, name, text) && !PutBuild(o, name, text)) {
            err << "tarvek plot: " << Shown(file) << ": \"" << Shown(name) << "\" is no option of tarvek "
                << saved.command << "\n";
            return false;
        }
    o.code = saved.code;
    // A rated value the design does not hold becomes an empty text, the same as an option not
    // given.
    const auto text = [](const std::optional<double>& v) { return v ? Number(*v) : std::string(); };
    o.analysis.xlin = text(saved.rated.XLIN);
    o.analysis.pe = text(saved.rated.PE);
    o.analysis.le = text(saved.rated.LE);
    o.analysis.use_side_file = false;
    return true;
}

// A saved design of `command` made again as its command makes it, the
// lines told of a refusal its reason.
template <typename Options, size_t N>
ServiceResult<RemadeDesign> MadeAgain(const OverlayRequest& p, const SavedDesign& saved,
                                      const OptionField<Options> (&fields)[N], const std::string& file,
                                      ServiceResult<std::vector<GraphDesign>> (*designs)(const Options&, std::ostream&)) {
    Options o;
    o.archive = p.archive;
    o.lock_wait_ms = p.lock_wait_ms;
    o.source = p.source;
    std::ostringstream err;
    // Starts as an error, so that a failure in OptionsOf, which never reaches the designer, takes
    // the same way out as a failure of the designer itself.
    ServiceResult<std::vector<GraphDesign>> made = ServiceError{};
    if (OptionsOf(saved, fields, file, o, err)) {
        made = designs(o, err);
        if (!made) {
            TellFault(err, saved.command, p.archive, made.why());
            err << "tarvek plot: " << Shown(file) << ": the design cannot be made again\n";
        }
    }
    if (!made) {
        // The last line end is dropped because RunPlot adds its own after the reason; line ends
        // between several lines stay.
        std::string why = err.str();
        while (!why.empty() && why.back() == '\n') why.pop_back();
        // The kind is Refused whatever the designer's own kind was; the detail lives in the text
        // gathered from err.
        return ServiceError{ServiceErrorKind::Refused, "", why};
    }
    // On success the same stream holds what the designer remarked along the way, which RunPlot
    // prints as notices.
    return RemadeDesign{std::move(made).value(), err.str()};
}

}  // namespace

Remakers CommandRemakers() {
    // Filled by position, so the order closed, reflex, band-pass, radiator has to follow that of
    // the members of Remakers.
    return Remakers{
        [](const OverlayRequest& p, const SavedDesign& s, const std::string& file) {
            return MadeAgain(p, s, kClosedFields, file, &ClosedGraphDesigns);
        },
        [](const OverlayRequest& p, const SavedDesign& s, const std::string& file) {
            return MadeAgain(p, s, kReflexFields, file, &ReflexGraphDesigns);
        },
        [](const OverlayRequest& p, const SavedDesign& s, const std::string& file) {
            return MadeAgain(p, s, kBandPassFields, file, &BandPassGraphDesigns);
        },
        [](const OverlayRequest& p, const SavedDesign& s, const std::string& file) {
            return MadeAgain(p, s, kRadiatorFields, file, &RadiatorGraphDesigns);
        },
    };
}

int RunPlot(const PlotOptions& o, std::ostream&, std::ostream& err) {
    // Counted before any file is opened: with a limit of 12, a thirteenth design ends the command
    // with status 2.
    if (o.designs.size() > size_t(kMostOverlaid)) {
        err << "tarvek plot: " << o.designs.size() << " designs: at most " << kMostOverlaid << " in one graph\n";
        return 2;
    }
    PlotRange range;
    GraphKind kind = GraphKind::Level;
    DesignFault bad = ReadGraphKind(o.graph, kind);
    // Read only when the graph kind was good, so the first fault is the one told.
    if (!bad) bad = ReadPlotRequest(o.plot, o.from, o.to, range);
    if (bad) {
        TellFault(err, "plot", o.archive, *bad);
        return 2;
    }
    std::vector<SavedDesign> saved(o.designs.size());
    std::vector<std::string> stems;
    // The saved designs, the stems and o.designs share one index. The stem is the file name
    // without folder and extension: "a/box1.json" gives "box1".
    for (size_t i = 0; i < o.designs.size(); ++i) {
        if (!ReadSavedDesign(o.designs[i], saved[i], err)) return 1;
        stems.push_back(std::filesystem::path(o.designs[i]).stem().string());
    }
    const OverlayRequest request{o.archive, o.lock_wait_ms, o.source, o.graph, o.from, o.to};
    const ServiceResult<OverlayReport> made = OverlaidDesigns(request, saved, o.designs, stems, CommandRemakers());
    if (!made) {
        err << made.why().reason << "\n";
        return 1;
    }
    // The remade designs are matched to the file names by index, so they have to come in the order
    // given on the command line.
    for (size_t i = 0; i < made->remade.size(); ++i) {
        err << made->remade[i].notices;
        if (made->remade[i].changed) err << "tarvek plot: " << DriverChangedText(o.designs[i], *made->remade[i].changed) << "\n";
    }
    // These are indexes into o.designs, not into the designs drawn, which may be fewer.
    for (size_t n : made->not_drawn) err << "tarvek plot: " << NotDrawnText(o.designs[n], kind) << "\n";
    return WriteDesignGraph(kind, made->designs, range, o.plot, err) ? 0 : 1;
}

}  // namespace tvk::cli
