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
#include "plot_file/design_graph.h"
#include "service/archive_image.h"
#include "programs/tarvek_cli/command_line.h"
#include "service/driver_views.h"
#include "service/import_rows.h"
#include "service/input_rows.h"
#include "service/messages.h"
#include "service/plain_text.h"
#include "service/rated_messages.h"
#include "service/sheet_completion.h"
#include "workbench/driver_store.h"
#include "workbench/driver_tag.h"
#include "workbench/private_folder.h"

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

// The options each design command takes from a page: every option but
// those naming files and the output form, which the workbench chooses.
const std::vector<std::string>& DesignOptions(DesignKind kind) {
    static const std::vector<std::string> closed = {"pmax", "flm", "fc",    "vb",    "ra",           "from", "to",
                                                    "xlin", "pe",  "le",    "wall",  "ratio", "driver-volume"};
    static const std::vector<std::string> reflex = {"pmax", "flm", "ra", "align", "ql",    "vb",           "fb", "dt",
                                                    "from", "to",  "xlin", "pe", "le", "wall", "ratio", "driver-volume"};
    return kind == DesignKind::Closed ? closed : reflex;
}

// The options of a plot beside the design's: the kind of graph.
bool IsPlotOption(const std::string& name) { return name == "graph"; }

// One argument, so that a value starting with "-" stays a value.
std::string OptionArgument(const std::string& name, const std::string& text) { return "--" + name + "=" + text; }

// The command line of a design, or the unknown input's name in `bad`.
std::vector<std::string> DesignArgs(DesignKind kind, const DesignInputs& inputs, bool plot, std::string& bad) {
    std::vector<std::string> args = {kind == DesignKind::Closed ? "closed" : "reflex"};
    std::string code;
    const auto& known = DesignOptions(kind);
    for (const auto& [name, text] : inputs) {
        if (name == "code") {
            code = text;
        } else if (std::find(known.begin(), known.end(), name) != known.end() || (plot && IsPlotOption(name))) {
            args.push_back(OptionArgument(name, text));
        } else {
            bad = name;
        }
    }
    // The code goes as the command's first argument; a text that is not a
    // number could be read there as an option, so it goes as it is only
    // when it is digits (the command checks the range).
    const bool digits = !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) bad = "code";
    args.insert(args.begin() + 1, code);
    return args;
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
    using namespace tvk::service;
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

Answer BadDesignInput(const std::string& name) {
    return Answer{Outcome::BadInput, "",
                  name == "code" ? "code: not a driver code (1 to 999)\n" : "unknown input \"" + service::Shown(name) + "\"\n",
                  {}};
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
        a.body = service::DriverJson(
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
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms) {
    // The folders of a workbench that was killed in the middle of an answer.
    PrivateFolder::SweepLeftBehind();
}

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
    service::LockedArchive archive;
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
    (void)service::ReportUnreadRated(archive_, rated, unread);
    service::ReportIgnoredRated(archive_, rated, unread, code);
    a.error = unread.str();
    while (!a.error.empty() && a.error.back() == '\n') a.error.pop_back();
    const std::string record = archive.image().Record(code);
    a.outcome = Outcome::Done;
    a.body = service::DriverJson(record, LookUpRated(rated.data, code, record.substr(kModelOffset, kModelLength)));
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

Answer CommandBridge::Design(DesignKind kind, const DesignInputs& inputs) const {
    std::string bad;
    std::vector<std::string> args = DesignArgs(kind, inputs, false, bad);
    if (!bad.empty()) return BadDesignInput(bad);
    args.push_back("--json");
    return Run(args);
}

// A design run with `option` naming file `name` of a private folder: what
// the command wrote there as the body, its messages naming `shown_as`.
Answer CommandBridge::DesignFile(DesignKind kind, const DesignInputs& inputs, bool plot, const char* option,
                                 const char* name, const char* shown_as) const {
    std::string bad;
    std::vector<std::string> args = DesignArgs(kind, inputs, plot, bad);
    if (!bad.empty()) return BadDesignInput(bad);
    PrivateFolder folder;
    if (!folder.ok()) return Answer{Outcome::Failed, "", "no room for the command's file", {}};
    const std::string file = folder.File(name);
    args.push_back(OptionArgument(option, file));
    Answer a = Run(args);
    a.body = a.outcome == Outcome::Done ? folder.Read(name) : "";
    ReplaceAll(a.error, file, shown_as);
    return a;
}

Answer CommandBridge::Plot(DesignKind kind, const DesignInputs& inputs) const {
    return DesignFile(kind, inputs, true, "plot", "plot.svg", "the plot");
}

Answer CommandBridge::Curves(DesignKind kind, const DesignInputs& inputs) const {
    return DesignFile(kind, inputs, false, "curves", "curves.json", "the curves");
}

Answer CommandBridge::Saved(DesignKind kind, const DesignInputs& inputs) const {
    return DesignFile(kind, inputs, false, "save", "design.json", "the design");
}

Answer CommandBridge::Overlay(const std::vector<std::string>& designs, const DesignInputs& plot_inputs) const {
    PrivateFolder folder;
    if (!folder.ok()) return Answer{Outcome::Failed, "", "no room for the command's files", {}};
    std::vector<std::string> args = {"plot"};
    for (const auto& [name, text] : plot_inputs) {
        if (name != "graph" && name != "from" && name != "to") return BadDesignInput(name);
        args.push_back(OptionArgument(name, text));
    }
    // Each design a file named after its place in the legend ("1: ...");
    // beyond the most the command draws it refuses by their count alone,
    // so no file is written for them.
    const bool drawable = designs.size() <= size_t(kMostOverlaid);
    std::vector<std::string> files;
    for (size_t i = 0; i < designs.size(); ++i) {
        const std::string name = std::to_string(i + 1) + ".json";
        if (drawable && !folder.Write(name, designs[i]))
            return Answer{Outcome::Failed, "", "no room for the designs to draw", {}};
        files.push_back(folder.File(name));
        args.push_back(files.back());
    }
    const std::string plot = folder.File("plot.svg");
    args.push_back(OptionArgument("plot", plot));
    Answer a = Run(args);
    a.body = a.outcome == Outcome::Done ? folder.Read("plot.svg") : "";
    ReplaceAll(a.error, plot, "the plot");
    for (size_t i = 0; i < files.size(); ++i) ReplaceAll(a.error, files[i], "design " + std::to_string(i + 1));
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
