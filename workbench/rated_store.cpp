/*
 * Ties a driver's archive record to its entry in the rated side file. A validator joins the two so
 * that a change to either shows, and it splits back into its parts for checking each one. Saving
 * opens the archive under its lock, then rereads the record, loads the side file, compares both
 * with what the caller expects and only then writes.
 */
#include "workbench/rated_store.h"

#include <sstream>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/rated_messages.h"
#include "workbench/hex_text.h"

namespace tvk::workbench {

namespace {

bool SameValues(const RatedValues& a, const RatedValues& b) {
    for (const RatedField& f : kRatedFields)
        if (a.*f.value != b.*f.value) return false;
    return true;
}

RatedSave Failed(std::string reason) {
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return {RatedOutcome::Failed, std::move(reason)};
}

// Only this code's entry is turned into text, so edits to other drivers leave its tag alone. Hex
// digits contain neither a dot nor a quote, which lets SplitDriverTag cut at the first dot.
std::string RatedPart(const RatedData& data, int code) {
    const auto it = data.find(code);
    if (it == data.end()) return "";
    return HexText(RatedDataText(RatedData{{code, it->second}}));
}

}  // namespace

std::string DriverTag(const std::string& record_tag, const RatedData& data, int code) {
    const std::string part = RatedPart(data, code);
    if (part.empty() || record_tag.size() < 2) return record_tag;
    // The closing quote is dropped and put back after the part: "ab" with 3132 becomes "ab.3132".
    return record_tag.substr(0, record_tag.size() - 1) + "." + part + "\"";
}

TagParts SplitDriverTag(const std::string& tag) {
    const size_t dot = tag.find('.');
    if (dot == std::string::npos || tag.size() < dot + 2 || tag.back() != '"') return {tag, ""};
    // In "ab.3132", 9 characters with the dot at 3, the rated part is 9 - 3 - 2 = 4 characters
    // long.
    return {tag.substr(0, dot) + "\"", tag.substr(dot + 1, tag.size() - dot - 2)};
}

bool CurrentRatedPart(const std::string& archive, int code, std::string& part) {
    const RatedDataLoad load = LoadRatedData(RatedDataPath(archive));
    if (!load.ok()) return false;
    part = RatedPart(load.data, code);
    return true;
}

RatedSave SaveRatedValues(const std::string& archive, int lock_wait_ms, int code, const std::string& saved_record,
                          const RatedValues& values, const std::optional<std::string>& expected_part) {
    // Opened before either read and kept in scope until return, so the comparisons below still
    // hold when the side file is written.
    cli::LockedArchive locked;
    if (const Result<void> opened = locked.Open(archive, true, lock_wait_ms); !opened) return Failed(opened.why().text);
    const std::string record = locked.image().Record(code);
    if (record != saved_record)
        return {RatedOutcome::Changed,
                "record modificato da un altro programma: the driver was saved, then changed by another program "
                "before its rated data (XLIN, PE, LE) could be written; they were not"};
    const std::string path = RatedDataPath(archive);
    const RatedDataLoad load = LoadRatedData(path);
    std::ostringstream unread;
    if (cli::ReportUnreadRated(archive, load, unread)) return Failed(unread.str());
    // Without an expected part the check is skipped; an empty one still checks, requiring that the
    // driver has no entry.
    if (expected_part && RatedPart(load.data, code) != *expected_part)
        return {RatedOutcome::Changed,
                "record modificato da un altro programma: the driver was saved; its rated data (XLIN, PE, LE) were "
                "changed by another program since the page loaded them, and were not written"};
    const std::string_view model = std::string_view(record).substr(kModelOffset, kModelLength);
    if (SameValues(LookUpRated(load.data, code, model).values, values)) return {RatedOutcome::Unchanged, {}};
    // The change is made on a copy, leaving load.data to show whether the file would differ at
    // all.
    RatedData data = load.data;
    PutRated(data, code, model, values);
    if (SameRatedData(data, load.data)) return {RatedOutcome::Unchanged, {}};
    if (const std::error_code e = SaveRatedData(path, data)) return Failed(cli::SystemError(path, e.value()));
    return {RatedOutcome::Written, {}};
}

}  // namespace tvk::workbench
