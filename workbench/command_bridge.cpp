#include "workbench/command_bridge.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

#include "archive/driver_record.h"
#include "archive/mbf.h"
#include "archive/rated_data.h"
#include "core/failure.h"
#include "platform/files/file_descriptor.h"
#include "platform/settings.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/command_line.h"
#include "programs/tarvek_cli/driver_views.h"
#include "programs/tarvek_cli/import_rows.h"
#include "programs/tarvek_cli/input_rows.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/plain_text.h"
#include "programs/tarvek_cli/rated_messages.h"
#include "programs/tarvek_cli/sheet_completion.h"
#include "workbench/driver_store.h"
#include "workbench/driver_tag.h"

namespace tvk::workbench {

namespace {

// The name an uploaded file goes by in the import's row report.
constexpr const char* kUploadName = "upload";
// The name a driver sent by a page goes by in its fault report.
constexpr const char* kDriverName = "driver";

Outcome OfStatus(int status) {
    return status == 0 ? Outcome::Done : status == 2 ? Outcome::BadInput : Outcome::Refused;
}

// The command's message without its advice to run --help, which a page
// cannot follow.
std::string WithoutHelpAdvice(std::string text) {
    const std::string advice = "Run with --help for more information.\n";
    for (size_t at; (at = text.find(advice)) != std::string::npos;) text.erase(at, advice.size());
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

// A file the command can read that lives only in memory: the import reads
// its input from a path, and no path of the request reaches the disk.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes) : fd_(::memfd_create("tarvek-upload", MFD_CLOEXEC)) {
        for (size_t done = 0; fd_ && done < bytes.size();) {
            const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
            if (n <= 0) (void)fd_.Close();
            else done += size_t(n);
        }
    }
    bool ok() const { return fd_.valid(); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_.get()); }

private:
    FileDescriptor fd_;
};

// The record a driver sent by a page stands for, and its rated data,
// checked as an import row.
bool DriverFromJson(int code, const std::string& json, bool derive, DriverRecord& out, RatedValues& rated,
                    std::string& faults) {
    using namespace tvk::cli;
    InputTable table;
    InputError bad;
    std::ostringstream report;
    if (!ReadInputRows("[" + json + "]", table, bad) || table.csv || table.rows.size() != 1) {
        if (bad.reason.empty()) bad.reason = "not one driver as a JSON object";
        Report(report, kDriverName, bad);
        faults = report.str();
        return false;
    }
    // The values derived on reading are shown, never stored, and the model
    // a stale entry of the side file was written for is the side file's
    // own: left out.  The rated data are read as an import row's, for the
    // side file.
    static constexpr std::string_view kNotOfTheRecord[] = {"SD", "MSKG", "P283", "RATED_STALE_MODEL"};
    auto& cells = table.rows[0].cells;
    std::vector<InputError> errors = table.unread;
    for (const InputCell& c : cells) {
        std::string reason = ControlCharacterRefusal("the name of a value", c.name);
        if (reason.empty() && c.kind == CellKind::Text) reason = ControlCharacterRefusal(c.name, c.text);
        if (!reason.empty()) errors.push_back({c.line, "", reason});
    }
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [](const InputCell& c) {
                                   return std::find(std::begin(kNotOfTheRecord), std::end(kNotOfTheRecord), c.name) !=
                                          std::end(kNotOfTheRecord);
                               }),
                cells.end());
    std::vector<ImportedDriver> drivers;
    if (errors.empty()) CheckRows(table, derive, drivers, errors);
    if (errors.empty() && drivers.size() == 1 && drivers[0].code != code)
        errors.push_back({drivers[0].line, "code", "the code is not the one of the driver's address"});
    if (errors.empty()) rated = drivers[0].rated;
    if (errors.empty() && derive) {
        std::string field, reason;
        if (!CompleteFromDataSheet(drivers[0], out, field, reason)) errors.push_back({drivers[0].line, field, reason});
    } else if (errors.empty()) {
        const ImportedDriver& d = drivers[0];
        out.code = int16_t(d.code);
        out.model = d.model;
        out.model.resize(kModelLength, ' ');
        for (size_t i = 0; i < kRecordValues.size(); ++i) out.*kRecordValues[i] = FromMbf(d.values[i].data());
    }
    for (const InputError& e : errors) Report(report, kDriverName, e);
    faults = report.str();
    return errors.empty();
}

// The record bytes of a driver sent by a page; false with the fault when a
// value has no form in the archive's numbers.
bool RecordBytes(const DriverRecord& d, std::string& bytes, std::string& faults) {
    uint8_t record[kRecordSize];
    try {
        EncodeRecord(d, record, 0);
    } catch (const Failure&) {
        faults = std::string(kDriverName) + ": a value lies beyond the archive's number range\n";
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(record), kRecordSize);
    return true;
}

// The answer of a save: the driver as this save stored it (the bytes it
// wrote under its lock, not read again once another program may have
// written after it), and its validator.
Answer OfStore(int code, const StoredDriver& s) {
    Answer a;
    a.tag = DriverTag(RecordTag(s.record), s.rated, code);
    a.error = s.reason;
    switch (s.outcome) {
    case StoreOutcome::Saved:
        a.outcome = Outcome::Done;
        a.body = cli::DriverJson(
            s.record, LookUpRated(s.rated, code, std::string_view(s.record).substr(kModelOffset, kModelLength)));
        break;
    case StoreOutcome::Missing: a.outcome = Outcome::Missing; break;
    case StoreOutcome::Changed: a.outcome = Outcome::Changed; break;
    case StoreOutcome::Failed: a.outcome = Outcome::Failed; break;
    }
    return a;
}

}  // namespace

CommandBridge::CommandBridge(std::string archive, int lock_wait_ms)
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms) {}

Answer CommandBridge::Run(std::vector<std::string> args) const {
    args.insert(args.begin(), "tarvek");
    args.push_back("--archive=" + archive_);
    Settings settings;
    settings.archive_path = archive_;
    settings.lock_wait_ms = lock_wait_ms_;
    std::ostringstream out, err;
    const int status = cli::RunCommandLine(args, settings, out, err, [] { return std::string("no suite here"); });
    return Answer{OfStatus(status), out.str(), WithoutHelpAdvice(err.str()), {}};
}

Answer CommandBridge::Drivers() const {
    Answer a = Run({"drivers", "--json"});
    if (a.outcome == Outcome::Refused) a.outcome = Outcome::Failed;
    return a;
}

Answer CommandBridge::Export(bool json) const {
    Answer a = Run({"export", json ? "--format=json" : "--format=csv"});
    if (a.outcome == Outcome::Refused) a.outcome = Outcome::Failed;
    return a;
}

Answer CommandBridge::Driver(int code) const {
    // Read once: the JSON and the tag from the same bytes.
    cli::LockedArchive archive;
    Answer a;
    if (const Result<void> opened = archive.Open(archive_, false, lock_wait_ms_); !opened) {
        a.error = opened.why().text;
        a.outcome = Outcome::Failed;
        return a;
    }
    if (!archive.image().Used(code)) {
        a.outcome = Outcome::Missing;
        a.error = "no driver with code " + std::to_string(code);
        return a;
    }
    // The rated data under the same read lock, so that the two agree.
    const RatedDataLoad rated = LoadRatedData(RatedDataPath(archive_));
    // The record is shown whatever the side file holds, as `show` shows
    // it: what cannot be used of the side file is only told, beside it.
    std::ostringstream unread;
    (void)cli::ReportUnreadRated(archive_, rated, unread);
    cli::ReportIgnoredRated(archive_, rated, unread, code);
    a.error = unread.str();
    while (!a.error.empty() && a.error.back() == '\n') a.error.pop_back();
    const std::string record = archive.image().Record(code);
    a.outcome = Outcome::Done;
    a.body = cli::DriverJson(record, LookUpRated(rated.data, code, record.substr(kModelOffset, kModelLength)));
    a.tag = DriverTag(RecordTag(record), rated.data, code);
    return a;
}

Answer CommandBridge::Import(const std::string& text, bool replace, bool derive, bool dry_run) const {
    MemoryFile file(text);
    if (!file.ok()) return Answer{Outcome::Failed, "", "the upload could not be kept in memory", {}};
    std::vector<std::string> args = {"import", file.path()};
    if (replace) args.push_back("--replace");
    if (derive) args.push_back("--derive");
    if (dry_run) args.push_back("--dry-run");
    Answer a = Run(args);
    ReplaceAll(a.body, file.path(), kUploadName);
    ReplaceAll(a.error, file.path(), kUploadName);
    return a;
}

Answer CommandBridge::Save(int code, const std::string& json, bool derive, const std::string& expected) const {
    DriverRecord d;
    RatedValues rated;
    std::string faults, record;
    if (!DriverFromJson(code, json, derive, d, rated, faults) || !RecordBytes(d, record, faults))
        return Answer{Outcome::Refused, "", faults, {}};
    // A save over what a page loaded needs its rated data too to be what
    // the page was shown, or the page's old values would replace another
    // page's newer ones; an insertion needs the code still free.
    LoadedDriver loaded;
    if (!expected.empty()) {
        const TagParts parts = SplitDriverTag(expected);
        loaded = {parts.record, parts.rated};
    }
    return OfStore(code, DriverStore(archive_, lock_wait_ms_).Save(code, record, rated, loaded));
}

Answer CommandBridge::Remove(int code, const std::string& expected) const {
    const Answer found = Driver(code);
    if (found.outcome != Outcome::Done) return found;
    DriverRecord freed;
    ClearDriver(freed, kKeepNothing);
    std::string record, faults;
    if (!RecordBytes(freed, record, faults)) return Answer{Outcome::Failed, "", faults, {}};
    // Deleting needs the record as loaded, whatever the side file says.
    return OfStore(code, DriverStore(archive_, lock_wait_ms_).Save(code, record, {}, {SplitDriverTag(expected).record, {}}));
}

}  // namespace tvk::workbench
