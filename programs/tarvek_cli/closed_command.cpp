#include "programs/tarvek_cli/closed_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "design/closed_procedure.h"
#include "design/driver_preparation.h"
#include "design/design_analyses.h"
#include "programs/tarvek_cli/analysis_values.h"
#include "programs/tarvek_cli/curves_file.h"
#include "programs/tarvek_cli/design_driver.h"
#include "programs/tarvek_cli/design_plot.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/saved_design.h"
#include "programs/tarvek_cli/value_range.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

struct Item {
    const char* name;
    float ClosedBox::*value;
    const char* note;
};

// The result panel's values, the empty box and the box with absorbent.
constexpr Item kItems[] = {
    {"PMAX", &ClosedBox::PMAX, "W     installed power into 8 ohm"},
    {"FLM", &ClosedBox::FLM, "Hz    lowest frequency of the music"},
    {"VB", &ClosedBox::VB, "dmc   volume"},
    {"VBF", &ClosedBox::VBF, "dmc   volume with absorbent"},
    {"FC", &ClosedBox::FC, "Hz    resonance"},
    {"FCF", &ClosedBox::FCF, "Hz    resonance with absorbent"},
    {"FXM", &ClosedBox::FXM, "Hz    frequency of the largest excursion"},
    {"FXMF", &ClosedBox::FXMF, "Hz    the same with absorbent"},
    {"XMAX", &ClosedBox::XMAX, "mm    largest cone excursion"},
    {"XMF", &ClosedBox::XMF, "mm    the same with absorbent"},
    {"QTC", &ClosedBox::QTC, "      total Q"},
    {"QTCF", &ClosedBox::QTCF, "      total Q with absorbent"},
    {"QMC", &ClosedBox::QMC, "      mechanical Q"},
    {"QMCF", &ClosedBox::QMCF, "      mechanical Q with absorbent"},
    {"QEC", &ClosedBox::QEC, "      electrical Q"},
    {"QECF", &ClosedBox::QECF, "      electrical Q with absorbent"},
    {"RA", &ClosedBox::RA, "ohm   resistance added in series"},
    {"SPLA", &ClosedBox::SPLA, "dB    level at 2.83 V and 1 m with RA"},
};
constexpr size_t kItemCount = std::size(kItems);

// Whether an item is an input, shown even for a design that failed.
bool Given(const Item& item, Sizing sizing) {
    const std::string_view name = item.name;
    return name == "PMAX" || name == "FLM" || name == "RA" || (name == "FC" && sizing == Sizing::ByFrequency) ||
           (name == "VB" && sizing == Sizing::ByVolume);
}

// One design of a range: the box, or the inputs alone and why it failed.
struct Row {
    ClosedBox box;
    bool failed = false;
    std::string failure;
};

Row DesignRow(const Driver& d, const ClosedInputs& in, float pi) {
    const Designed<ClosedBox> designed = DesignClosedBox(d, in, pi);
    if (designed.ok()) return {designed.design(), false, {}};
    return {ClosedBoxOfInputs(in), true, designed.refusal().Message()};
}

// The item's value as JSON text into `buf` ("null" for a value a failed
// design does not have); its length.
size_t ValueText(const Row& row, const Item& item, bool given, char* buf) {
    const float v = row.box.*item.value;
    if ((row.failed && !given) || !std::isfinite(v)) {
        std::copy_n("null", 4, buf);
        return 4;
    }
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
        r.values.push_back({item.name, std::string(buf, ValueText(row, item, Given(item, sizing), buf)), item.note});
    return r;
}

// A range, one design a step, written as each is computed: a table whose
// column widths come from a first run over the steps, or a JSON array.
class RangeWriter {
public:
    RangeWriter(const Driver& d, ClosedInputs in, const ValueRange& range, float pi, const AnalysisInputs& analysis)
        : d_(d), in_(in), range_(range), pi_(pi), analysis_(analysis) {
        for (size_t i = 0; i < kItemCount; ++i) given_[i] = Given(kItems[i], in.sizing);
        line_.reserve(1024);
    }

    // Returns whether a step failed.
    bool WriteTable(std::ostream& out) {
        size_t widths[kItemCount];
        for (size_t i = 0; i < kItemCount; ++i) widths[i] = std::max<size_t>(std::string_view(kItems[i].name).size(), 5) + 2;
        char buf[32];
        bool failed = false;
        for (long s = 0; s < range_.count(); ++s) {
            const Row row = Step(s);
            failed = failed || row.failed;
            for (size_t i = 0; i < kItemCount; ++i) {
                const size_t n = ValueText(row, kItems[i], given_[i], buf);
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
        std::vector<std::string> lines(size_t(std::min(kJsonBlock, n)));
        std::vector<char> fails(lines.size());
        for (long start = 0; start < n; start += kJsonBlock) {
            const long count = std::min(kJsonBlock, n - start);
            ForEachStep(count, [&](long i) {
                bool f = false;
                lines[size_t(i)] = JsonLine(start + i, head, f);
                fails[size_t(i)] = f;
            });
            for (long i = 0; i < count; ++i) {
                failed = failed || fails[size_t(i)];
                std::string& line = lines[size_t(i)];
                line += start + i + 1 < n ? ",\n" : "\n";
                out.write(line.data(), std::streamsize(line.size()));
            }
        }
        out << "]\n";
        return failed;
    }

private:
    static constexpr long kJsonBlock = 1024;
    static constexpr unsigned kMostThreads = 8;

    Row Step(long s) const {
        ClosedInputs in = in_;
        (in.sizing == Sizing::ByFrequency ? in.FC : in.VB) = range_.At(s);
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
        const DesignAnalyses a = row.failed ? DesignAnalyses{} : AnalyseClosedDesign(row.box, d_, analysis_);
        for (const NamedValue& v : AnalysisValues(row.failed ? nullptr : &a, KeysOf(analysis_))) {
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
    static void ForEachStep(long count, const std::function<void(long)>& work) {
        const unsigned cores = std::max(1u, std::min(kMostThreads, std::thread::hardware_concurrency()));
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
    float pi_;
    const AnalysisInputs& analysis_;
    bool given_[kItemCount];
    std::string line_;
};


// Everything a run needs before its first design.
struct ClosedRun {
    ClosedInputs in;
    ValueRange range;
    PlotRange plot_range, curves_range;
    GraphKind graph = GraphKind::Level;
    StoredDriver stored;
    std::optional<Driver> driver;
    AnalysisInputs analysis;
    float pi = 0;
};

bool Usage(std::ostream& err, const std::string& message) {
    err << "tarvek closed: " << message << "\n";
    return false;
}

// The options read and checked: false with the message of bad usage.
bool ReadOptions(const ClosedOptions& o, ClosedRun& run, std::ostream& err) {
    ClosedInputs& in = run.in;
    const bool by_frequency = !o.fc.empty();
    in.sizing = by_frequency ? Sizing::ByFrequency : Sizing::ByVolume;
    if (!ReadOption("--pmax", o.pmax, in.PMAX, err) || !ReadOption("--flm", o.flm, in.FLM, err) ||
        !ReadOption("--ra", o.ra, in.RA, err) || !ReadAnalysisNumbers(o.analysis, run.analysis, err))
        return false;
    Result<ValueRange> range = ValueRange::Read(by_frequency ? "--fc" : "--vb", by_frequency ? o.fc : o.vb);
    if (!range) return Usage(err, Shown(range.why().text));
    run.range = *range;
    if (!ReadGraphKind(o.analysis.graph, run.graph, err)) return false;
    const bool ranged = run.range.ranged();
    if (!o.plot.empty()) {
        if (ranged && run.range.count() > kMostOverlaid)
            return Usage(err, "--plot draws at most " + std::to_string(kMostOverlaid) +
                                  " steps of a range in one graph; this range has " +
                                  std::to_string(run.range.count()));
        if (!ReadPlotRequest(o.plot, o.from, o.to, run.plot_range, err)) return false;
    }
    if (!o.analysis.curves.empty()) {
        if (ranged) return Usage(err, "--curves tabulates one design, not a range");
        if (!CheckCurvesFile(o.analysis.curves, err) || !ReadFrequencyRange(o.from, o.to, run.curves_range, err))
            return false;
    }
    if (!o.analysis.save.empty()) {
        if (ranged) return Usage(err, "--save keeps one design, not a range");
        if (!CheckSaveFile(o.analysis.save, err)) return false;
    }
    return true;
}

// The options, then the driver and its rated data: 0, or the exit status.
int Prepare(const ClosedOptions& o, ClosedRun& run, std::ostream& err) {
    if (!ReadOptions(o, run, err)) return 2;
    if (!ReadStoredDriver(o.archive, o.lock_wait_ms, o.code, run.stored, err)) return 1;
    // The driver first, as the designer has it before any box value is
    // typed: a driver that lacks values is told as such, not as the first
    // input its missing values make impossible.
    run.pi = ComputePi();
    const Designed<Driver> driver = PrepareDriver(run.stored.record, Designer::ClosedBox, run.pi);
    if (!driver.ok()) {
        err << "tarvek closed: " << driver.refusal().Message() << "\n";
        return 1;
    }
    {
        // The fields that do not change from step to step; each step's
        // size is refused in its own row.
        if (const auto refused = RefusedClosedInputs(run.in, run.stored.record, false)) {
            err << "tarvek closed: " << refused->Message() << "\n";
            return 1;
        }
    }
    if (!CheckAnalysisInputs(o.analysis, run.stored, run.analysis, err)) return 1;
    run.driver = driver.design();
    return 0;
}

Row StepRow(const ClosedRun& run, long s) {
    ClosedInputs in = run.in;
    (in.sizing == Sizing::ByFrequency ? in.FC : in.VB) = run.range.At(s);
    return DesignRow(*run.driver, in, run.pi);
}

GraphDesign GraphOf(const ClosedOptions& o, const ClosedRun& run, const ClosedBox& b) {
    const RatedValues& rated = run.analysis.rated;
    return ClosedGraphDesign(o.code, run.stored, b, ClosedDesignCurves(b, *run.driver, rated, run.pi),
                             AnalyseClosedDesign(b, *run.driver, run.analysis), rated);
}

// The steps' graph designs; false when a step failed (told on `err`).
bool StepDesigns(const ClosedOptions& o, const ClosedRun& run, std::vector<GraphDesign>& designs, std::ostream& err) {
    bool all = true;
    for (long s = 0; s < run.range.count(); ++s) {
        const Row row = StepRow(run, s);
        if (row.failed) {
            err << "tarvek closed: step " << s + 1 << " cannot be computed: " << Shown(row.failure) << "\n";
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
    s.options = {{"pmax", o.pmax}, {"flm", o.flm}};
    s.options.emplace_back(o.fc.empty() ? "vb" : "fc", o.fc.empty() ? o.vb : o.fc);
    s.options.insert(s.options.end(), {{"ra", o.ra}, {"wall", o.analysis.wall}, {"ratio", o.analysis.ratio}});
    if (!o.analysis.driver_volume.empty()) s.options.emplace_back("driver-volume", o.analysis.driver_volume);
    s.rated = run.analysis.rated;
    return s;
}

int RunRange(const ClosedOptions& o, const ClosedRun& run, const std::string& head, std::ostream& out,
             std::ostream& err) {
    RangeWriter writer(*run.driver, run.in, run.range, run.pi, run.analysis);
    bool failed = false;
    if (o.json) {
        failed = writer.WriteJson(out, head);
    } else {
        out << "closed box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        failed = writer.WriteTable(out);
    }
    if (failed) err << "tarvek closed: some steps cannot be computed\n";
    if (!o.plot.empty()) {
        std::vector<GraphDesign> designs;
        StepDesigns(o, run, designs, err);
        if (!designs.empty() && !WriteDesignGraph(run.graph, designs, run.plot_range, o.plot, err)) return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err) {
    ClosedRun run;
    if (const int status = Prepare(o, run, err)) return status;
    const std::string head = "\"code\": " + std::to_string(o.code) + ", \"model\": " + JsonString(run.stored.model);
    if (run.range.ranged()) return RunRange(o, run, head, out, err);

    const Row row = StepRow(run, 0);
    if (row.failed) {
        err << "tarvek closed: " << Shown(row.failure) << "\n";
        return 1;
    }
    const Driver& d = *run.driver;
    const ResultSet results = Results(row, run.in.sizing);
    const DesignAnalyses analyses = AnalyseClosedDesign(row.box, d, run.analysis);
    ResultSet beyond;
    beyond.values = AnalysisValues(&analyses, KeysOf(run.analysis));
    if (o.json) {
        ResultSet all = results;
        all.values.insert(all.values.end(), beyond.values.begin(), beyond.values.end());
        out << JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(run.stored.model), ""}}, all) << "\n";
    } else {
        out << "closed box, driver " << o.code << " " << Shown(run.stored.model) << "\n";
        out << Listing(results);
        out << WideListing(beyond);
    }
    if (!o.analysis.curves.empty()) {
        const auto curves = ClosedDesignCurves(row.box, d, run.analysis.rated, run.pi);
        const auto rows = DesignCurveSamples(curves.front(), run.curves_range.from, run.curves_range.to);
        if (!rows) {
            err << "tarvek closed: --curves: the curves of this box cannot be computed\n";
            return 1;
        }
        if (!WriteCurvesFile(o.analysis.curves, *rows, err)) return 1;
    }
    if (!o.analysis.save.empty() && !WriteSavedDesign(o.analysis.save, SavedOf(o, run), err)) return 1;
    if (!o.plot.empty() && !WriteDesignGraph(run.graph, {GraphOf(o, run, row.box)}, run.plot_range, o.plot, err))
        return 1;
    return 0;
}

int ClosedGraphDesigns(const ClosedOptions& o, std::vector<GraphDesign>& designs, std::ostream& err) {
    ClosedRun run;
    if (const int status = Prepare(o, run, err)) return status;
    return StepDesigns(o, run, designs, err) ? 0 : 1;
}

}  // namespace tvk::cli
