#include "programs/tarvek_cli/closed_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "design/closed_procedure.h"
#include "design/driver_preparation.h"
#include "programs/tarvek_cli/design_driver.h"
#include "programs/tarvek_cli/design_plot.h"
#include "programs/tarvek_cli/json_text.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/result_text.h"
#include "programs/tarvek_cli/value_range.h"

namespace tvk::cli {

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
    RangeWriter(const Driver& d, ClosedInputs in, const ValueRange& range, float pi)
        : d_(d), in_(in), range_(range), pi_(pi) {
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

    bool WriteJson(std::ostream& out, const std::string& head) {
        out << "[\n";
        char buf[32];
        bool failed = false;
        for (long s = 0; s < range_.count(); ++s) {
            const Row row = Step(s);
            failed = failed || row.failed;
            line_.assign("  {");
            line_ += head;
            for (size_t i = 0; i < kItemCount; ++i) {
                line_ += ", \"";
                line_ += kItems[i].name;
                line_ += "\": ";
                line_.append(buf, ValueText(row, kItems[i], given_[i], buf));
            }
            if (row.failed) line_ += ", \"error\": " + JsonString(row.failure);
            line_ += s + 1 < range_.count() ? "},\n" : "}\n";
            out.write(line_.data(), std::streamsize(line_.size()));
        }
        out << "]\n";
        return failed;
    }

private:
    Row Step(long s) {
        (in_.sizing == Sizing::ByFrequency ? in_.FC : in_.VB) = range_.At(s);
        return DesignRow(d_, in_, pi_);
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
    bool given_[kItemCount];
    std::string line_;
};

}  // namespace

int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err) {
    ClosedInputs in;
    const bool by_frequency = !o.fc.empty();
    in.sizing = by_frequency ? Sizing::ByFrequency : Sizing::ByVolume;
    // An option that is not a number, or not a range, is bad usage.
    if (!ReadOption("--pmax", o.pmax, in.PMAX, err) || !ReadOption("--flm", o.flm, in.FLM, err) ||
        !ReadOption("--ra", o.ra, in.RA, err))
        return 2;
    const Result<ValueRange> read_range = ValueRange::Read(by_frequency ? "--fc" : "--vb", by_frequency ? o.fc : o.vb);
    if (!read_range) {
        err << "tarvek closed: " << Shown(read_range.why().text) << "\n";
        return 2;
    }
    const ValueRange& range = *read_range;
    PlotRange plot_range;
    if (!o.plot.empty()) {
        if (range.ranged()) {
            err << "tarvek closed: --plot draws one design, not a range\n";
            return 2;
        }
        if (!ReadPlotRequest(o.plot, o.from, o.to, plot_range, err)) return 2;
    }
    StoredDriver stored;
    if (!ReadStoredDriver(o.archive, o.lock_wait_ms, o.code, stored, err)) return 1;
    {
        // The fields that do not change from step to step.
        ClosedInputs first = in;
        (by_frequency ? first.FC : first.VB) = 1;
        if (const auto refused = RefusedClosedInputs(first, stored.record)) {
            err << "tarvek closed: " << refused->Message() << "\n";
            return 1;
        }
    }
    const float pi = ComputePi();
    const Designed<Driver> driver = PrepareDriver(stored.record, Designer::ClosedBox, pi);
    if (!driver.ok()) {
        err << "tarvek closed: " << driver.refusal().Message() << "\n";
        return 1;
    }
    const std::string head = "\"code\": " + std::to_string(o.code) + ", \"model\": " + JsonString(stored.model);

    if (range.ranged()) {
        RangeWriter writer(driver.design(), in, range, pi);
        bool failed = false;
        if (o.json) {
            failed = writer.WriteJson(out, head);
        } else {
            out << "closed box, driver " << o.code << " " << Shown(stored.model) << "\n";
            failed = writer.WriteTable(out);
        }
        if (failed) err << "tarvek closed: some steps cannot be computed\n";
        return failed ? 1 : 0;
    }

    (by_frequency ? in.FC : in.VB) = range.At(0);
    const Row row = DesignRow(driver.design(), in, pi);
    if (row.failed) {
        err << "tarvek closed: " << Shown(row.failure) << "\n";
        return 1;
    }
    const ResultSet results = Results(row, in.sizing);
    if (o.json) {
        out << JsonOf({{"code", std::to_string(o.code), ""}, {"model", JsonString(stored.model), ""}}, results) << "\n";
    } else {
        out << "closed box, driver " << o.code << " " << Shown(stored.model) << "\n";
        out << Listing(results);
    }
    if (!o.plot.empty() && !WriteDesignPlot(ClosedBoxPlot(plot_range, o.code, stored, row.box), o.plot, err)) return 1;
    return 0;
}

}  // namespace tvk::cli
