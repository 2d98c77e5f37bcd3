#include "programs/tarvek_cli/closed_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "core/shortest_text.h"
#include "design/closed_procedure.h"
#include "design/design_analyses.h"
#include "design/driver_preparation.h"
#include "programs/tarvek_cli/box_chain_options.h"
#include "programs/tarvek_cli/design_fault.h"
#include "programs/tarvek_cli/design_files.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/analysis_values.h"
#include "service/curves_file.h"
#include "service/design_driver.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/range_table.h"
#include "service/reading_text.h"
#include "service/result_labels.h"
#include "service/result_text.h"
#include "service/saved_design.h"
#include "service/value_range.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

struct Item {
    const char* name;
    float ClosedBox::*value;
};

// The result panel's values, the empty box and the box with absorbent,
// each worded by the results' labels.
constexpr Item kItems[] = {
    {"PMAX", &ClosedBox::PMAX},
    {"FLM", &ClosedBox::FLM},
    {"VB", &ClosedBox::VB},
    {"VBF", &ClosedBox::VBF},
    {"FC", &ClosedBox::FC},
    {"FCF", &ClosedBox::FCF},
    {"FXM", &ClosedBox::FXM},
    {"FXMF", &ClosedBox::FXMF},
    {"XMAX", &ClosedBox::XMAX},
    {"XMF", &ClosedBox::XMF},
    {"QTC", &ClosedBox::QTC},
    {"QTCF", &ClosedBox::QTCF},
    {"QMC", &ClosedBox::QMC},
    {"QMCF", &ClosedBox::QMCF},
    {"QEC", &ClosedBox::QEC},
    {"QECF", &ClosedBox::QECF},
    {"RA", &ClosedBox::RA},
    {"SPLA", &ClosedBox::SPLA},
};
constexpr size_t kItemCount = std::size(kItems);

// Whether an item is an input, shown even for a design that failed.
bool Given(const Item& item, Sizing sizing) {
    // The view makes the comparisons below go by characters instead of by pointer. With sizing by
    // frequency FC is an input and VB a result, so a failed step still shows its FC but no VB.
    const std::string_view name = item.name;
    return name == "PMAX" || name == "FLM" || name == "RA" || (name == "FC" && sizing == Sizing::ByFrequency) ||
           (name == "VB" && sizing == Sizing::ByVolume);
}

// One design of a range: the box, or the inputs alone and why it failed.
struct Row {
    // After a failure this holds the inputs alone, so its other fields must not be shown as
    // results; ValueText sees to that through `given`.
    ClosedBox box;
    bool failed = false;
    std::string failure;
};

Row DesignRow(const Driver& d, const ClosedInputs& in, float pi) {
    const Designed<ClosedBox> designed = DesignClosedBox(d, in, pi);
    if (designed.ok()) return {designed.design(), false, {}};
    // The inputs are put back into a box so that a failed row can still say which step it was.
    return {ClosedBoxOfInputs(in), true, designed.refusal().Message()};
}

// The item's value as JSON text into `buf` ("null" for a value a failed
// design does not have); its length.
size_t ValueText(const Row& row, const Item& item, bool given, char* buf) {
    const float v = row.box.*item.value;
    // JSON has no way to write infinity or NaN, so such a value becomes null even in a design that
    // succeeded.
    if ((row.failed && !given) || !std::isfinite(v)) {
        std::copy_n("null", 4, buf);
        return 4;
    }
    // The shortest digits that read back as the same float are written, so 0.1f gives "0.1". No
    // terminating zero is added: callers must use the returned length, and `buf` must have room
    // for 32 characters.
    return size_t(std::to_chars(buf, buf + 32, v).ptr - buf);
}

// The results of one design, for the listing and the object of a single
// design.
AnalysisKeys KeysOf(const AnalysisInputs& a) { return {true, a.rated.XLIN.has_value(), a.rated.LE.has_value()}; }

ResultSet Results(const Row& row, Sizing sizing) {
    ResultSet r;
    r.failure = row.failure;
    char buf[32];
    for (const Item& item : kItems)
        r.values.push_back({item.name, std::string(buf, ValueText(row, item, Given(item, sizing), buf)),
                            ResultNote(kClosedBox, item.name)});
    return r;
}

// A range, one design a step, written as each is computed: a table whose
// column widths come from a first run over the steps, or a JSON array.
// The analyses of a step's box as named values; null for a step that
// could not be designed.
using BeyondOf = std::function<std::vector<NamedValue>(const ClosedBox*)>;

class RangeWriter {
public:
    RangeWriter(const Driver& d, ClosedInputs in, const ValueRange& range, float ClosedInputs::*ranged, float pi,
                BeyondOf beyond, unsigned most_threads)
        : d_(d), in_(in), range_(range), ranged_(ranged), pi_(pi), beyond_(std::move(beyond)),
          most_threads_(most_threads) {
        for (size_t i = 0; i < kItemCount; ++i) given_[i] = Given(kItems[i], in.sizing);
        line_.reserve(1024);
    }

    // Returns whether a step failed.
    bool WriteTable(std::ostream& out) {
        size_t widths[kItemCount];
        // A column starts at the longer of its name and 5 characters, plus 2 blanks: "VB" gives 7.
        // A value of 9 characters later widens it to 11.
        for (size_t i = 0; i < kItemCount; ++i) widths[i] = std::max<size_t>(std::string_view(kItems[i].name).size(), 5) + 2;
        char buf[32];
        bool failed = false;
        // This first run keeps just the widths and whether a step failed, not the rows. Each step
        // is therefore designed twice, but memory does not grow with the range.
        for (long s = 0; s < range_.count(); ++s) {
            const Row row = Step(s);
            failed = failed || row.failed;
            for (size_t i = 0; i < kItemCount; ++i) {
                const size_t n = ValueText(row, kItems[i], given_[i], buf);
                // A missing value counts as 1 character here because the second run prints "-" for
                // it, not the "null" that ValueText returns. Both runs must use the same test or
                // the columns would not line up.
                widths[i] = std::max(widths[i], (row.failed && !given_[i] ? 1 : n) + 2);
            }
        }
        line_.clear();
        for (size_t i = 0; i < kItemCount; ++i) Padded(kItems[i].name, widths[i]);
        EndLine(out);
        for (long s = 0; s < range_.count(); ++s) {
            const Row row = Step(s);
            line_.clear();
            for (size_t i = 0; i < kItemCount; ++i) {
                const size_t n = ValueText(row, kItems[i], given_[i], buf);
                // A value a failed design does not have is shown "-".
                Padded(row.failed && !given_[i] ? std::string_view("-") : std::string_view(buf, n), widths[i]);
            }
            // The reason follows the last padded column, so it stays clear of the values.
            if (row.failed) line_ += "cannot be computed: " + row.failure;
            EndLine(out);
        }
        return failed;
    }

    // The rows are worked out a block at a time on every core (the
    // analyses of a step take far longer than its panel) and written in
    // their order, so that memory stays that of one block.
    bool WriteJson(std::ostream& out, const std::string& head) {
        out << "[\n";
        bool failed = false;
        const long n = range_.count();
        // Sized for one block and reused for the next ones. A range of 2500 steps is worked in
        // blocks of 1024, 1024 and 452, and the last leaves the remaining slots unread.
        std::vector<std::string> lines(size_t(std::min(kJsonBlock, n)));
        // Chars and not bools: vector<bool> packs several flags into one word, and threads setting
        // neighbouring flags would then race.
        std::vector<char> fails(lines.size());
        for (long start = 0; start < n; start += kJsonBlock) {
            const long count = std::min(kJsonBlock, n - start);
            // Returns when the whole block is done, so the loop below can read the slots without a
            // lock. Each call writes to its own index and to nothing else that is shared.
            ForEachStep(count, [&](long i) {
                bool f = false;
                lines[size_t(i)] = JsonLine(start + i, head, f);
                fails[size_t(i)] = f;
            });
            for (long i = 0; i < count; ++i) {
                failed = failed || fails[size_t(i)];
                std::string& line = lines[size_t(i)];
                // The comma depends on the place in the whole range, not in the block: the last
                // step of a full block still gets one if another block follows, and the final step
                // gets none.
                line += start + i + 1 < n ? ",\n" : "\n";
                out.write(line.data(), std::streamsize(line.size()));
            }
        }
        out << "]\n";
        return failed;
    }

private:
    static constexpr long kJsonBlock = 1024;

    Row Step(long s) const {
        ClosedInputs in = in_;
        if (ranged_) in.*ranged_ = range_.At(s);
        return DesignRow(d_, in, pi_);
    }

    // Step s's object, with the analyses after the panel's values as a
    // single design has them; `failed` set when it could not be designed.
    std::string JsonLine(long s, const std::string& head, bool& failed) const {
        const Row row = Step(s);
        failed = row.failed;
        char buf[32];
        std::string line;
        line.reserve(1024);
        line.assign("  {");
        line += head;
        for (size_t i = 0; i < kItemCount; ++i) {
            line += ", \"";
            line += kItems[i].name;
            line += "\": ";
            line.append(buf, ValueText(row, kItems[i], given_[i], buf));
        }
        for (const NamedValue& v : beyond_(row.failed ? nullptr : &row.box)) {
            line += ", \"";
            line += v.name;
            line += "\": ";
            line += v.value;
        }
        if (row.failed) line += ", \"error\": " + JsonString(row.failure);
        line += "}";
        return line;
    }

    // work(0) ... work(count - 1), shared among the cores.
    void ForEachStep(long count, const std::function<void(long)>& work) const {
        const unsigned cores = std::max(1u, std::min(most_threads_, std::thread::hardware_concurrency()));
        const long threads = std::min<long>(cores, (count + 15) / 16);
        std::vector<std::thread> pool;
        for (long t = 1; t < threads; ++t)
            pool.emplace_back([&, t] {
                for (long i = t; i < count; i += threads) work(i);
            });
        for (long i = 0; i < count; i += threads) work(i);
        for (std::thread& th : pool) th.join();
    }

    void Padded(std::string_view text, size_t width) {
        line_ += text;
        // Text longer than the width is kept whole, not cut.
        if (text.size() < width) line_.append(width - text.size(), ' ');
    }

    // The line without its trailing blanks, sent whole.
    void EndLine(std::ostream& out) {
        while (!line_.empty() && line_.back() == ' ') line_.pop_back();
        line_ += '\n';
        out.write(line_.data(), std::streamsize(line_.size()));
    }

    const Driver& d_;
    ClosedInputs in_;
    const ValueRange& range_;
    float ClosedInputs::*ranged_;
    float pi_;
    BeyondOf beyond_;
    unsigned most_threads_;
    bool given_[kItemCount];
    std::string line_;
};


// Everything a run needs before its first design.
struct ClosedRun {
    ClosedInputs in;
    ValueRange range;
    const char* ranged_name = "fc";               // the input the range steps, by its option's name
    float ClosedInputs::*ranged = &ClosedInputs::FC;  // none: an analysis input steps
    std::string AnalysisOptions::*ranged_analysis = nullptr;
    PlotRange plot_range, curves_range;
    GraphKind graph = GraphKind::Level;
    DesignDriver stored;
    std::optional<Driver> driver;  // as the panel designs for it: the drivers' equivalent
    std::optional<Driver> one;     // one of the drivers
    AnalysisInputs analysis;
    BuildChain bc;
    AmplifierDrive drive;
    bool extended = false;  // a build or a chain beyond the panel's one driver: the model analyses them
    std::vector<std::string> columns;  // a range's table, by --columns; none for the result panel's
    float pi = 0;

    // The chain of box `b`: a range of PMAX drives each step by its own.
    [[nodiscard]] ChainDesign Chain(const ClosedBox& b) const {
        const AmplifierDrive at = bc.chain.volts ? drive : DriveOfRatedPower(double(b.PMAX));
        return {&bc, at, one->RE, one->DE, analysis.rated};
    }
};

// The inputs that take a range FROM:TO:STEP, one at a time: the box's,
// then the analyses' numbers (the rated data and the outside of the box).
struct RangedInput {
    const char* name;
    const std::string ClosedOptions::*text;
    float ClosedInputs::*value;
    std::string AnalysisOptions::*analysis = nullptr;

    [[nodiscard]] const std::string& Of(const ClosedOptions& o) const { return text ? o.*text : o.analysis.*analysis; }
};
constexpr RangedInput kRangedInputs[] = {
    {"fc", &ClosedOptions::fc, &ClosedInputs::FC},       {"vb", &ClosedOptions::vb, &ClosedInputs::VB},
    {"pmax", &ClosedOptions::pmax, &ClosedInputs::PMAX}, {"flm", &ClosedOptions::flm, &ClosedInputs::FLM},
    {"ra", &ClosedOptions::ra, &ClosedInputs::RA},
    {"xlin", nullptr, nullptr, &AnalysisOptions::xlin},  {"pe", nullptr, nullptr, &AnalysisOptions::pe},
    {"le", nullptr, nullptr, &AnalysisOptions::le},      {"wall", nullptr, nullptr, &AnalysisOptions::wall},
    {"driver-volume", nullptr, nullptr, &AnalysisOptions::driver_volume},
};

// The columns of a range of an analysis input, which the panel's own
// table would show the same on every row.
const std::vector<std::string> kAnalysisRangeColumns = {"VB", "FC", "QTC", "XMAX", "F3_CURVE", "P_XLIN", "BOX_OUTER"};

// A reader's reason without the option it begins with ("--vb: ...").
std::string WithoutOption(const std::string& text) {
    const size_t colon = text.find(": ");
    return text.starts_with("--") && colon != std::string::npos ? text.substr(colon + 2) : text;
}

ServiceError BadUsage(const char* input, std::string reason) {
    return {ServiceErrorKind::BadInput, input, std::move(reason)};
}

// The options read and checked: BadInput for bad usage.
DesignFault ReadOptions(const ClosedOptions& o, ClosedRun& run) {
    if (!o.fc.empty() && !o.vb.empty()) return BadUsage("fc", "give the box by --fc or by --vb, not both");
    if (o.fc.empty() && o.vb.empty()) return BadUsage("fc", "give the box by --fc or by --vb");
    ClosedInputs& in = run.in;
    const bool by_frequency = !o.fc.empty();
    in.sizing = by_frequency ? Sizing::ByFrequency : Sizing::ByVolume;
    // The ranged input: one given as FROM:TO:STEP, else the box's size as
    // a range of one step.
    const RangedInput* ranging = nullptr;
    for (const RangedInput& r : kRangedInputs) {
        if (r.Of(o).find(':') == std::string::npos) continue;
        if (ranging)
            return BadUsage(r.name, std::string("one input at a time takes a range: --") + ranging->name + " and --" +
                                        r.name + " both do");
        ranging = &r;
    }
    if (!ranging) ranging = &kRangedInputs[by_frequency ? 0 : 1];
    Result<ValueRange> range = ValueRange::Read(std::string("--") + ranging->name, ranging->Of(o));
    if (!range) return BadUsage(ranging->name, WithoutOption(range.why().text));
    run.range = *range;
    run.ranged_name = ranging->name;
    run.ranged = ranging->value;
    run.ranged_analysis = ranging->analysis;
    // Each input but the ranging one is a number; the ranging one its first step.
    const auto text_of = [&](const RangedInput* r) {
        return r == ranging ? ShortestText(run.range.At(0)) : r->Of(o);
    };
    if (DesignFault bad = ReadBuildChainOf(o.extra, "a closed box", run.bc)) return bad;
    run.extended = !run.bc.plain();
    const std::string pmax = o.pmax.empty() ? o.pmax : text_of(&kRangedInputs[2]);
    if (DesignFault bad = ReadDrive(pmax, run.bc.chain, run.drive, in.PMAX)) return bad;
    for (const RangedInput* r : {&kRangedInputs[by_frequency ? 0 : 1], &kRangedInputs[3], &kRangedInputs[4]})
        if (DesignFault bad = ReadNumber(r->name, text_of(r), in.*r->value)) return bad;
    AnalysisOptions analysis = o.analysis;
    if (ranging->analysis) analysis.*ranging->analysis = text_of(ranging);
    if (DesignFault bad = ReadAnalysisNumbers(analysis, run.analysis)) return bad;
    if (DesignFault bad = ReadGraphKind(o.analysis.graph, run.graph)) return bad;
    const bool ranged = run.range.ranged();
    if (!o.plot.empty()) {
        if (ranged && run.range.count() > kMostOverlaid)
            return BadUsage("", "--plot draws at most " + std::to_string(kMostOverlaid) +
                                        " steps of a range in one graph; this range has " +
                                        std::to_string(run.range.count()));
        if (DesignFault bad = ReadPlotRequest(o.plot, o.from, o.to, run.plot_range)) return bad;
    }
    if (!o.analysis.curves.empty()) {
        if (ranged) return BadUsage("", "--curves tabulates one design, not a range");
        if (DesignFault bad = CheckCurvesFile(o.analysis.curves)) return bad;
        if (DesignFault bad = ReadFrequencyRange(o.from, o.to, run.curves_range)) return bad;
    }
    if (!o.columns.empty()) {
        const Result<std::vector<std::string>> columns = ReadColumns(o.columns);
        if (!columns) return BadUsage("columns", columns.why().text);
        run.columns = *columns;
    } else if (ranging->analysis) {
        run.columns = kAnalysisRangeColumns;
    }
    if (!o.analysis.save.empty()) {
        if (ranged) return BadUsage("", "--save keeps one design, not a range");
        if (DesignFault bad = CheckSaveFile(o.analysis.save)) return bad;
    }
    return std::nullopt;
}

// The options, then the driver and its rated data.
DesignFault Prepare(const ClosedOptions& o, ClosedRun& run, std::ostream& notices) {
    if (DesignFault bad = ReadOptions(o, run)) return bad;
    ServiceResult<DesignDriver> stored = ReadDesignDriver(o.source, o.archive, o.lock_wait_ms, o.code);
    if (!stored) return stored.why();
    notices << stored->notices;
    run.stored = std::move(stored).value();
    // The driver first, as the designer has it before any box value is
    // typed: a driver that lacks values is told as such, not as the first
    // input its missing values make impossible.
    run.pi = ComputePi();
    const Designed<Driver> driver = PrepareDriver(run.stored.record, Designer::ClosedBox, run.pi);
    if (!driver.ok()) return RefusedBy(driver.refusal());
    // The fields that do not change from step to step; each step's size,
    // and the ranged input's, is refused in its own row.
    if (const auto refused = RefusedClosedInputs(run.in, run.stored.record, false))
        if (!run.range.ranged() || refused->input != std::string("--") + run.ranged_name) return RefusedBy(*refused);
    if (DesignFault refused = CheckAnalysisInputs(o.analysis, run.stored, run.analysis)) return refused;
    run.one = driver.design();
    run.driver = run.extended ? EquivalentDriver(*run.one, run.bc.build.array) : *run.one;
    return std::nullopt;
}

// The analyses of a box, and what the build and the chain add to them.
DesignAnalyses AnalysesOf(const ClosedRun& run, const ClosedBox& b, ChainExtras* extras = nullptr) {
    if (!run.extended) return AnalyseClosedDesign(b, *run.driver, run.analysis);
    ChainAnalyses a = AnalyseClosedChain(b, *run.driver, run.analysis, run.Chain(b));
    if (extras) *extras = a.extras;
    return a.analyses;
}

std::vector<DesignBoxCurves> CurvesOfBox(const ClosedRun& run, const ClosedBox& b) {
    if (!run.extended) return ClosedDesignCurves(b, *run.driver, run.analysis.rated, run.pi);
    return ClosedChainCurves(b, *run.driver, run.Chain(b), run.pi);
}

// The values after the panel's: the analyses, with a build or a chain
// the model's drive and the build and chain as given.
std::vector<NamedValue> BeyondValues(const ClosedRun& run, const ClosedBox* b) {
    ChainExtras extras;
    const DesignAnalyses a = b ? AnalysesOf(run, *b, &extras) : DesignAnalyses{};
    std::vector<NamedValue> values = AnalysisValues(b ? &a : nullptr, KeysOf(run.analysis));
    if (run.extended)
        for (NamedValue& v : ChainValues(extras, run.bc, kClosedBox)) values.push_back(std::move(v));
    return values;
}

std::string HeadOf(const ClosedOptions& o, const ClosedRun& run) {
    return "\"code\": " + std::to_string(o.code) + ", \"model\": " + JsonString(run.stored.model);
}

Row StepRow(const ClosedRun& run, long s) {
    ClosedInputs in = run.in;
    if (run.ranged) in.*run.ranged = run.range.At(s);
    return DesignRow(*run.driver, in, run.pi);
}

GraphDesign GraphOf(const ClosedOptions& o, const ClosedRun& run, const ClosedBox& b) {
    const RatedValues& rated = run.analysis.rated;
    GraphDesign d = ClosedGraphDesign(o.code, run.stored, b, CurvesOfBox(run, b), AnalysesOf(run, b), rated);
    if (const std::string label = BuildChainLabel(run.bc); !label.empty()) {
        d.name += " " + label;
        d.details += "   " + label;
    }
    return d;
}

// The steps' graph designs; false when a step failed (told on `notices`).
bool StepDesigns(const ClosedOptions& o, const ClosedRun& run, std::vector<GraphDesign>& designs,
                 std::ostream& notices) {
    bool all = true;
    for (long s = 0; s < run.range.count(); ++s) {
        const Row row = StepRow(run, s);
        if (row.failed) {
            notices << "tarvek closed: step " << s + 1 << " cannot be computed: " << Shown(row.failure) << "\n";
            all = false;
        } else {
            designs.push_back(GraphOf(o, run, row.box));
        }
    }
    return all;
}

// The design's inputs as --save keeps them.
SavedDesign SavedOf(const ClosedOptions& o, const ClosedRun& run) {
    SavedDesign s;
    s.command = "closed";
    s.code = o.code;
    s.model = run.stored.model;
    if (!o.pmax.empty()) s.options.emplace_back("pmax", o.pmax);
    s.options.emplace_back("flm", o.flm);
    s.options.emplace_back(o.fc.empty() ? "vb" : "fc", o.fc.empty() ? o.vb : o.fc);
    s.options.insert(s.options.end(), {{"ra", o.ra}, {"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    if (!o.analysis.driver_volume.empty()) s.options.emplace_back("driver-volume", o.analysis.driver_volume);
    for (auto& option : GivenOptions(o.extra)) s.options.push_back(std::move(option));
    s.rated = run.analysis.rated;
    return s;
}

ServiceError SomeStepsFailed() { return {ServiceErrorKind::Refused, "", "some steps cannot be computed"}; }

// The steps' graph of the run, in memory.
ServiceResult<std::string> RangeGraph(const ClosedOptions& o, const ClosedRun& run, PlotFormat format,
                                      std::ostream& notices) {
    std::vector<GraphDesign> designs;
    StepDesigns(o, run, designs, notices);
    if (designs.empty()) return SomeStepsFailed();
    return DesignGraphDocument(run.graph, designs, run.plot_range, format);
}

// One design's report: its panel and the analyses beyond it.
struct ClosedReport {
    Row row;
    ResultSet results, beyond;
};

ServiceResult<ClosedReport> DesignOne(const ClosedRun& run) {
    ClosedReport r;
    r.row = StepRow(run, 0);
    if (r.row.failed) return ServiceError{ServiceErrorKind::Refused, "", r.row.failure};
    r.results = Results(r.row, run.in.sizing);
    r.beyond.values = BeyondValues(run, &r.row.box);
    return r;
}

// The one encoder of a design's JSON, --json's and the workbench's.
std::string ReportJson(const ClosedOptions& o, const ClosedRun& run, const ClosedReport& r) {
    return DesignJson(o.code, run.stored.model, r.results, r.beyond);
}

// The run of step `s` of a range of an analysis input: that step's value
// read and checked as if typed alone; the panel's inputs are the same on
// every step.
ServiceResult<ClosedRun> AnalysisStep(const ClosedOptions& o, const ClosedRun& run, long s) {
    AnalysisOptions step = o.analysis;
    step.*run.ranged_analysis = ShortestText(run.range.At(s));
    ClosedRun r = run;
    if (DesignFault bad = ReadAnalysisNumbers(step, r.analysis)) return *bad;
    if (DesignFault bad = CheckAnalysisInputs(step, r.stored, r.analysis)) return *bad;
    return r;
}

// A range of an analysis input as a JSON array, one design a step.
DesignFault WriteAnalysisRangeJson(const ClosedOptions& o, const ClosedRun& run, std::ostream& out) {
    bool failed = false;
    out << "[\n";
    for (long s = 0; s < run.range.count(); ++s) {
        std::string line;
        const ServiceResult<ClosedRun> step = AnalysisStep(o, run, s);
        const ServiceResult<ClosedReport> report = step ? DesignOne(*step) : ServiceResult<ClosedReport>(step.why());
        if (report) {
            line = ReportJson(o, *step, *report);
        } else {
            failed = true;
            std::string input(run.ranged_name);
            for (char& c : input) c = char(std::toupper(static_cast<unsigned char>(c)));
            line = JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(run.stored.model), ""}},
                          ResultSet{{{input, ShortestText(run.range.At(s)), ""}}, report.why().reason}) + "\n";
        }
        line.pop_back();
        out << "  " << line << (s + 1 < run.range.count() ? ",\n" : "\n");
    }
    out << "]\n";
    if (failed) return SomeStepsFailed();
    return std::nullopt;
}

// The table of the columns --columns chose, a row a step: the panel's
// values and the analyses, as a single design lists them.  BadInput for
// a column no step has; Refused when a step failed (the rows written all
// the same).
DesignFault WriteChosenColumns(const ClosedOptions& o, const ClosedRun& run, std::ostream& out) {
    std::string input(run.ranged_name);
    for (char& c : input) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::vector<RangeRow> rows;
    bool failed = false;
    for (long s = 0; s < run.range.count(); ++s) {
        const ServiceResult<ClosedRun> step =
            run.ranged_analysis ? AnalysisStep(o, run, s) : ServiceResult<ClosedRun>(run);
        const Row row = StepRow(step ? *step : run, s);
        if (!step || row.failed) {
            rows.push_back({{{input, ShortestText(run.range.At(s)), ""}}, step ? row.failure : step.why().reason});
            failed = true;
            continue;
        }
        RangeRow& r = rows.emplace_back(RangeRow{Results(row, run.in.sizing).values, ""});
        for (NamedValue& v : BeyondValues(*step, &row.box)) r.values.push_back(std::move(v));
        // An analysis input is no value of the panel: its column shows it as typed.
        if (run.ranged_analysis) r.values.insert(r.values.begin(), {input, ShortestText(run.range.At(s)), ""});
    }
    // The columns the user chose must be there; the usual ones are left out where no step has them.
    const Result<std::string> table = RangeTable(input, run.columns, !o.columns.empty(), rows);
    if (!table) return BadUsage("columns", table.why().text);
    out << "closed box, driver " << o.code << " " << Shown(run.stored.model) << "\n" << *table;
    if (failed) return SomeStepsFailed();
    return std::nullopt;
}

// The range's report, table or JSON, a row at a time on `out`; Refused
// when a step failed (the rows written all the same).
DesignFault WriteRange(const ClosedOptions& o, const ClosedRun& run, std::ostream& out) {
    if (o.json && run.ranged_analysis) return WriteAnalysisRangeJson(o, run, out);
    if (!o.json && !run.columns.empty()) return WriteChosenColumns(o, run, out);
    RangeWriter writer(*run.driver, run.in, run.range, run.ranged, run.pi,
                       [&run](const ClosedBox* b) { return BeyondValues(run, b); }, o.most_threads);
    bool failed = false;
    if (o.json) {
        failed = writer.WriteJson(out, HeadOf(o, run));
    } else {
        out << "closed box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        failed = writer.WriteTable(out);
    }
    if (failed) return SomeStepsFailed();
    return std::nullopt;
}

ServiceResult<std::string> CurvesOf(const ClosedRun& run, const ClosedReport& r, const std::string& file) {
    const auto curves = CurvesOfBox(run, r.row.box);
    const auto rows = DesignCurveSamples(curves.front(), run.curves_range.from, run.curves_range.to);
    if (!rows) return ServiceError{ServiceErrorKind::Refused, "curves", "the curves of this box cannot be computed"};
    return CurvesText(file, *rows);
}

// The file options of a part made in memory: named as the command would
// be given them, so that they are checked alike, and never written.
ClosedOptions ForPart(ClosedOptions o, DesignPart part) {
    o.json = part == DesignPart::Json;
    if (part == DesignPart::Plot) o.plot = "plot.svg";
    if (part == DesignPart::Curves) o.analysis.curves = "curves.json";
    if (part == DesignPart::Saved) o.analysis.save = "design.json";
    return o;
}

}  // namespace

int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err) {
    ClosedRun run;
    if (DesignFault bad = Prepare(o, run, err)) {
        TellFault(err, "closed", o.archive, *bad);
        return AnswerFor(bad->kind).exit_status;
    }
    if (run.range.ranged()) {
        const DesignFault failed = WriteRange(o, run, out);
        if (failed) TellFault(err, "closed", o.archive, *failed);
        if (failed && failed->kind == ServiceErrorKind::BadInput) return AnswerFor(failed->kind).exit_status;
        if (!o.plot.empty()) {
            std::vector<GraphDesign> designs;
            StepDesigns(o, run, designs, err);
            if (!designs.empty() && !WriteDesignGraph(run.graph, designs, run.plot_range, o.plot, err)) return 1;
        }
        return failed ? 1 : 0;
    }
    const ServiceResult<ClosedReport> report = DesignOne(run);
    if (!report) {
        TellFault(err, "closed", o.archive, report.why());
        return 1;
    }
    if (o.json) {
        out << ReportJson(o, run, *report);
    } else {
        out << "closed box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        out << Listing(ForReading(report->results));
        out << BeyondListing(run.bc, report->beyond);
    }
    if (!o.analysis.curves.empty()) {
        const ServiceResult<std::string> curves = CurvesOf(run, *report, o.analysis.curves);
        if (!curves) {
            TellFault(err, "closed", o.archive, curves.why());
            return 1;
        }
        if (!WriteDesignFile(o.analysis.curves, *curves, err)) return 1;
    }
    if (!o.analysis.save.empty() && !WriteDesignFile(o.analysis.save, SavedDesignText(SavedOf(o, run)), err)) return 1;
    if (!o.plot.empty() && !WriteDesignGraph(run.graph, {GraphOf(o, run, report->row.box)}, run.plot_range, o.plot, err))
        return 1;
    return 0;
}

ServiceResult<std::string> ClosedAnswer(const ClosedOptions& given, DesignPart part, long most_steps,
                                        std::ostream& notices) {
    const ClosedOptions o = ForPart(given, part);
    ClosedRun run;
    if (DesignFault bad = Prepare(o, run, notices)) return *bad;
    if (run.range.ranged()) {
        if (part == DesignPart::Plot) return RangeGraph(o, run, PlotFormat::Svg, notices);
        if (run.range.count() > most_steps)
            return ServiceError{ServiceErrorKind::TooLarge, run.ranged_name,
                                "the range gives " + std::to_string(run.range.count()) +
                                    " designs; at most " + std::to_string(most_steps) + " are answered at once"};
        std::ostringstream out;
        if (DesignFault failed = WriteRange(o, run, out)) return *failed;
        return out.str();
    }
    if (part == DesignPart::Plot) {
        // The graph's design alone: its analyses are the graph's own.
        const Row row = StepRow(run, 0);
        if (row.failed) return ServiceError{ServiceErrorKind::Refused, "", row.failure};
        return DesignGraphDocument(run.graph, {GraphOf(o, run, row.box)}, run.plot_range, PlotFormat::Svg);
    }
    const ServiceResult<ClosedReport> report = DesignOne(run);
    if (!report) return report.why();
    switch (part) {
    case DesignPart::Json: return ReportJson(o, run, *report);
    case DesignPart::Curves: return CurvesOf(run, *report, o.analysis.curves);
    case DesignPart::Saved: return SavedDesignText(SavedOf(o, run));
    case DesignPart::Plot: break;
    }
    return ServiceError{ServiceErrorKind::Storage, "", "no such part of a design"};
}

ServiceResult<std::vector<GraphDesign>> ClosedGraphDesigns(const ClosedOptions& o, std::ostream& notices) {
    ClosedRun run;
    if (DesignFault bad = Prepare(o, run, notices)) return *bad;
    std::vector<GraphDesign> designs;
    if (!StepDesigns(o, run, designs, notices)) return SomeStepsFailed();
    return designs;
}

}  // namespace tvk::cli
