/*
 * Turns rated values into JSON text and back, keeps them in a file, and decides which of them
 * apply to a record. Reading runs from LoadRatedData through ParseRatedData to ReadEntry, where
 * each number passes CheckRatedValue; an unsound entry is listed and the others still load, while
 * an unsound file gives no entries. Writing runs from RatedDataText into SaveRatedData. Models are
 * brought to one trimmed UTF-8 form, so that LookUpRated can compare them as plain strings.
 */
#include "archive/rated_data.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/archive_number.h"
#include "archive/json_document.h"
#include "archive/whole_archive.h"
#include "core/shortest_text.h"
#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"
#include "platform/screen_model.h"

namespace tvk {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLowestCode = 1, kHighestCode = int(kArchiveRecords);

// A file of 999 entries, each a code, a model of 20 characters (at most 60
// bytes of UTF-8, or 120 escaped) and three numbers of 24 characters, with
// their keys and the indentation, comes to well under 1 MiB: a larger one
// is no rated-data file and is not read whole.
constexpr size_t kLargestFile = size_t(1) << 20;

// The length 2 keeps the NUL in the set, where a plain literal would end before it. A model of
// nothing but blanks and NULs gives an empty text.
std::string TrimmedModel(std::string_view model) {
    const auto end = model.find_last_not_of(std::string_view(" \0", 2));
    return std::string(model.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The code a key names, or 0: decimal digits only, 1 to 999.
int CodeOf(const std::string& key) {
    // At most three digits reach stoi, so it cannot overflow. Leading zeros pass: "7" and "007"
    // both name code 7, while "000" gives 0 and so names none.
    if (key.empty() || key.size() > 3 || key.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int code = std::stoi(key);
    return code >= kLowestCode && code <= kHighestCode ? code : 0;
}

// One entry, or why it is not one.
std::string ReadEntry(const Json& j, RatedEntry& entry) {
    // An empty return means success. After a refusal the entry may be half filled, so the caller
    // must drop it.
    if (!j.is_object()) return "not an object";
    const auto model = j.find("model");
    if (model == j.end() || !model->is_string()) return "model: not a text";
    entry.model = TrimmedModel(model->get<std::string>());
    for (const RatedField& f : kRatedFields) {
        const auto v = j.find(f.name);
        if (v == j.end() || v->is_null()) continue;
        if (!v->is_number()) return std::string(f.name) + ": not a number";
        const Result<std::optional<double>> value = CheckRatedValue(v->get<double>(), f);
        if (!value) return std::string(f.name) + ": " + value.why().text;
        entry.values.*f.value = *value;
    }
    return "";
}

// A parse that counts the keys of the file's object as its text gives
// them, repeated ones too (the parsed object keeps only the last of a key
// given twice), and lets go of everything nested deeper than a document of
// the suite ever is, as every JSON the suite reads.
Json::parser_callback_t CountingKeys(std::map<std::string, int>& counts, bool& too_deep) {
    // The lambda holds references, so both counters must outlive the parse.
    return [&counts, &too_deep](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && !WithinJsonDepth(depth)) too_deep = true;
        if (too_deep) return false;
        // Depth 1 holds the outer object's own keys; the keys inside an entry come at depth 2 and
        // are not counted.
        if (event == Event::key && depth == 1) ++counts[parsed.get<std::string>()];
        return true;
    };
}

}  // namespace

std::string RatedDataPath(const std::string& archive_path) { return archive_path + ".extra.json"; }

std::string RatedModelOf(std::string_view record_model) {
    return TrimmedModel(Cp437StringToUtf8(TrimmedModel(record_model)));
}

std::string RatedDataText(const RatedData& data) {
    // The ordered JSON type keeps the order of insertion, so the map's numeric order survives: 3
    // is written before 12, where keys sorted as text would put "12" first.
    Json doc = Json::object();
    for (const auto& [code, entry] : data) {
        Json e = Json::object();
        e["model"] = entry.model;
        for (const RatedField& f : kRatedFields)
            if (const auto& v = entry.values.*f.value) e[f.name] = *v;
        doc[std::to_string(code)] = std::move(e);
    }
    return doc.dump(2) + "\n";
}

Result<std::optional<double>> ReadRatedValue(std::string_view text, const RatedField& field) {
    const Result<ArchiveNumber> checked = ReadArchiveNumber(text);
    if (!checked) return checked.why();
    // Byte 3 is the exponent, 0 for zero alone, so a text the archive would hold as zero gives no
    // value.
    if ((*checked)[3] == 0) return std::optional<double>();  // 0: not given
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '+')) text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 0) return Reason{std::string("negative: ") + field.meaning + " is 0 (not given) or more"};
    return std::optional<double>(value);
}

Result<std::optional<double>> CheckRatedValue(double value, const RatedField& field) {
    const std::string text = ShortestText(value);
    const Result<std::optional<double>> read = ReadRatedValue(text, field);
    // With ReadEntry's prefix, -2 under XLIN is refused as "XLIN: -2 is negative: a linear
    // excursion is 0 (not given) or more".
    if (!read) return Reason{text + " is " + read.why().text};
    return read;
}

RatedDataLoad ParseRatedData(std::string_view text) {
    RatedDataLoad load;
    std::map<std::string, int> key_counts;
    bool too_deep = false;
    const Json doc = Json::parse(text, CountingKeys(key_counts, too_deep), false);
    // This test must come first: once the callback drops parts, the result no longer stands for
    // the file, and the checks below would give a wrong reason.
    if (too_deep) {
        load.problem = TooDeepJson();
        return load;
    }
    if (doc.is_discarded()) {
        load.problem = "not JSON";
        return load;
    }
    if (!doc.is_object()) {
        load.problem = "not an object of entries by driver code";
        return load;
    }
    // Counts are added up by code, not by key: "7" and "007" make two entries of code 7, and both
    // are ignored. One spelling given twice also counts 2, but is listed once, as the parsed
    // object holds it once.
    std::map<int, int> code_counts;
    for (const auto& [key, count] : key_counts)
        if (const int code = CodeOf(key)) code_counts[code] += count;
    for (const auto& [key, value] : doc.items()) {
        const int code = CodeOf(key);
        std::string why;
        RatedEntry entry;
        if (code == 0)
            why = "not a driver code from 1 to " + std::to_string(kArchiveRecords);
        else if (const int times = code_counts[code]; times > 1)
            why = "driver " + std::to_string(code) + " given " + std::to_string(times) + " times";
        else
            why = ReadEntry(value, entry);
        if (why.empty())
            load.data[code] = std::move(entry);
        else
            load.ignored.push_back({key, code, why});
    }
    return load;
}

RatedDataLoad LoadRatedData(const std::string& path) {
    RatedDataLoad load;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, which a missing file may set too. Links are followed, so a dangling one
    // also reads as no file.
    if (status.type() == std::filesystem::file_type::not_found) return load;
    load.exists = true;
    if (ec) {
        load.error = ec;
        return load;
    }
    // Checked before opening, since opening a FIFO could block.
    if (!std::filesystem::is_regular_file(status)) {
        load.problem = "not a regular file";
        return load;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        load.error = std::error_code(errno ? errno : EIO, std::generic_category());
        return load;
    }
    // One byte over the limit is enough to tell a file that is too large: 1048576 bytes pass,
    // 1048577 do not. A shorter file ends the read early, which sets the fail bit but not bad().
    std::string text(kLargestFile + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) {
        load.error = std::error_code(EIO, std::generic_category());
        return load;
    }
    text.resize(size_t(in.gcount()));
    if (text.size() > kLargestFile) {
        load.problem = "larger than the rated data of " + std::to_string(kArchiveRecords) + " drivers can be";
        return load;
    }
    RatedDataLoad parsed = ParseRatedData(text);
    parsed.exists = true;
    return parsed;
}

std::error_code SaveRatedData(const std::string& path, const RatedData& data) {
    const std::string text = RatedDataText(data);
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    // The target is the file behind any links, so a link stays a link and the mode comes from the
    // real file.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : UsualFileMode();
    ReplacementFile file(target, mode);
    std::error_code err = file.Create();
    if (!err) err = file.Write(text.data(), text.size());
    if (!err) err = file.Commit();
    if (err) return err;
    SyncFolder(FolderOf(target));
    return {};
}

std::error_code RemoveRatedData(const std::string& path) {
    const std::string target = FileBehindLinks(path);
    // A file already gone counts as removed. A symbolic link at the path itself is left in place.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) return std::error_code(errno, std::system_category());
    SyncFolder(FolderOf(target));
    return {};
}

bool SameRatedData(const RatedData& a, const RatedData& b) {
    if (a.size() != b.size()) return false;
    // Both maps are sorted by code and equal in size, so walking them in step pairs the entries
    // and j cannot run past the end.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.model != j->second.model) return false;
        for (const RatedField& f : kRatedFields)
            if (i->second.values.*f.value != j->second.values.*f.value) return false;
    }
    return true;
}

void PutRated(RatedData& data, int code, std::string_view record_model, const RatedValues& values) {
    if (!AnyRated(values)) {
        data.erase(code);
        return;
    }
    // The whole entry is replaced, not merged: a value missing from `values` is lost even if the
    // old entry had it.
    data[code] = RatedEntry{RatedModelOf(record_model), values};
}

RatedLookup LookUpRated(const RatedData& data, int code, std::string_view record_model) {
    RatedLookup look;
    const auto it = data.find(code);
    if (it == data.end()) return look;
    look.entry_model = it->second.model;
    // The record's model goes through the same conversion PutRated used. A stale entry still
    // reports its model, but its values stay unset.
    if (it->second.model == RatedModelOf(record_model)) {
        look.match = RatedMatch::Current;
        look.values = it->second.values;
    } else {
        look.match = RatedMatch::Stale;
    }
    return look;
}

}  // namespace tvk
