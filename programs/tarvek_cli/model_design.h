// What the band-pass and the passive-radiator commands share: the driver
// of the archive (or several of them as one) as the acoustic model takes
// it, the numbers read by their rules, the model's analyses as named
// values, its curves tabulated and drawn, and a range of designs a step a
// row.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/build_chain.h"
#include "domain/box_systems.h"
#include "domain/model_analyses.h"
#include "plot_file/design_graph.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/design_driver.h"
#include "service/model_input_rules.h"
#include "service/result_labels.h"
#include "service/result_text.h"

namespace tvk::cli {

// The options every box of the model takes, as typed ("" when not given).
struct ModelOptions {
    std::string archive;
    int lock_wait_ms = 5000;
    const service::DriverSource* source = nullptr;  // the drivers from there in place of the archive file
    int code = 0;
    std::string pmax, flm, ra = "0", ql{service::kModelQlDefault};  // pmax "" when --volts gives the drive
    BuildChainTexts extra;  // the drivers, the ports and the signal chain, as given
    bool json = false;
    std::string columns;  // a range's table: NAME,NAME,... ("" for the command's own)
    std::string plot;
    std::string from = "10", to = "1000";
    service::AnalysisOptions analysis;
};

// Everything a design needs before its box.
struct ModelRun {
    service::DesignDriver stored;
    Driver one;  // one driver as the archive holds it, prepared
    BuildChain bc;
    AmplifierDrive drive;
    bool extended = false;  // a build or a chain beyond one driver: told in the listing, the JSON and the graphs
    BoxProject project;
    AnalysisInputs analysis;
    double DE = 0;  // mm, one driver's
    double QL = 0;
    PlotRange plot_range, curves_range;
    GraphKind graph = GraphKind::Level;
};

// A number read and checked by its rule (service/model_input_rules.h):
// BadInput naming it when the text is no number, Refused out of range.
service::DesignFault ReadModelNumber(std::string_view name, const std::string& text, double& value);

// Two inputs that exclude each other, both given: Refused naming both.
service::DesignFault BothGiven(const char* first, const std::string& a, const char* second, const std::string& b);

// The inputs that may change from step to step of a range: the amplifier
// (--pmax or --volts), FLM, RA, QL, the build and the chain, each refused
// naming it.  A box without ports has `portless` its name ("" with ports).
service::DesignFault ReadModelInputs(const ModelOptions& o, std::string_view portless, ModelRun& run);

// The options read, the driver read and prepared and made one with the
// build's others.
service::DesignFault PrepareModelRun(const ModelOptions& o, std::string_view portless, ModelRun& run, std::ostream& notices);

// The box's system with the signal chain before it: the filters on its
// input and the amplifier's drive as its PMAX (the room's gain is the
// level's alone: the curves add it).
AcousticSystem OnChain(const ModelRun& run, AcousticSystem s);

// The box as designed: its system, its own keys, and its words.
struct ModelDesign {
    AcousticSystem system;
    service::ResultSet panel;
    service::ResultBox labels = service::kBandPassBox;  // whose words its results have
    ChamberPorts ports;          // the cut ports of each chamber, for the outside
    std::optional<int> port_side;  // the side whose port the curves' port speed is, or none
    bool pass_band_edge = true;  // F3_CURVE: a box heard down to a -3 dB point (not a band-pass)
    std::string box;             // "Band-pass, 4th order"
    std::string name;            // "VR 20 l VF 10 l FB 60 Hz", for a legend
    std::string details;         // for the subtitle
    double volume = 0;           // dmc, all the chambers
};

// A design's report: its keys and the analyses beyond them.
struct ModelReport {
    service::ResultSet panel, beyond;
};
service::ServiceResult<ModelReport> ReportOf(const ModelRun& run, const ModelDesign& d);

// The design's curves as --curves writes them.
service::ServiceResult<std::string> ModelCurvesText(const ModelRun& run, const ModelDesign& d, const std::string& file);

// The design as the graphs draw it.
GraphDesign ModelGraphDesign(const ModelRun& run, int code, const ModelDesign& d);

// What a run of one design writes beside its listing: --curves, --save
// (the text given), --plot; false with a message.
bool WriteModelFiles(const std::string& command, const ModelOptions& o, const ModelRun& run, const ModelDesign& d,
                     const std::string& saved, std::ostream& err);

// The listing of one design.
std::string ModelListing(const std::string& what, int code, const ModelRun& run, const ModelReport& r);

// The options that take a range FROM:TO:STEP, by name, each with its text.
struct RangedText {
    const char* name;
    std::string* text;
};
// The one ranged among `inputs`, or none; BadInput for two.
service::ServiceResult<const RangedText*> RangedOf(const std::vector<RangedText>& inputs);

// A range of designs.  The options are checked once as its first step
// types them (`choices` the box's: which inputs go together), so that a
// refusal of an input that is not ranged ends it before any step, and the
// driver is read once; then `design` makes each step's report from the
// run of the step (its ranged input typed as that step's value) or says
// why not; one row a step in a table of `columns` (or o.columns), or with
// --json an array.  The exit status.
struct ModelRange {
    std::string command;      // "bandpass"
    std::string_view portless;  // the box's name when it has no port, else ""
    std::vector<std::string> columns;
    std::function<service::DesignFault()> choices;
    std::function<service::ServiceResult<ModelReport>(const ModelRun& step)> design;
};
int RunModelRange(const ModelRange& range, const ModelOptions& o, const RangedText& ranged, std::ostream& out,
                  std::ostream& err);

}  // namespace tvk::cli
