/*
 * Gathers what the analyses need from two sources, the archive and the typed options.
 * ReadStoredDriver decodes the driver's record and adds the rated values of the side file;
 * ReadAnalysisNumbers turns the option texts into numbers. CheckAnalysisInputs comes last, since
 * it fills the gaps the options left from the stored driver and then puts the merged values to
 * their rules. Each step stops at its first failure with a message on the error stream, and the
 * outputs may by then be partly filled.
 */
#include "programs/tarvek_cli/design_driver.h"

#include <cfloat>
#include <cmath>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "design/input_rules.h"
#include "service/archive_image.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"
#include "service/rated_messages.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// What the side file says of the driver, read while the archive is locked.
void ReadRated(const std::string& archive, int code, StoredDriver& d, std::ostream& err) {
    const std::string path = RatedDataPath(archive);
    const RatedDataLoad load = LoadRatedData(path);
    if (!load.ok()) {
        err << "tarvek: " << Shown(path) << ": "
            << Shown(load.error ? load.error.message() : load.problem) << "; its rated data are not used\n";
        return;
    }
    ReportIgnoredRated(archive, load, err, code, "its rated data are not used", "tarvek: ");
    // The model goes in beside the code, so d.record must be decoded before this runs: an entry
    // under the same code but for another model comes back as stale.
    const RatedLookup look = LookUpRated(load.data, code, d.record.model);
    if (look.match == RatedMatch::Stale)
        err << "tarvek: " << Shown(path) << ": the rated data of driver " << code << " were written for "
            << Shown(look.entry_model) << " and are not used\n";
    d.rated = look.values;
}

// Ties one rated input to its option text and its value through member pointers, so that reading,
// merging and checking run over the same table.
struct RatedOption {
    AnalysisInput input;
    const std::string AnalysisOptions::*text;
    std::optional<double> RatedValues::*value;
};
constexpr RatedOption kRatedOptions[] = {
    {AnalysisInput::XLIN, &AnalysisOptions::xlin, &RatedValues::XLIN},
    {AnalysisInput::PE, &AnalysisOptions::pe, &RatedValues::PE},
    {AnalysisInput::LE, &AnalysisOptions::le, &RatedValues::LE},
};

bool ReadRatio(const std::string& text, BoxShape& shape, std::ostream& err) {
    size_t start = 0;
    // "1.618:1:0.618" is cut at 5 and 7, and the third part runs to the end of the text. "1:2"
    // fails for want of a second colon, "1:2:3:4" because the third part still holds one.
    for (size_t i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find(':', start) : text.size();
        if (end == std::string::npos || (i == 2 && text.find(':', start) != std::string::npos)) {
            err << "tarvek: --ratio: \"" << Shown(text) << "\" is not H:W:D\n";
            return false;
        }
        float part = 0;
        if (!ReadOption("--ratio", text.substr(start, end - start), part, err)) return false;
        shape.ratio[i] = part;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool ReadStoredDriver(const std::string& archive, int wait_ms, int code, StoredDriver& d, std::ostream& err) {
    LockedArchive file;
    if (const Result<void> opened = file.Open(archive, false, wait_ms); !opened) {
        err << Shown(opened.why().text) << "\n";
        return false;
    }
    if (!file.image().Used(code)) {
        err << Shown(archive) << ": no driver with code " << code << "\n";
        return false;
    }
    // Kept in a named string because DecodeRecord reads through a pointer into its bytes.
    const std::string rec = file.image().Record(code);
    d.record = DecodeRecord(reinterpret_cast<const uint8_t*>(rec.data()));
    d.model = ModelToUtf8(d.record.model);
    ReadRated(archive, code, d, err);
    return true;
}

bool ReadOption(const char* option, const std::string& text, float& value, std::ostream& err) {
    const Result<float> read = ReadSingle(text);
    if (read) {
        value = *read;
        return true;
    }
    err << "tarvek: " << option << ": \"" << Shown(text) << "\" is " << read.why().text << "\n";
    return false;
}

// --port-axis: the letter of the inner dimension, in the order of --ratio.
bool ReadPortAxis(const std::string& text, BoxShape& shape, std::ostream& err) {
    constexpr std::pair<const char*, BoxAxis> kAxes[] = {
        {"H", BoxAxis::Height}, {"W", BoxAxis::Width}, {"D", BoxAxis::Depth}};
    // The match is exact, so a lower-case "h" is refused.
    for (const auto& [name, axis] : kAxes)
        if (text == name) {
            shape.port_axis = axis;
            return true;
        }
    err << "tarvek: --port-axis: \"" << Shown(text) << "\" is none of H, W, D\n";
    return false;
}

bool ReadAnalysisNumbers(const AnalysisOptions& o, AnalysisInputs& in, std::ostream& err) {
    for (const RatedOption& r : kRatedOptions) {
        const std::string& text = o.*r.text;
        // An option not given leaves its value unset here, which lets CheckAnalysisInputs take the
        // side file's.
        if (text.empty()) continue;
        float v = 0;
        if (!ReadOption(std::string(RuleOf(r.input).option).c_str(), text, v, err)) return false;
        in.rated.*r.value = v;
    }
    float wall = 0;
    if (!ReadOption("--wall", o.wall, wall, err)) return false;
    in.shape.wall_mm = wall;
    // Unlike the wall, which has a default text and is read every time, an empty volume leaves
    // in.driver_volume as the caller set it.
    if (!o.driver_volume.empty()) {
        float volume = 0;
        if (!ReadOption("--driver-volume", o.driver_volume, volume, err)) return false;
        in.driver_volume = volume;
    }
    return ReadRatio(o.ratio, in.shape, err) && ReadPortAxis(o.port_axis, in.shape, err);
}

bool CheckAnalysisInputs(const AnalysisOptions& o, const StoredDriver& stored, AnalysisInputs& in,
                         std::ostream& err) {
    // Whether an option was given is judged by its text, not by its value, so a typed 0 still wins
    // over the side file.
    if (o.use_side_file)
        for (const RatedOption& r : kRatedOptions)
            if ((o.*r.text).empty()) in.rated.*r.value = stored.rated.*r.value;
    // The range is tested before narrowing, as converting a double outside a float's range is
    // undefined in C++: 1e39 reaches the rule as plus infinity, -1e39 as minus infinity.
    const auto refused = [&](AnalysisInput input, double v) {
        // A side file's value beyond the singles' range is as large as a single goes.
        const float single = std::abs(v) <= double(FLT_MAX) ? float(v) : std::copysign(INFINITY, float(v > 0 ? 1 : -1));
        const auto why = Check(RuleOf(input), single, stored.record);
        if (why) err << "tarvek: " << why->Message() << "\n";
        return why.has_value();
    };
    // The test is for presence: an absent value is skipped, while a stored 0 still goes to its
    // rule.
    for (const RatedOption& r : kRatedOptions)
        if (in.rated.*r.value && refused(r.input, *(in.rated.*r.value))) return false;
    if (refused(AnalysisInput::WALL, in.shape.wall_mm) || refused(AnalysisInput::DRIVER_VOLUME, in.driver_volume))
        return false;
    for (double part : in.shape.ratio)
        if (refused(AnalysisInput::RATIO, part)) return false;
    return true;
}

}  // namespace tvk::cli
