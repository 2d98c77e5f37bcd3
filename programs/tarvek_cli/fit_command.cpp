#include "programs/tarvek_cli/fit_command.h"

#include <cmath>
#include <cstring>
#include <string>
#include <numbers>

#include "archive/impedance_file.h"
#include "programs/tarvek_cli/fit_plot.h"
#include "programs/tarvek_cli/fit_report.h"
#include "service/driver_import.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

using P = ImpedanceParameter;

// A curve file holds less than an import file of 999 drivers: the same
// limit serves.
constexpr InputLimit kCurveFileLimit{kImportFileLimit.bytes, "an impedance curve"};

// What the command line gave, read and checked.
struct FitInputs {
    ImpedanceFitRequest request;
    double second_value = 0;  // MA (g) or VB (dmc)
    std::string second_file;
    bool test_box = false;
    double DE = 0;  // mm; 0 when neither --sd nor --de
    std::string model;  // code page 437
};

bool Usage(std::ostream& err, const std::string& text) {
    err << "tarvek fit: " << Shown(text) << "\nRun with --help for more information.\n";
    return false;
}

bool Positive(const std::string& option, const std::string& text, double& v, std::ostream& err) {
    const Result<float> read = ReadSingle(text);
    if (!read || !(*read > 0)) return Usage(err, option + " " + text + ": a number above 0 is expected");
    v = double(*read);
    return true;
}

bool ReadBand(const std::string& text, FrequencyBand& band, std::ostream& err) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return Usage(err, "--band " + text + ": FROM:TO in Hz is expected");
    if (!Positive("--band", text.substr(0, colon), band.from_hz, err) ||
        !Positive("--band", text.substr(colon + 1), band.to_hz, err))
        return false;
    if (band.from_hz >= band.to_hz) return Usage(err, "--band " + text + ": FROM must lie below TO");
    return true;
}

bool ReadOptions(const FitOptions& o, FitInputs& in, std::ostream& err) {
    in.request.coil = o.coil == "lr2" ? CoilModel::SemiInductance : CoilModel::Inductance;
    if (!o.band.empty()) {
        FrequencyBand band;
        if (!ReadBand(o.band, band, err)) return false;
        in.request.band = band;
    }
    if (!o.re.empty()) {
        double RE = 0;
        if (!Positive("--re", o.re, RE, err)) return false;
        in.request.RE = RE;
    }
    const std::vector<std::string>& second = o.added_mass.empty() ? o.test_box : o.added_mass;
    in.test_box = !o.test_box.empty();
    if (!second.empty()) {
        const char* option = in.test_box ? "--test-box" : "--added-mass";
        if (!Positive(option, second[0], in.second_value, err)) return false;
        in.second_file = second[1];
        if (o.sd.empty() && o.de.empty())
            return Usage(err, std::string(option) + " needs the piston area: give --sd CM2 or --de MM");
    }
    if (!o.sd.empty()) {
        double SD = 0;
        if (!Positive("--sd", o.sd, SD, err)) return false;
        in.DE = std::sqrt(4 * SD / std::numbers::pi) * 10;  // cm^2 to mm
    }
    if (!o.de.empty() && !Positive("--de", o.de, in.DE, err)) return false;
    if (o.write && (o.code == 0 || o.model.empty())) return Usage(err, "--write needs --code and --model");
    std::string reason;
    if (!ModelFromUtf8(o.model, in.model, reason)) return Usage(err, "--model: " + reason);
    return true;
}

// A curve read from its file and fitted; false with a message naming it.
bool FitCurve(const std::string& file, const ImpedanceFitRequest& request, ImpedanceCurve& curve, ImpedanceFit& fit,
              std::ostream& err) {
    std::string text;
    if (!ReadInputFile(file, kCurveFileLimit, text, err)) return false;
    Result<ImpedanceCurve> read = ReadImpedanceText(text);
    if (!read) {
        Report(err, file, {read.why().line, "", read.why().text});
        return false;
    }
    curve = std::move(*read);
    const Result<ImpedanceFit> fitted = FitImpedance(curve, request);
    if (!fitted) {
        err << Shown(file) << ": cannot fit: " << Shown(fitted.why().text) << "\n";
        return false;
    }
    fit = *fitted;
    return true;
}

// The free-air curve, then the second one with the free-air RE, and the
// mechanics from the two.
bool Find(const FitOptions& o, const FitInputs& in, ImpedanceCurve& free_curve, FitFindings& f, std::ostream& err) {
    if (!FitCurve(o.free_curve, in.request, free_curve, f.free, err)) return false;
    f.DE = in.DE;
    if (in.second_file.empty()) return true;
    ImpedanceFitRequest second = in.request;
    second.RE = At(f.free.value, P::RE);
    ImpedanceCurve second_curve;
    ImpedanceFit second_fit;
    if (!FitCurve(in.second_file, second, second_curve, second_fit, err)) return false;
    f.second = second_fit;
    f.test_box = in.test_box;
    if (!in.test_box) f.MA = in.second_value;
    const double SD = PistonAreaOf(in.DE);
    const Result<FittedMechanics> m = in.test_box ? MechanicsFromTestBox(f.free, second_fit, in.second_value, SD)
                                                  : MechanicsFromAddedMass(f.free, second_fit, in.second_value, SD);
    if (!m) {
        err << Shown(in.second_file) << ": " << m.why().text << "\n";
        return false;
    }
    f.mechanics = *m;
    return true;
}

std::string RecordBytes(const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

// The record as a row of the import's writing path, LE its rated data.
bool AsImportedDriver(const DriverRecord& d, double LE, ImportedDriver& row, std::ostream& err) {
    std::string bytes;
    try {
        bytes = RecordBytes(d);
    } catch (const Failure&) {
        err << "tarvek fit: a value lies beyond the archive's number range; nothing stored\n";
        return false;
    }
    row.code = d.code;
    row.model = d.model.substr(0, d.model.find_last_not_of(' ') + 1);
    for (size_t i = 0; i < row.values.size(); ++i)
        std::memcpy(row.values[i].data(), bytes.data() + kValuesOffset + i * kMbfSize, kMbfSize);
    // As a data sheet would give it: the shortest text of the single.
    row.rated.LE = std::stod(ShortestText(float(LE)));
    return true;
}

// The records of the two routes, listed side by side, then the one asked
// for through the import's writing path (a dry run without --write).
int Store(const FitOptions& o, const FitInputs& in, const FitFindings& f, const std::vector<BenchReading>& bench,
          std::ostream& out, std::ostream& err) {
    if (!f.mechanics) {
        err << Shown(o.free_curve) << ": the free-air curve alone gives no moving mass; add --added-mass G FILE or "
                                      "--test-box L FILE to store the driver\n";
        return 1;
    }
    if (f.DE <= 0) {
        err << "tarvek fit: give --sd or --de to store the driver\n";
        return 1;
    }
    std::optional<DriverRecord> by_bench, by_fit;
    std::string bench_refusal;
    if (const Result<DriverRecord> r = BenchRecord(o.code, in.model, bench)) by_bench = *r;
    else bench_refusal = r.why().text;
    const Result<DriverRecord> fitted = FittedRecord(o.code, in.model, f);
    if (fitted) by_fit = *fitted;
    const double LE = At(f.free.value, P::LE);
    out << "code " << o.code << " \"" << Shown(ModelToUtf8(in.model)) << "\":\n" << RecordsListing(by_bench, by_fit, LE);
    const bool bench_route = o.store == "bench";
    const std::optional<DriverRecord>& chosen = bench_route ? by_bench : by_fit;
    if (!chosen) {
        err << "tarvek fit: the " << (bench_route ? "bench" : "data-sheet") << " route refuses the driver: "
            << Shown(bench_route ? bench_refusal : fitted.why().text)
            << (bench_route && f.test_box ? " (a test box gives no added-mass readings: --store fitted stores the "
                                            "fitted values)"
                                          : "")
            << "; nothing stored\n";
        return 1;
    }
    std::vector<ImportedDriver> rows(1);
    if (!AsImportedDriver(*chosen, LE, rows[0], err)) return 1;
    ImportRequest write;
    write.source = o.free_curve;
    write.replace = o.replace;
    write.dry_run = !o.write;
    const ServiceResult<ImportReport> stored = StoreDrivers({o.archive, o.lock_wait_ms}, write, rows, {});
    if (!stored) {
        err << stored.why().reason << "\n";
        return AnswerFor(stored.why().kind).exit_status;
    }
    out << stored->report;
    err << stored->notices;
    return 0;
}

}  // namespace

int RunFit(const FitOptions& o, std::ostream& out, std::ostream& err) {
    FitInputs in;
    if (!ReadOptions(o, in, err)) return 2;
    ImpedanceCurve free_curve;
    FitFindings f;
    if (!Find(o, in, free_curve, f, err)) return 1;
    const std::vector<BenchReading> bench = BenchReadingsOf(f);
    out << (o.json ? FitJson(f, bench) : FitListing(f, {o.free_curve, in.second_file}, bench));
    if (!o.plot.empty() && !WriteFitPlot(free_curve, f.free, "Impedance of " + o.free_curve, o.plot, err)) return 1;
    if (o.code == 0) return 0;
    // Beside JSON, what would be stored goes with the messages.
    return Store(o, in, f, bench, o.json ? err : out, err);
}

}  // namespace tvk::cli
