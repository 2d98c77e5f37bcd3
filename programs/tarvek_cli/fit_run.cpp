/*
 * Takes a fit from typed options to a stored driver in three calls, each using the result of the
 * one before. ReadFitInputs checks the options, FitCurves reads and fits the curve texts and
 * derives the mechanics, and StoreFit makes the records of both routes and sends the chosen one
 * through the import. Each stops at its first error and returns it: BadInput for an option or text
 * that cannot be read, Refused for input that reads well but cannot be used.
 */
#include "programs/tarvek_cli/fit_run.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "archive/impedance_file.h"
#include "programs/tarvek_cli/fit_report.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

using P = ImpedanceParameter;

ServiceError BadOption(const std::string& option, const std::string& text) {
    return ServiceError{ServiceErrorKind::BadInput, option, text};
}

ServiceError Refusal(const std::string& input, const std::string& text) {
    return ServiceError{ServiceErrorKind::Refused, input, text};
}

// A number above 0, or the refusal naming the option.
ServiceResult<double> Positive(const std::string& option, const std::string& text) {
    // Written as !(x > 0) so that a NaN is refused too, which x <= 0 would let through. The number
    // is read in single precision and then widened.
    const Result<float> read = ReadSingle(text);
    if (!read || !(*read > 0)) return BadOption(option, "--" + option + " " + text + ": a number above 0 is expected");
    return double(*read);
}

// Splits at the first colon and puts both sides through Positive, so a missing or zero limit is
// refused. The band must have some width: 20:200 passes, 20:20 does not.
ServiceResult<FrequencyBand> ReadBand(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return BadOption("band", "--band " + text + ": FROM:TO in Hz is expected");
    const ServiceResult<double> from = Positive("band", text.substr(0, colon));
    if (!from) return from.why();
    const ServiceResult<double> to = Positive("band", text.substr(colon + 1));
    if (!to) return to.why();
    if (*from >= *to) return BadOption("band", "--band " + text + ": FROM must lie below TO");
    return FrequencyBand{*from, *to};
}

// The option's number into `v` unless the option was left empty; the
// refusal otherwise.
std::optional<ServiceError> ReadIfGiven(const char* option, const std::string& text, double& v) {
    // An empty option leaves `v` as it was, so the caller's earlier value stands.
    if (text.empty()) return std::nullopt;
    const ServiceResult<double> read = Positive(option, text);
    if (!read) return read.why();
    v = *read;
    return std::nullopt;
}

// A curve read from its text and fitted; the refusal naming it.
ServiceResult<ImpedanceFit> FitCurve(const FitCurveText& c, const ImpedanceFitRequest& request, ImpedanceCurve& curve) {
    Result<ImpedanceCurve> read = ReadImpedanceText(c.text);
    if (!read) {
        std::string line = ReportLine(c.name, {read.why().line, "", read.why().text});
        line.pop_back();
        return ServiceError{ServiceErrorKind::BadInput, "", line};
    }
    // The points go to the caller before the fit is tried, so `curve` is filled even when the fit
    // refuses them.
    curve = std::move(*read);
    const Result<ImpedanceFit> fitted = FitImpedance(curve, request);
    if (!fitted) return Refusal("", Shown(c.name) + ": cannot fit: " + Shown(fitted.why().text));
    return *fitted;
}

std::string RecordBytes(const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

// The record as a row of the import's writing path, LE its rated data.
ServiceResult<ImportedDriver> AsImportedDriver(const DriverRecord& d, double LE) {
    std::string bytes;
    try {
        bytes = RecordBytes(d);
    } catch (const Failure&) {
        return Refusal("", "tarvek fit: a value lies beyond the archive's number range; nothing stored");
    }
    ImportedDriver row;
    row.code = d.code;
    // For a model of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // leaves an empty name.
    row.model = d.model.substr(0, d.model.find_last_not_of(' ') + 1);
    // The values are copied as encoded bytes, so the row holds what the record would hold, with no
    // second rounding.
    for (size_t i = 0; i < row.values.size(); ++i)
        std::memcpy(row.values[i].data(), bytes.data() + kValuesOffset + i * kMbfSize, kMbfSize);
    // As a data sheet would give it: the shortest text of the single.
    row.rated.LE = std::stod(ShortestText(float(LE)));
    return row;
}

}  // namespace

ServiceResult<FitInputs> ReadFitInputs(const FitOptions& o) {
    FitInputs in;
    // Any text other than lr2, an empty one included, selects the plain inductance.
    in.request.coil = o.coil == "lr2" ? CoilModel::SemiInductance : CoilModel::Inductance;
    if (!o.band.empty()) {
        const ServiceResult<FrequencyBand> band = ReadBand(o.band);
        if (!band) return band.why();
        in.request.band = *band;
    }
    double RE = 0;
    if (std::optional<ServiceError> e = ReadIfGiven("re", o.re, RE)) return *e;
    // A given RE is above 0, so 0 here means the option was left out and the request keeps its own
    // default.
    if (RE > 0) in.request.RE = RE;
    const std::vector<std::string>& second = o.added_mass.empty() ? o.test_box : o.added_mass;
    in.test_box = !o.test_box.empty();
    if (!second.empty()) {
        const char* option = in.test_box ? "test-box" : "added-mass";
        const ServiceResult<double> value = Positive(option, second[0]);
        if (!value) return value.why();
        in.second_value = *value;
        in.second = true;
        // Both ways to the mechanics work from the piston area, so a second curve without a
        // diameter or an area is turned away before any fitting.
        if (o.sd.empty() && o.de.empty())
            return BadOption(option, "--" + std::string(option) + " needs the piston area: give --sd CM2 or --de MM");
    }
    double SD = 0;
    if (std::optional<ServiceError> e = ReadIfGiven("sd", o.sd, SD)) return *e;
    // The diameter of a circle of area SD, times 10 for millimetres: 78.54 cm^2 gives 10 cm, so
    // 100 mm.
    if (SD > 0) in.DE = std::sqrt(4 * SD / std::numbers::pi) * 10;  // cm^2 to mm
    // Read after the area, so a given diameter replaces the one worked out from --sd.
    if (std::optional<ServiceError> e = ReadIfGiven("de", o.de, in.DE)) return *e;
    // Code 0 counts as no code given.
    if (o.write && (o.code == 0 || o.model.empty())) return BadOption("write", "--write needs --code and --model");
    Result<std::string> model = ModelFromUtf8(o.model);
    if (!model) return BadOption("model", "--model: " + model.why().text);
    in.model = std::move(*model);
    return in;
}

ServiceResult<FitOutcome> FitCurves(const FitInputs& in, const FitCurveText& free, const FitCurveText& second) {
    FitOutcome out;
    FitFindings& f = out.findings;
    const ServiceResult<ImpedanceFit> free_fit = FitCurve(free, in.request, out.free_curve);
    if (!free_fit) return free_fit.why();
    f.free = *free_fit;
    f.DE = in.DE;
    if (in.second) {
        ImpedanceFitRequest request = in.request;
        // The voice coil is the same in both measurements, so the second fit takes the resistance
        // found in free air, even over one given by --re.
        request.RE = At(f.free.value, P::RE);
        // These points are dropped after the fit; the outcome keeps the free-air curve alone.
        ImpedanceCurve second_curve;
        const ServiceResult<ImpedanceFit> second_fit = FitCurve(second, request, second_curve);
        if (!second_fit) return second_fit.why();
        f.second = *second_fit;
        f.test_box = in.test_box;
        if (!in.test_box) f.MA = in.second_value;
        // ReadFitInputs has seen to it that DE is set whenever there is a second curve.
        const double SD = PistonAreaOf(in.DE);
        const Result<FittedMechanics> m = in.test_box
                                              ? MechanicsFromTestBox(f.free, *second_fit, in.second_value, SD)
                                              : MechanicsFromAddedMass(f.free, *second_fit, in.second_value, SD);
        if (!m) return Refusal("", Shown(second.name) + ": " + m.why().text);
        f.mechanics = *m;
    }
    // Must come after the second curve is dealt with, as the readings depend on the second fit, MA
    // and test_box.
    out.bench = BenchReadingsOf(f);
    return out;
}

ServiceResult<ImportReport> StoreFit(const FitOptions& o, const FitInputs& in, const FitOutcome& fit,
                                     const std::string& source, std::string& listing) {
    const FitFindings& f = fit.findings;
    if (!f.mechanics)
        return Refusal("", Shown(source) +
                               ": the free-air curve alone gives no moving mass; add --added-mass G FILE or "
                               "--test-box L FILE to store the driver");
    if (f.DE <= 0) return Refusal("", "tarvek fit: give --sd or --de to store the driver");
    // Both routes are run whichever one is to be stored, so that the listing can compare them; a
    // refusal by the other route stops nothing.
    std::optional<DriverRecord> by_bench, by_fit;
    std::string bench_refusal;
    // The reason is copied out because `r` ends with this if and else, while `fitted` below lives
    // on to the refusal message.
    if (const Result<DriverRecord> r = BenchRecord(o.code, in.model, fit.bench)) by_bench = *r;
    else bench_refusal = r.why().text;
    const Result<DriverRecord> fitted = FittedRecord(o.code, in.model, f);
    if (fitted) by_fit = *fitted;
    const double LE = At(f.free.value, P::LE);
    // Set before the chosen route is checked, so the caller has the comparison to show even when
    // the driver is refused.
    listing = "code " + std::to_string(o.code) + " \"" + Shown(ModelToUtf8(in.model)) + "\":\n" +
                     RecordsListing(by_bench, by_fit, LE);
    const bool bench_route = o.store == "bench";
    // Any store option other than bench means the fitted route.
    const std::optional<DriverRecord>& chosen = bench_route ? by_bench : by_fit;
    if (!chosen)
        return Refusal("store", "tarvek fit: the " + std::string(bench_route ? "bench" : "data-sheet") +
                                    " route refuses the driver: " + Shown(bench_route ? bench_refusal : fitted.why().text) +
                                    (bench_route && f.test_box
                                         ? " (a test box gives no added-mass readings: --store fitted stores the "
                                           "fitted values)"
                                         : "") +
                                    "; nothing stored");
    // This can still refuse the driver, when a value of the finished record cannot be encoded.
    ServiceResult<ImportedDriver> row = AsImportedDriver(*chosen, LE);
    if (!row) return row.why();
    ImportRequest write;
    write.source = source;
    write.replace = o.replace;
    write.dry_run = !o.write;
    return StoreDrivers({o.archive, o.lock_wait_ms}, write, {*row}, {});
}

}  // namespace tvk::cli
