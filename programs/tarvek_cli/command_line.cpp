/*
 * Turns the arguments of the program into one command's run, or into the start of the suite when
 * no command is named. RunCommandLine builds a CLI11 parser, and one function a command adds a
 * subcommand and returns it paired with a closure that will run it. Parsing fills option structs
 * that the closures share, and the one archive path in the Context, so the closures read their
 * values at run time and not while they are built. After parsing, the given options are checked
 * for control characters, the parsed command's closure runs, and what it returns is the exit
 * status. Results go to the output stream and complaints to the error stream; bad usage gives
 * status 2, a refused output 1.
 */
#include "programs/tarvek_cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "service/archive_image.h"
#include "programs/tarvek_cli/bandpass_command.h"
#include "programs/tarvek_cli/box_chain_options.h"
#include "programs/tarvek_cli/closed_command.h"
#include "service/driver_views.h"
#include "programs/tarvek_cli/fit_command.h"
#include "service/driver_import.h"
#include "service/driver_operations.h"
#include "service/messages.h"
#include "programs/tarvek_cli/output_target.h"
#include "service/plain_text.h"
#include "programs/tarvek_cli/plot_command.h"
#include "programs/tarvek_cli/radiator_command.h"
#include "service/rated_messages.h"
#include "programs/tarvek_cli/reflex_command.h"
#include "programs/tarvek_cli/render_command.h"
#include "programs/tarvek_cli/samples_command.h"
#include "programs/tarvek_cli/whole_file.h"
#include "service/design_options.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// Results go to standard output, or to the file named, replaced whole.
int Deliver(const std::string& text, const std::string& output, std::ostream& out, std::ostream& err) {
    // An unset option arrives as "", so leaving out the file and naming "-" both mean the stream.
    // This branch reports success without looking at the stream's state.
    if (output.empty() || output == "-") {
        out << text;
        return 0;
    }
    // The failure is told here, so a caller has only to pass the status on; export returns it as
    // its own exit status.
    if (const Result<void> written = WriteFileWhole(output, text); !written) {
        err << Shown(written.why().text) << "\n";
        return 1;
    }
    return 0;
}

// The files a command would write, each refused, with nothing done, when
// it is no regular file or is one that the command or the suite reads.
bool RefusesOutputs(std::initializer_list<const std::string*> outputs, const std::string& archive,
                    std::ostream& err, std::initializer_list<ReadFile> read = {}) {
    // Stops at the first refusal, so one reason is told even when several outputs are bad. Callers
    // run this before their real work and return 1 on true. Options left unset come through as
    // empty names.
    for (const std::string* output : outputs)
        if (const std::string why = OutputRefusal(*output, archive, read); !why.empty()) {
            err << Shown(why) << "\n";
            return true;
        }
    return false;
}

// What every command shares: the archive (named before the command or
// after it), how long its lock is waited for, and the two streams.
struct Context {
    // Bound by reference to the --archive options, so it starts as the settings' path and has its
    // final value only once parsing is done. Read it in a command's run, not in the function that
    // adds the command.
    std::string archive;
    int wait_ms;
    std::ostream& out;
    std::ostream& err;
    const Settings& settings;  // the rest of the environment's settings
};

// A command's run once its options are parsed: the exit status.
using Runner = std::function<int()>;

// Each command is one function that adds the subcommand with its options
// and returns its run; the options live in the run's closure.
struct Command {
    // Owned by the parent CLI::App, so the pointer is good only while the parser built in
    // RunCommandLine lives.
    CLI::App* app;
    Runner run;
};

// The main parser and the subcommands bind the same string, which is what lets the option stand
// before or after the command. The default shown by --help is whatever c.archive holds at this
// moment. The type name also matters beyond the help: NamesAFile matches it to let the path hold
// control characters other than NUL.
void AddArchiveOption(CLI::App* app, Context& c) {
    app->add_option("--archive", c.archive, "the archive file (default: TARVEK_ARCHIVE, else ALTOP here)")
        ->capture_default_str()
        ->type_name("PATH");
}

// A subcommand with what every command takes: --archive and --version.
CLI::App* AddCommand(CLI::App& app, Context& c, const char* name, const char* description) {
    // Commands made here get their own --version and --archive. AddServe goes round this function
    // on purpose, as its arguments must stay unparsed.
    CLI::App* sub = app.add_subcommand(name, description);
    sub->set_version_flag("--version", kVersionText);
    AddArchiveOption(sub, c);
    return sub;
}

// The code of a driver: a number, then one from 1 to 999.
void AddCodeArgument(CLI::App* sub, int& code) {
    // A CLI11 validator accepts by returning an empty string; other text becomes the error. Text
    // that is no integer, such as "abc", fails the cast, and 0 fails the range, so both get the
    // same message in place of the library's conversion error.
    const CLI::Validator driver_code(
        [](std::string& text) -> std::string {
            int value = 0;
            const bool number = CLI::detail::lexical_cast(text, value);
            return number && value >= 1 && value <= kArchiveRecords ? "" : "not a driver code (1 to " + std::to_string(kArchiveRecords) + ")";
        },
        "", "driver code");
    // Being required and checked during parsing, the code is in range by the time a command's run
    // sees it.
    sub->add_option("CODE", code, "the driver's code")->required()->check(driver_code);
}

// Takes its place from two sources: the environment's settings for everything but the archive, and
// the parsed --archive for that.
Command AddSamples(CLI::App& app, Context& c) {
    CLI::App* sub =
        AddCommand(app, c, "samples", "a new archive holding the five sample drivers (an existing one is never touched)");
    auto o = std::make_shared<SamplesOptions>();
    sub->add_flag("--if-missing", o->if_missing, "an archive already there is no refusal: it is left as it is");
    return {sub, [&c, o] {
                o->settings = c.settings;  // the printer, for telling where printouts go
                // Must follow the copy of the settings, which would otherwise put the settings'
                // archive back over the one named on the command line.
                o->settings.archive_path = c.archive;
                // The error-code form does not throw when the current folder cannot be told; the
                // folder is then left empty.
                std::error_code ec;
                o->folder = std::filesystem::current_path(ec).string();
                return RunSamples(*o, c.out, c.err);
            }};
}

// A service's answer on the command's streams: the report encoded on
// standard output and what it tells beside it on standard error, or the
// error's words (after `prefix`); the exit status of either.
template <typename Report, typename Encode>
int Tell(const ServiceResult<Report>& answer, Encode&& encode, const Context& c, const std::string& prefix = "") {
    // On failure the encoder is not called, so nothing of a report reaches standard output, and
    // the status follows from the kind of error. On success the encoder's own return value is the
    // status, which lets a failed write still end the command with an error.
    if (!answer) {
        c.err << prefix << Sentence(answer.why()) << "\n";
        return AnswerFor(answer.why().kind).exit_status;
    }
    return encode(*answer);
}

// Called from the runs, after parsing, so that the path is the one the user named.
ArchivePlace PlaceOf(const Context& c) { return {c.archive, c.wait_ms}; }

// The simplest of the listing commands: one service call, whose report is encoded as a table or as
// JSON by the flag.
Command AddDrivers(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "drivers", "the drivers in the archive: code, model, FS, QTS, VAS, RE, DE");
    // Held by shared pointer because CLI11 writes through the reference during parsing, after this
    // function has returned. The closure's copy of the pointer keeps the flag alive until the run;
    // a local variable would dangle. The option structs of the other commands are held this way
    // for the same reason.
    auto json = std::make_shared<bool>(false);
    sub->add_flag("--json", *json, "a JSON array in place of the table");
    return {sub, [&c, json] {
                return Tell(ListDrivers(PlaceOf(c)), [&](const DriverList& list) {
                    c.out << (*json ? DriverListJson(list) : DriverListText(list));
                    return 0;
                }, c);
            }};
}

// Prints the report on standard output and the notices on standard error, so that --json output
// can be piped on without stray lines.
Command AddShow(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "show", "one driver's sixteen values and what the suite derives from them");
    struct Options {
        int code = 0;
        bool json = false;
    };
    auto o = std::make_shared<Options>();
    AddCodeArgument(sub, o->code);
    sub->add_flag("--json", o->json, "a JSON object in place of the table");
    return {sub, [&c, o] {
                // The result is kept in a variable because it is used twice: first to see whether
                // the failure is the missing driver, told by comparing its reason with that of a
                // NoDriverError made for the same code, and then by Tell.
                const ServiceResult<DriverReport> shown = ShowDriver(PlaceOf(c), o->code);
                // A missing driver is told as the archive's, as the command tells its other faults.
                const bool missing = !shown && shown.why().reason == NoDriverError(o->code).reason;
                // For a missing driver the message starts with the archive's path and a colon; for
                // other failures the prefix is empty.
                return Tell(shown, [&](const DriverReport& driver) {
                    c.out << (o->json ? DriverJson(driver) : DriverText(driver));
                    c.err << driver.notices;
                    return 0;
                }, c, missing ? Shown(c.archive) + ": " : "");
            }};
}

// The order is check the output, read the archive, tell the notices, then write, so an output that
// is refused costs no reading.
Command AddExport(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "export", "every driver of the archive, as CSV or JSON");
    struct Options {
        std::string format = "csv", output;
    };
    auto o = std::make_shared<Options>();
    // The check is case-sensitive and refuses other words while parsing, so the run can compare
    // with "json" alone and take the rest as CSV.
    sub->add_option("--format", o->format, "csv or json")->check(CLI::IsMember({"csv", "json"}))->capture_default_str();
    sub->add_option("--output", o->output, "the file to write (default: standard output)")->type_name("FILE");
    return {sub, [&c, o] {
                if (RefusesOutputs({&o->output}, c.archive, c.err)) return 1;
                return Tell(ExportDrivers(PlaceOf(c)), [&](const DriverExport& drivers) {
                    c.err << drivers.notices;
                    // With --output left out the text goes to standard output, while the notices
                    // have gone to standard error and cannot mix with the data.
                    return Deliver(o->format == "json" ? ExportJson(drivers) : ExportCsv(drivers), o->output, c.out, c.err);
                }, c);
            }};
}

// Reads the whole file into the request before the service is given the archive, so an unreadable
// file ends the command before the import begins.
Command AddImport(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(
        app, c, "import", "drivers from a CSV or JSON file into the archive (every row checked before anything is written)");
    struct Options {
        std::string file, derive;
        ImportRequest request;
    };
    auto o = std::make_shared<Options>();
    sub->add_option("FILE", o->file, "CSV with a header row, or a JSON array of objects")->required()->type_name("FILE");
    sub->add_flag("--replace", o->request.replace, "overwrite drivers whose codes are already used");
    // The braces give the value a bare flag stores: --derive stores "missing", --derive=form
    // stores "form", and leaving it out keeps "".
    CLI::Option* derive =
        sub->add_flag("--derive{missing}", o->derive,
                      "complete the values the given ones determine, keeping those given (the default); "
                      "--derive=form completes them as TVKARCH's data-sheet entry does, which may change them")
            ->check(CLI::IsMember({"missing", "form"}));
    // Contradicts --derive, so giving both is refused by the parser and the request never carries
    // the two together by way of these options.
    sub->add_flag("--as-is", o->request.as_is, "store the rows untouched, completing nothing")->excludes(derive);
    sub->add_flag("--dry-run", o->request.dry_run,
                  "check the file and tell what would be imported, each value typed or derived; write nothing");
    return {sub, [&c, o] {
                o->request.source = o->file;
                // Only "form" is tested, which makes "missing" and an absent --derive the same
                // request. That is why the help can call the first the default.
                o->request.form = o->derive == "form";
                // The size limit is passed to the reader; a failure is told and ends the run with
                // status 1.
                Result<std::string> text = ReadInputFile(o->file, kImportFileLimit);
                if (!text) {
                    c.err << text.why().text << "\n";
                    return 1;
                }
                o->request.text = std::move(text).value();
                return Tell(ImportDrivers(PlaceOf(c), o->request), [&](const ImportReport& done) {
                    c.out << done.report;
                    c.err << done.notices;
                    return 0;
                }, c);
            }};
}

// Renders through RunRender, with the page size settled in three steps: the setting, then --page
// over it, then the name handed on as text.
Command AddRender(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "render", "a printout sent to a file printer, as PDF or text pages");
    struct Options {
        std::string job, rendered, page;
    };
    auto o = std::make_shared<Options>();
    // Set before parsing, so a --page that is given replaces it and one left out leaves the
    // setting in force.
    o->page = c.settings.page_size;
    sub->add_option("JOBFILE", o->job, "the printer file (the default printer writes PRN beside the archive)")
        ->required()
        ->type_name("FILE");
    sub->add_option("OUTPUT", o->rendered, "the pages to write: a .pdf or .txt file")->required()->type_name("FILE");
    sub->add_option("--page", o->page, "a4 or letter, in any letter case (default: TARVEK_PAGE, else a4)")
        ->check(CLI::Validator([](std::string& name) { return PageSizeNamed(name) ? "" : UnknownPageSize(name); },
                               "a4|letter"));
    return {sub, [&c, o] {
                // The printout is listed as a file being read, so that naming the same file as
                // OUTPUT is refused instead of the pages replacing their own source.
                if (RefusesOutputs({&o->rendered}, c.archive, c.err, {{o->job, "the printout being rendered"}})) return 1;
                return RunRender(o->job, o->rendered, o->page, c.archive, c.out, c.err);
            }};
}

// A design's option as its table has it: the help, the placeholder, and
// the default (given to the variable and shown by --help).
CLI::Option* AddDesignOption(CLI::App* sub, std::span<const service::DesignOption> table, std::string_view name,
                             std::string& into) {
    // The command's own table comes first, so it can word an option its own way; the graph's table
    // is the fallback for names the first lacks.
    const service::DesignOption* o = service::OptionNamed(table, name);
    // The name has to be in one of the two tables, since the entry is used from here on without a
    // test. A new option needs its table entry before it is added by name.
    if (!o) o = service::OptionNamed(service::GraphOptions(), name);
    CLI::Option* option = sub->add_option("--" + std::string(name), into, std::string(o->help));
    option->type_name(std::string(o->type_name));
    // An option with no default text leaves the variable as its struct set it and shows no
    // default. Otherwise the table's text replaces the struct's initial value, and it must be
    // assigned before capture_default_str, which reads the variable as it stands.
    if (!o->default_text.empty()) {
        into = std::string(o->default_text);
        option->capture_default_str();
    }
    return option;
}

// The options of the amplifier and the graph, which both designers take.
template <typename Options>
void AddPowerOptions(CLI::App* sub, std::span<const service::DesignOption> table, Options& o) {
    // A template because the option structs need nothing in common here but members named pmax and
    // flm. The option is not marked required, as the drive may come from --volts.
    AddDesignOption(sub, table, "pmax", o.pmax);  // or --volts, which the chain's options read
    AddDesignOption(sub, table, "flm", o.flm)->required();
}

template <typename Options>
void AddGraphRange(CLI::App* sub, Options& o) {
    // Both ends come from the graph's table, whichever command asks, so the commands share one
    // wording and one default for the range.
    AddDesignOption(sub, service::GraphOptions(), "from", o.from);
    AddDesignOption(sub, service::GraphOptions(), "to", o.to);
}

// The analyses beyond the panels and the files of a design, which both
// designers take.
void AddAnalysisOptions(CLI::App* sub, std::span<const service::DesignOption> table, AnalysisOptions& a,
                        CLI::Option* plot) {
    // The values stay text here; only the names and the rules between options are settled while
    // parsing.
    AddDesignOption(sub, table, "xlin", a.xlin);
    AddDesignOption(sub, table, "pe", a.pe);
    AddDesignOption(sub, table, "le", a.le);
    AddDesignOption(sub, table, "wall", a.wall);
    AddDesignOption(sub, table, "ratio", a.ratio);
    AddDesignOption(sub, table, "driver-volume", a.driver_volume);
    // A range of 10 to 1000 Hz spans log2(100) = 6.64 octaves, so at 48 points an octave the file
    // holds about 319 steps.
    sub->add_option("--curves", a.curves, "the curves at 48 points an octave, from --from to --to, as .csv or .json")
        ->type_name("FILE");
    // Giving --graph without --plot is refused by the parser. This is why the caller must create
    // its --plot option first and pass it in.
    AddDesignOption(sub, table, "graph", a.graph)->needs(plot);
    sub->add_option("--save", a.save, "the design's inputs as a .json file, for tarvek plot")->type_name("FILE");
}

// Registers the options, then checks in the run what the parser cannot say by itself: that one of
// the two ways to give the box was used.
Command AddClosed(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "closed", "TVKCLOSE's closed box: every value of its result panel, and the analyses beyond it");
    auto o = std::make_shared<ClosedOptions>();
    const auto table = service::ClosedDesignOptions();
    AddCodeArgument(sub, o->code);
    AddPowerOptions(sub, table, *o);
    auto* fc = AddDesignOption(sub, table, "fc", o->fc);
    auto* vb = AddDesignOption(sub, table, "vb", o->vb);
    // Covers the case of both being given, in either order; the case of neither is left for the
    // run to catch.
    fc->excludes(vb);
    AddDesignOption(sub, table, "ra", o->ra);
    sub->add_flag("--json", o->json, "JSON in place of the listing");
    auto* plot = sub->add_option("--plot", o->plot,
                                 "the graph as an .svg, .pdf or .png file; with a range, up to 12 steps in one graph")
                     ->type_name("FILE");
    AddGraphRange(sub, *o);
    AddAnalysisOptions(sub, table, o->analysis, plot);
    sub->add_option("--columns", o->columns,
                    "with a range, the values its table shows (default: the result panel's, PMAX to SPLA)")
        ->type_name("NAME,...");
    AddBuildChainOptions(sub, table, o->extra);
    return {sub, [&c, o] {
                // Comes before the test of the box, so a command with both faults is told of the
                // output and ends with 1, not 2.
                if (RefusesOutputs({&o->plot, &o->analysis.curves, &o->analysis.save}, c.archive, c.err)) return 1;
                // True when both texts are empty or both are filled. It relies on fc and vb having
                // no default text in the table: a default for either would make the box look given
                // when it was not.
                if (o->fc.empty() == o->vb.empty()) {
                    c.err << "tarvek closed: give the box by --fc or by --vb\nRun with --help for more information.\n";
                    return 2;
                }
                // Copied now because the struct is what RunClosed sees, and the path was not final
                // when the struct was made.
                o->archive = c.archive;
                o->lock_wait_ms = c.wait_ms;
                return RunClosed(*o, c.out, c.err);
            }};
}

// Accepts two ways to describe the box, a named alignment or three values by hand, and tells them
// apart by whether align is empty.
Command AddReflex(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "reflex", "TVKREFLX's reflex box: a standard alignment, or a box set by hand, and the analyses beyond it");
    auto o = std::make_shared<ReflexOptions>();
    const auto table = service::ReflexDesignOptions();
    AddCodeArgument(sub, o->code);
    AddPowerOptions(sub, table, *o);
    AddDesignOption(sub, table, "ra", o->ra);
    auto* align =
        AddDesignOption(sub, table, "align", o->align)->check(CLI::IsMember({"QB3", "B4", "C4"}, CLI::ignore_case));
    AddDesignOption(sub, table, "ql", o->ql);
    auto* vb = AddDesignOption(sub, table, "vb", o->vb);
    auto* fb = AddDesignOption(sub, table, "fb", o->fb);
    // An alignment cannot be combined with a volume or a tuning. --ql is not excluded, so it may
    // go with either way.
    align->excludes(vb)->excludes(fb);
    AddDesignOption(sub, table, "dt", o->dt);
    sub->add_flag("--json", o->json, "JSON in place of the listing");
    auto* plot = sub->add_option("--plot", o->plot, "the graph as an .svg, .pdf or .png file")->type_name("FILE");
    AddGraphRange(sub, *o);
    AddAnalysisOptions(sub, table, o->analysis, plot);
    sub->add_option("--columns", o->columns,
                    "with a range, the values its table shows (default VB,FB,F3_CURVE,XMAX,VP_MAX,P_XLIN,BOX_OUTER)")
        ->type_name("NAME,...");
    sub->add_option("--port-axis", o->analysis.port_axis,
                    "the inner dimension the port tube runs along: H, W or D (a front port runs along the depth)")
        ->capture_default_str()
        ->type_name("H|W|D");
    AddBuildChainOptions(sub, table, o->extra);
    return {sub, [&c, o] {
                if (RefusesOutputs({&o->plot, &o->analysis.curves, &o->analysis.save}, c.archive, c.err)) return 1;
                // By hand, the three values are needed together: --vb 50 --fb 30 with --ql empty
                // is refused with status 2. With --align given the test is skipped.
                if (o->align.empty() && (o->vb.empty() || o->fb.empty() || o->ql.empty())) {
                    c.err << "tarvek reflex: give --align QB3|B4|C4, or --vb, --fb and --ql for a box set by hand\n"
                             "Run with --help for more information.\n";
                    return 2;
                }
                // The check ignores case, so "qb3" is accepted and reaches RunReflex as "QB3". The
                // cast is needed because toupper is undefined for a negative char.
                for (char& ch : o->align) ch = char(std::toupper(static_cast<unsigned char>(ch)));
                o->archive = c.archive;
                o->lock_wait_ms = c.wait_ms;
                return RunReflex(*o, c.out, c.err);
            }};
}

// What the boxes of the acoustic model share: the driver, the amplifier,
// the drivers and ports beyond one and the signal chain, the files and
// the range's columns.
void AddModelOptions(CLI::App* sub, std::span<const service::DesignOption> table, ModelOptions& o, bool ports,
                     const std::vector<std::string>& columns) {
    // Joins the default columns for the help text, with no comma before the first: VB and FB
    // become "VB,FB".
    std::string shown;
    for (const std::string& c : columns) shown += (shown.empty() ? "" : ",") + c;
    AddCodeArgument(sub, o.code);
    AddPowerOptions(sub, table, o);
    AddDesignOption(sub, table, "ra", o.ra);
    AddDesignOption(sub, table, "ql", o.ql);
    // A box without port tubes passes false, and --port-axis is then an unknown option for that
    // command.
    if (ports)
        sub->add_option("--port-axis", o.analysis.port_axis,
                        "the inner dimension the port tube runs along: H, W or D (a front port runs along the depth)")
            ->capture_default_str()
            ->type_name("H|W|D");
    sub->add_flag("--json", o.json, "JSON in place of the listing");
    // Made before AddAnalysisOptions, which needs it to tie --graph to it.
    auto* plot = sub->add_option("--plot", o.plot, "the graph as an .svg, .pdf or .png file")->type_name("FILE");
    AddGraphRange(sub, o);
    AddAnalysisOptions(sub, table, o.analysis, plot);
    sub->add_option("--columns", o.columns, "with a range, the values its table shows (default " + shown + ")")
        ->type_name("NAME,...");
    AddBuildChainOptions(sub, table, o.extra);
}

// The model's run once parsed: the files checked, the archive given.
template <typename Options, typename Run>
Runner ModelRunner(Context& c, std::shared_ptr<Options> o, Run run) {
    // The closure shares ownership of the options but holds the Context by reference, so it must
    // run while RunCommandLine's frame is alive. Which box values were given is not tested here;
    // they go to the run as parsed.
    return [&c, o, run] {
        if (RefusesOutputs({&o->plot, &o->analysis.curves, &o->analysis.save}, c.archive, c.err)) return 1;
        o->archive = c.archive;
        o->lock_wait_ms = c.wait_ms;
        return run(*o, c.out, c.err);
    };
}

// Adds its own box options first and the shared ones after, the order in which --help lists them.
Command AddBandPass(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "bandpass",
                               "a band-pass box: 4th order (a sealed rear chamber, a vented front one heard through "
                               "its port) or 6th order (both vented), by hand or from the gain wanted");
    auto o = std::make_shared<BandPassOptions>();
    const auto table = service::BandPassDesignOptions();
    AddDesignOption(sub, table, "order", o->order)->check(CLI::IsMember({"4", "6"}));
    // Pairs option names with the strings they fill, and the names must be in the design table.
    // Only the first entry is spelt std::pair: it fixes the list's element type for the braced
    // ones that follow.
    for (const auto& [name, text] :
         {std::pair{"vr", &o->vr}, {"vf", &o->vf}, {"fb", &o->fb}, {"fbr", &o->fbr}, {"fbf", &o->fbf},
          {"gain", &o->gain}, {"s", &o->s}, {"dt", &o->dt}, {"dt-rear", &o->dt_rear}})
        AddDesignOption(sub, table, name, *text);
    // --s's default is the flat top of a design from targets; by hand it is not taken.
    o->s.clear();
    // The true asks for --port-axis, since both orders have at least one vented chamber.
    AddModelOptions(sub, table, *o, true, kBandPassRangeColumns);
    return {sub, ModelRunner(c, o, [](BandPassOptions& b, std::ostream& out, std::ostream& err) {
                // Puts the table's default back only for a design from a wanted gain: --gain
                // without --s gets the default, --gain with --s keeps the given one, and without
                // --gain an absent --s stays empty. The help shows the default all the same, as it
                // was captured before the string was cleared.
                if (!b.gain.empty() && b.s.empty()) b.s = std::string(service::OptionNamed(
                                                          service::BandPassDesignOptions(), "s")->default_text);
                return RunBandPass(b, out, err);
            })};
}

// Differs from the band-pass command in its tables and in having no rule of its own for the run:
// the options go to RunRadiator as parsed.
Command AddRadiator(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "radiator",
                               "a passive-radiator box: the radiator's mass tunes the box, set by hand, by the tuning "
                               "wanted or by a standard alignment");
    auto o = std::make_shared<RadiatorOptions>();
    const auto table = service::RadiatorDesignOptions();
    AddDesignOption(sub, table, "align", o->align)->check(CLI::IsMember({"QB3", "B4", "C4"}, CLI::ignore_case));
    for (const auto& [name, text] :
         {std::pair{"vb", &o->vb}, {"sp", &o->sp}, {"mmp", &o->mmp}, {"cmp", &o->cmp}, {"fp", &o->fp},
          {"qmp", &o->qmp}, {"count", &o->count}, {"added-mass", &o->added_mass}, {"fb", &o->fb},
          {"xmax-pr", &o->xmax_pr}})
        AddDesignOption(sub, table, name, *text);
    // The false leaves out --port-axis, as the radiator takes the place of a port tube.
    AddModelOptions(sub, table, *o, false, kRadiatorRangeColumns);
    return {sub, ModelRunner(c, o, [](RadiatorOptions& r, std::ostream& out, std::ostream& err) {
                return RunRadiator(r, out, err);
            })};
}

// Takes no code and no driver options: the designs come from the files named, and only the graph
// is chosen here.
Command AddPlot(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "plot", "designs kept by --save, made again and drawn in one graph");
    auto o = std::make_shared<PlotOptions>();
    sub->add_option("DESIGN", o->designs, "files that --save wrote, up to 12")->required()->type_name("DESIGN.json");
    // Needs no tie to --plot, unlike in the designers, because --plot is required below.
    AddDesignOption(sub, service::GraphOptions(), "graph", o->graph);
    sub->add_option("--plot", o->plot, "the graph as an .svg, .pdf or .png file")->required()->type_name("FILE");
    AddGraphRange(sub, *o);
    return {sub, [&c, o] {
                // One check for each design, as the list of files read is written out in the call
                // and cannot take a vector. DESIGN is required, so the loop runs at least once and
                // --plot is checked against the archive too.
                for (const std::string& design : o->designs)
                    if (RefusesOutputs({&o->plot}, c.archive, c.err, {{design, "a design to draw"}})) return 1;
                o->archive = c.archive;
                o->lock_wait_ms = c.wait_ms;
                return RunPlot(*o, c.out, c.err);
            }};
}

// Gathers the curves, what is known of the driver beforehand and where to keep the result; without
// --write the run is asked only to tell what it would store.
Command AddFit(CLI::App& app, Context& c) {
    CLI::App* sub = AddCommand(app, c, "fit",
                               "a driver's parameters from its measured impedance curves, and the driver kept in "
                               "the archive as TVKARCH's bench form keeps it");
    auto o = std::make_shared<FitOptions>();
    sub->add_option("FREE", o->free_curve, "the free-air impedance curve (frequency, magnitude, phase a line)")
        ->required()
        ->type_name("FREE.zma");
    sub->add_option("--coil", o->coil, "the voice coil: le (RE + LE) or lr2 (RE + LE + R2 || L2)")
        ->check(CLI::IsMember({"le", "lr2"}))
        ->capture_default_str();
    // By the rule in the help, a driver with an FS of 40 Hz is fitted from 10 to 400 Hz when this
    // is left out.
    sub->add_option("--band", o->band, "the frequencies fitted (default: FS/4 to 10 FS)")->type_name("FROM:TO");
    sub->add_option("--re", o->re, "the coil's resistance measured at DC, ohm (then not fitted)")->type_name("OHM");
    // Takes two words, the grams and then the file, so the vector ends up empty or with both. The
    // size tests in the run rest on this.
    auto* added = sub->add_option("--added-mass", o->added_mass, "the curve with G grams added to the cone")
                      ->expected(2)
                      ->type_name("G ADDED.zma");
    auto* box = sub->add_option("--test-box", o->test_box, "the curve in a sealed box of L litres")
                    ->expected(2)
                    ->type_name("L BOX.zma");
    // At most one second curve can be given, so the choice made in the run is never between two
    // files.
    added->excludes(box);
    auto* sd = sub->add_option("--sd", o->sd, "piston area, cm2")->type_name("CM2");
    // Area and diameter say the same thing in two ways, so the parser refuses them together.
    sub->add_option("--de", o->de, "equivalent piston diameter, mm")->type_name("MM")->excludes(sd);
    sub->add_option("--code", o->code, "the code to keep the driver under (1 to " + std::to_string(kArchiveRecords) + ")")
        ->check(CLI::Range(1, int(kArchiveRecords)))
        ->type_name("N");
    sub->add_option("--model", o->model, "the driver's model, up to 20 characters")->type_name("TEXT");
    sub->add_option("--store", o->store, "bench: the readings of the fitted curves, as TVKARCH's bench form; "
                                         "fitted: the fitted values, as its data-sheet form")
        ->check(CLI::IsMember({"bench", "fitted"}))
        ->capture_default_str();
    sub->add_flag("--write", o->write, "store the driver (without it, tell what would be stored)");
    sub->add_flag("--replace", o->replace, "overwrite a driver already under the code");
    sub->add_flag("--json", o->json, "JSON in place of the listing");
    sub->add_option("--plot", o->plot, "measured and fitted curves as an .svg, .pdf or .png file")->type_name("FILE");
    return {sub, [&c, o] {
                // The file is the second word of whichever pair was given, index 1; index 0 is the
                // mass or the volume. With neither pair the name is empty.
                const std::string second = o->added_mass.size() == 2  ? o->added_mass[1]
                                           : o->test_box.size() == 2 ? o->test_box[1]
                                                                     : std::string();
                // The measured curves count as files being read, so that --plot cannot name one of
                // them and replace the measurement.
                if (RefusesOutputs({&o->plot}, c.archive, c.err,
                                   {{o->free_curve, "the free-air curve"}, {second, "the second curve"}}))
                    return 1;
                o->archive = c.archive;
                o->lock_wait_ms = c.wait_ms;
                return RunFit(*o, c.out, c.err);
            }};
}

// The browser workbench reads its own options (and answers its own
// --help): the arguments after its name are handed on unparsed, with the
// archive named before them as its default.
Command AddServe(CLI::App& app, Context& c, const Serve& serve) {
    // Made without AddCommand, so an --archive or --version after the word serve is not taken
    // here.
    CLI::App* sub = app.add_subcommand("serve", "the archive and the designers on a web page of this machine");
    // prefix_command makes the library stop at the first word it does not know and keep the rest.
    // Clearing the help flag, which a subcommand inherits, lets --help pass on with them.
    sub->prefix_command()->set_help_flag();
    // An --archive given before serve is already in c.archive. When no serve function was supplied
    // the status is 2 and nothing is printed.
    return {sub, [&c, sub, serve] { return serve ? serve(sub->remaining(), c.archive, c.out, c.err) : 2; }};
}

// The commands in the order --help lists them.
constexpr Command (*kCommands[])(CLI::App&, Context&) = {
    AddSamples, AddDrivers, AddShow, AddExport, AddImport, AddRender, AddClosed, AddReflex, AddBandPass, AddRadiator, AddPlot, AddFit,
};

// Parses the command line; the exit status when that ends the run (help,
// version or bad usage).
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // CLI11 reports help and version by exceptions as well as errors, so all three endings are
    // sorted out in the handlers. ExtrasError derives from ParseError and has to be caught first.
    try {
        // Handed over as they are, not as C strings, so that a NUL inside
        // one is seen rather than ending it there.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // The library takes words from the back of the vector, hence the reversal: tarvek, show, 7
        // becomes 7, show, tarvek, and dropping the last leaves 7, show. An empty argument list is
        // left alone, as pop_back on it would be undefined.
        if (!reversed.empty()) reversed.pop_back();  // the program's name
        app.parse(reversed);
    } catch (const CLI::ExtrasError&) {
        // The words no option of the command takes, in the order given
        // (the library lists them reversed), and the command they came to.
        const CLI::App* command = &app;
        while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
        // The unknown words are joined by spaces into one message, so the user sees them together.
        std::string words;
        for (const std::string& w : command->remaining()) words += (words.empty() ? "" : " ") + w;
        // With an unknown --foo, "tarvek show 7 --foo" is told as "--foo: no option of tarvek
        // show", while "tarvek bogus" stays at the top and is told as "no command or option of
        // tarvek".
        const std::string name = command == &app ? "tarvek" : "tarvek " + command->get_name();
        err << "tarvek: " << Shown(words) << (command == &app ? ": no command or option of " : ": no option of ") << name << "\n";
        err << "Run " << name << " --help for its options.\n";
        return 2;
    } catch (const CLI::ParseError& e) {
        // Help and version carry the library's exit code 0. The other errors have differing codes
        // of its own, which are dropped for the one status 2.
        if (e.get_exit_code() == 0) {
            // --help or --version: on standard output.
            app.exit(e, out, err);
            return 0;
        }
        err << "tarvek: " << Shown(e.what()) << "\n";
        err << "Run with --help for more information.\n";
        return 2;
    }
    // No status means that parsing went well and the caller should go on to run something.
    return std::nullopt;
}

// The type names of the options that name files: a file's name may hold
// any character but a NUL, every other option is a text and holds none of
// the control characters.
constexpr std::string_view kFileTypeNames[] = {"FILE", "PATH", "DESIGN.json"};

// Compares the whole type name, and CLI11 appends the descriptions of an option's validators to
// it. Giving a file option a described check would therefore stop it from matching and put it
// under the stricter rule for texts.
bool NamesAFile(const CLI::Option& option) {
    return std::find(std::begin(kFileTypeNames), std::end(kFileTypeNames), option.get_type_name()) !=
           std::end(kFileTypeNames);
}

// The refusal of the first option of `app` given a control character, or
// "" when none was.
std::string ControlCharacterInOptions(const CLI::App& app) {
    constexpr std::string_view kNul("\0", 1);
    for (const CLI::Option* option : app.get_options())
        for (const std::string& given : option->results()) {
            // Looked for by find, since a std::string can hold a NUL in its middle and the
            // arguments were passed on at full length.
            const bool nul = given.find('\0') != std::string::npos;
            // A text option is checked whole. A file name is reduced to a lone NUL when it has one
            // and to nothing otherwise, so a tab is no ground for refusal in --output but is
            // checked for in --model. kNul is built with its length because a view made from the
            // literal alone would be empty.
            const std::string_view checked = !NamesAFile(*option) ? std::string_view(given) : nul ? kNul : "";
            if (std::string reason = ControlCharacterRefusal(option->get_name(), checked); !reason.empty()) return reason;
        }
    return "";
}

// No command: the suite starts, on the archive named if one is; the start
// returns only when it failed.
int StartTheSuite(const Context& c, const Settings& settings, const StartSuite& start_suite) {
    // start_suite takes no arguments, so a path that differs from the settings' is handed on
    // through the environment, replacing a value already there. An unchanged path leaves the
    // environment as it was.
    if (c.archive != settings.archive_path) ::setenv("TARVEK_ARCHIVE", c.archive.c_str(), 1);
    // Coming back at all means failure, and the returned text is the reason, so the status is 1
    // without a test.
    const std::string failure = start_suite();
    c.err << "tarvek: " << Shown(failure) << "\n";
    return 1;
}

}  // namespace

// The parser, the Context and the commands live in this frame, and the closures refer to the first
// two. A Command must therefore not be kept beyond this call.
int RunCommandLine(const std::vector<std::string>& args, const Settings& settings, std::ostream& out, std::ostream& err,
                   const StartSuite& start_suite, const Serve& serve) {
    CLI::App app{
        "The TARVEK " TVK_SUITE_VERSION
        " loudspeaker-enclosure suite from the command line: drivers in and out of the "
        "archive, closed and reflex box designs, printouts rendered.  With no command, the suite "
        "itself starts.",
        "tarvek"};
    app.set_version_flag("--version", kVersionText);
    // None is allowed, for starting the suite, and no more than one, so the loop below finds at
    // most one parsed command.
    app.require_subcommand(0, 1);

    // Seeded from the settings, which makes them the defaults that --archive replaces.
    Context c{settings.archive_path, settings.lock_wait_ms, out, err, settings};
    // Before any command, or with none: with none, the archive the suite
    // starts on.
    AddArchiveOption(&app, c);
    std::vector<Command> commands;
    // All commands must be added before parsing, and the order of the table is the order in the
    // help.
    for (auto add : kCommands) commands.push_back(add(app, c));
    // Added apart from the table, as it takes one argument more than the functions there, and
    // last, so it ends the list.
    commands.push_back(AddServe(app, c, serve));

    // Help, version and bad usage end here, before a command has run.
    if (const std::optional<int> status = Parse(app, args, out, err)) return *status;
    for (const Command& command : commands) {
        if (!command.app->parsed()) continue;
        // The main parser is looked at as well as the command because --archive may have been
        // given before the command's name, where its text is recorded on the main parser alone. A
        // refusal comes before the run, so nothing has been done yet.
        for (const CLI::App* given : {static_cast<const CLI::App*>(&app), static_cast<const CLI::App*>(command.app)})
            if (const std::string reason = ControlCharacterInOptions(*given); !reason.empty()) {
                err << "tarvek: " << reason << "\nRun with --help for more information.\n";
                return 2;
            }
        return command.run();
    }
    // Reached when the loop met no parsed command.
    return StartTheSuite(c, settings, start_suite);
}

}  // namespace tvk::cli
