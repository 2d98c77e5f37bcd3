/*
 * Brings together what a design needs of its driver and reads and checks the options of the
 * analyses. ReadArchiveSnapshot takes the archive and its side file under one lock, and
 * DesignDriverOf picks a record from that snapshot and matches its rated data to it;
 * ReadDesignDriver does both, or asks a DriverSource instead. For the options, ReadAnalysisNumbers
 * must run before CheckAnalysisInputs: the first puts the typed values into the inputs, the second
 * fills gaps from the side file and applies the rules.
 */
#include "service/design_driver.h"

#include <cfloat>
#include <cmath>
#include <sstream>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "design/input_rules.h"
#include "service/archive_image.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"
#include "service/rated_messages.h"

namespace tvk::service {

namespace {

// What the side file says of the driver, read while the archive is locked.
void ReadRated(const std::string& archive, const RatedDataLoad& load, int code, DesignDriver& d) {
    // d.record must be decoded before this runs, since the entry is matched against its model. A
    // side file that fails to load is no failure of the design: the rated values stay unset and
    // the reason goes into the notices.
    std::ostringstream err;
    const std::string path = RatedDataPath(archive);
    if (!load.ok()) {
        err << "tarvek: " << Shown(path) << ": "
            << Shown(load.error ? load.error.message() : load.problem) << "; its rated data are not used\n";
        d.notices = err.str();
        return;
    }
    err << IgnoredRatedText(archive, load, code, "its rated data are not used", "tarvek: ");
    const RatedLookup look = LookUpRated(load.data, code, d.record.model);
    if (look.match == RatedMatch::Stale)
        err << "tarvek: " << Shown(path) << ": the rated data of driver " << code << " were written for "
            << Shown(look.entry_model) << " and are not used\n";
    d.rated = look.values;
    d.notices = err.str();
}

// Ties a rated input's rule to its typed text and its value through member pointers, so that
// reading, filling in and checking can loop over one table.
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

ServiceError BadInput(std::string_view name, std::string reason) {
    return {ServiceErrorKind::BadInput, std::string(name), std::move(reason)};
}

// Cuts at the colons: "1.618:1:0.618" has its parts at 0, 6 and 8. Too few colons show as npos in
// the first two rounds, a surplus one in the third. Parts are stored as they are read, so a bad
// later part leaves the earlier ones changed in `shape`.
DesignFault ReadRatio(const std::string& text, BoxShape& shape) {
    size_t start = 0;
    for (size_t i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find(':', start) : text.size();
        if (end == std::string::npos || (i == 2 && text.find(':', start) != std::string::npos))
            return BadInput("ratio", "\"" + text + "\" is not H:W:D");
        float part = 0;
        if (DesignFault bad = ReadNumber("ratio", text.substr(start, end - start), part)) return bad;
        shape.ratio[i] = part;
        start = end + 1;
    }
    return std::nullopt;
}

// An option's name as the service knows it: "--ql" is "ql".
std::string WithoutDashes(std::string_view option) {
    while (!option.empty() && option.front() == '-') option.remove_prefix(1);
    return std::string(option);
}

}  // namespace

ServiceResult<ArchiveSnapshot> ReadArchiveSnapshot(const std::string& archive, int wait_ms) {
    // The lock is held until this object goes at the end of the function. The snapshot keeps its
    // own copy of the image, so nothing in it refers to the closed file.
    LockedArchive file;
    if (const Result<void> opened = file.Open(archive, false, wait_ms); !opened)
        return ServiceError{ServiceErrorKind::Storage, "", opened.why().text};
    // The side file under the same lock, so that the two agree.
    return ArchiveSnapshot{file.image(), LoadRatedData(RatedDataPath(archive))};
}

ServiceResult<DesignDriver> DesignDriverOf(const ArchiveSnapshot& snapshot, const std::string& archive, int code) {
    // Asked before Record, so that a free code ends here as NoDriver and is never decoded.
    if (!snapshot.image.Used(code))
        return ServiceError{ServiceErrorKind::NoDriver, "code", "no driver with code " + std::to_string(code)};
    DesignDriver d;
    // Held in a local because DecodeRecord gets a bare pointer into it, with no length.
    const std::string rec = snapshot.image.Record(code);
    d.record = DecodeRecord(reinterpret_cast<const uint8_t*>(rec.data()));
    d.model = ModelToUtf8(d.record.model);
    ReadRated(archive, snapshot.rated, code, d);
    return d;
}

ServiceResult<DesignDriver> ReadDesignDriver(const std::string& archive, int wait_ms, int code) {
    const ServiceResult<ArchiveSnapshot> snapshot = ReadArchiveSnapshot(archive, wait_ms);
    if (!snapshot) return snapshot.why();
    return DesignDriverOf(*snapshot, archive, code);
}

// With a source, `archive` and `wait_ms` play no part; a null source means reading the file.
ServiceResult<DesignDriver> ReadDesignDriver(const DriverSource* source, const std::string& archive, int wait_ms,
                                             int code) {
    return source ? source->Read(code) : ReadDesignDriver(archive, wait_ms, code);
}

// `value` is written on success alone, so a caller's default survives a bad text.
DesignFault ReadNumber(std::string_view name, const std::string& text, float& value) {
    const Result<float> read = ReadSingle(text);
    if (!read) return BadInput(name, "\"" + text + "\" is " + read.why().text);
    value = *read;
    return std::nullopt;
}

ServiceError RefusedBy(const Refusal& r) {
    return {ServiceErrorKind::Refused, WithoutDashes(r.input), r.reason};
}

// --port-axis: the letter of the inner dimension, in the order of --ratio.
DesignFault ReadPortAxis(const std::string& text, BoxShape& shape) {
    // Compared exactly, so a small "d" is refused.
    constexpr std::pair<const char*, BoxAxis> kAxes[] = {
        {"H", BoxAxis::Height}, {"W", BoxAxis::Width}, {"D", BoxAxis::Depth}};
    for (const auto& [name, axis] : kAxes)
        if (text == name) {
            shape.port_axis = axis;
            return std::nullopt;
        }
    return BadInput("port-axis", "\"" + text + "\" is none of H, W, D");
}

// Stops at the first bad option, with the earlier ones already stored in `in`. An empty rated
// option is skipped and left for CheckAnalysisInputs; wall and ratio are read even when empty, as
// AnalysisOptions gives them default texts.
DesignFault ReadAnalysisNumbers(const AnalysisOptions& o, AnalysisInputs& in) {
    for (const RatedOption& r : kRatedOptions) {
        const std::string& text = o.*r.text;
        if (text.empty()) continue;
        float v = 0;
        if (DesignFault bad = ReadNumber(WithoutDashes(RuleOf(r.input).option), text, v)) return bad;
        in.rated.*r.value = v;
    }
    float wall = 0;
    if (DesignFault bad = ReadNumber("wall", o.wall, wall)) return bad;
    in.shape.wall_mm = wall;
    if (!o.driver_volume.empty()) {
        float volume = 0;
        if (DesignFault bad = ReadNumber("driver-volume", o.driver_volume, volume)) return bad;
        in.driver_volume = volume;
    }
    if (DesignFault bad = ReadRatio(o.ratio, in.shape)) return bad;
    return ReadPortAxis(o.port_axis, in.shape);
}

DesignFault CheckAnalysisInputs(const AnalysisOptions& o, const DesignDriver& stored, AnalysisInputs& in) {
    // Goes by the typed text, not by what `in` holds, and copies an absent stored value too, which
    // clears an older one.
    if (o.use_side_file)
        for (const RatedOption& r : kRatedOptions)
            if ((o.*r.text).empty()) in.rated.*r.value = stored.rated.*r.value;
    // The range is tested before the conversion, because converting a double that a float cannot
    // hold is undefined. 1e39 is checked as plus infinity and -1e39 as minus infinity; a NaN fails
    // both comparisons and goes in as minus infinity.
    const auto refused = [&](AnalysisInput input, double v) -> DesignFault {
        // A side file's value beyond the singles' range is as large as a single goes.
        const float single = std::abs(v) <= double(FLT_MAX) ? float(v) : std::copysign(INFINITY, float(v > 0 ? 1 : -1));
        if (const auto why = Check(RuleOf(input), single, stored.record)) return RefusedBy(*why);
        return std::nullopt;
    };
    // A rated value that neither the options nor the side file gave is not checked, whereas wall,
    // driver volume and ratio are checked whether typed or not.
    for (const RatedOption& r : kRatedOptions)
        if (in.rated.*r.value)
            if (DesignFault why = refused(r.input, *(in.rated.*r.value))) return why;
    if (DesignFault why = refused(AnalysisInput::WALL, in.shape.wall_mm)) return why;
    if (DesignFault why = refused(AnalysisInput::DRIVER_VOLUME, in.driver_volume)) return why;
    for (double part : in.shape.ratio)
        if (DesignFault why = refused(AnalysisInput::RATIO, part)) return why;
    return std::nullopt;
}

}  // namespace tvk::service
