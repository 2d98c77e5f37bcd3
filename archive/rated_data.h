// Rated driver data the archive's record has no room for: the one-way
// linear excursion XLIN (mm), the thermal power PE (W) and the voice-coil
// inductance LE (mH), kept in a side file beside the archive, named after
// it ("ALTOP.extra.json"), one entry a driver code.
//
// Each entry remembers the model of the driver it was written for: when
// the record under that code now holds another driver, the entry is stale
// and its values are not used.
//
// The file is written whole (a temporary beside it, synced, renamed into
// place).  The caller holds the archive's whole-range lock around reading,
// changing and writing it, as for any change of the archive.
//
// The file:
//   {
//     "3": {"model": "WOOFER 25 CM", "XLIN": 6.5, "PE": 100, "LE": 1.2},
//     "12": {"model": "MIDBASS", "XLIN": 3}
//   }
// codes in increasing order; a value that is not known is left out.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"

#include "domain/box_response.h"

namespace tvk {

// The rated values by the names the side file and the driver tables give
// them, in the order they are written.
struct RatedField {
    const char* name;
    std::optional<double> RatedValues::*value;
    const char* meaning;  // in a refusal: "a linear excursion is 0 (not given) or more"
};
inline constexpr RatedField kRatedFields[] = {
    {"XLIN", &RatedValues::XLIN, "a linear excursion"},
    {"PE", &RatedValues::PE, "a thermal power"},
    {"LE", &RatedValues::LE, "an inductance"},
};

// A rated value read from its text as every value of the archive is read
// (ReadArchiveNumber: a finite number within the archive's range) and not
// negative: the value as written, in double precision, none for 0 (not
// given), or the reason, to follow "TEXT is ".  The one check of a rated
// value from an import row, the side file or a saved design.
[[nodiscard]] Result<std::optional<double>> ReadRatedValue(std::string_view text, const RatedField& field);
// The same for a value already read as a double (a JSON number): read from
// its shortest decimal text, which the reason quotes too.
[[nodiscard]] Result<std::optional<double>> CheckRatedValue(double value, const RatedField& field);

[[nodiscard]] inline bool AnyRated(const RatedValues& v) { return v.XLIN || v.PE || v.LE; }

struct RatedEntry {
    std::string model;  // UTF-8, without trailing blanks
    RatedValues values;
};

// Entries by driver code, 1 to 999.
using RatedData = std::map<int, RatedEntry>;

// The side file of the archive at `archive_path`: the same path with
// ".extra.json" added.
[[nodiscard]] std::string RatedDataPath(const std::string& archive_path);

// A record's model (20 code-page-437 characters) as the side file keeps
// it: UTF-8, trailing blanks and NULs dropped.
[[nodiscard]] std::string RatedModelOf(std::string_view record_model);

// An entry of the side file that is not used: its key as the file gives
// it, the code the key names (0 when it names none) and why.
struct IgnoredRatedEntry {
    std::string key;
    int code = 0;
    std::string reason;  // "XLIN: 1e+300 is beyond the archive's number range ..."
};

struct RatedDataLoad {
    RatedData data;
    bool exists = false;    // a file is there (read or not)
    std::error_code error;  // the file exists but could not be read
    std::string problem;    // what is wrong with its content; empty when none
    std::vector<IgnoredRatedEntry> ignored;  // entries left out of `data`, in file order
    bool ok() const { return !error && problem.empty(); }
};

// Reads the side file; a missing file is an empty one.  A file that is not
// a rated-data file at all (not JSON, not an object, more than a file of
// 999 entries can hold) is reported in `problem` and gives no entries.  An
// entry that is not sound (a key that is no code from 1 to 999, no model,
// a value that ReadRatedValue refuses) is left out and listed in
// `ignored`; so is every entry of a code given more than once, since
// none of them can be told to be the one meant.
[[nodiscard]] RatedDataLoad LoadRatedData(const std::string& path);

// The text of the side file.
[[nodiscard]] std::string RatedDataText(const RatedData& data);
// Reads that text back; `problem` as LoadRatedData.
[[nodiscard]] RatedDataLoad ParseRatedData(std::string_view text);

// Writes the side file whole, keeping the permissions of the file it
// replaces; the error of the write, if any, with the file as it was.
[[nodiscard]] std::error_code SaveRatedData(const std::string& path, const RatedData& data);

// Removes the side file (none there: nothing to do), for putting back an
// archive that had none.
[[nodiscard]] std::error_code RemoveRatedData(const std::string& path);

// True when both hold the same entries with the same models and values, so
// that writing one in place of the other changes nothing.
[[nodiscard]] bool SameRatedData(const RatedData& a, const RatedData& b);

// Sets the entry of `code` for the driver whose record's model is
// `record_model`, replacing any entry it had; with no value known the
// entry is removed (the file keeps no empty entries).
void PutRated(RatedData& data, int code, std::string_view record_model, const RatedValues& values);

// What the side file says of the driver under `code`, whose record's model
// is `record_model` (as stored in the record).
enum class RatedMatch {
    None,     // no entry
    Current,  // written for this model: its values apply
    Stale,    // written for another model: ignored
};
struct RatedLookup {
    RatedMatch match = RatedMatch::None;
    RatedValues values;        // the entry's, when current; none otherwise
    std::string entry_model;   // the model the entry was written for
};
[[nodiscard]] RatedLookup LookUpRated(const RatedData& data, int code, std::string_view record_model);

}  // namespace tvk
