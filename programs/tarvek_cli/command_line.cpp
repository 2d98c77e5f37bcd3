#include "programs/tarvek_cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdlib>

#include "platform/terminal/file_identity.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/whole_file.h"
#include "programs/tarvek_cli/closed_command.h"
#include "programs/tarvek_cli/driver_views.h"
#include "programs/tarvek_cli/import_command.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/reflex_command.h"
#include "programs/tarvek_cli/render_command.h"

namespace tvk::cli {

namespace {

// Results go to standard output, or to the file named, replaced whole.
int Deliver(const std::string& text, const std::string& output, std::ostream& out, std::ostream& err) {
    if (output.empty() || output == "-") {
        out << text;
        return 0;
    }
    std::string error;
    if (!WriteFileWhole(output, text, error)) {
        err << Shown(error) << "\n";
        return 1;
    }
    return 0;
}

// A file the command would write that is one it reads (the archive, the
// printout being rendered) would be destroyed by the writing: refused, with
// nothing done, whatever names or links lead to it.
struct InputFile {
    const std::string& path;
    const char* what;
};
bool WritesOverItsInput(const std::string& output, std::initializer_list<InputFile> inputs, std::ostream& err) {
    if (output.empty() || output == "-") return false;
    for (const InputFile& in : inputs) {
        if (!in.path.empty() && SameFile(output, in.path)) {
            err << Shown(output) << ": is " << in.what << " (" << Shown(in.path) << "); nothing written\n";
            return true;
        }
    }
    return false;
}

bool ReadArchive(const std::string& path, int wait_ms, ArchiveImage& image, std::ostream& err) {
    LockedArchive archive;
    std::string error;
    if (!archive.Open(path, false, error, wait_ms)) {
        err << Shown(error) << "\n";
        return false;
    }
    if (!archive.image().exists) {
        err << Shown(path) << ": no archive there (TVKINIT creates one, tarvek import fills one)\n";
        return false;
    }
    image = archive.image();
    return true;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const Settings& settings, std::ostream& out, std::ostream& err,
                   const StartSuite& start_suite, const Serve& serve) {
    CLI::App app{
        "The TARVEK 2.0 loudspeaker-enclosure suite from the command line: drivers in and out of the "
        "archive, closed and reflex box designs, printouts rendered.  With no command, the suite "
        "itself starts.",
        "tarvek"};
    app.set_version_flag("--version", kVersionText);
    app.require_subcommand(0, 1);

    std::string archive = settings.archive_path;
    const int wait = settings.lock_wait_ms;
    const auto archive_option = [&](CLI::App* sub) {
        sub->add_option("--archive", archive, "the archive file (default: TARVEK_ARCHIVE, else ALTOP here)")
            ->capture_default_str()
            ->type_name("PATH");
    };
    // Before any command, or with none: with none, the archive the suite
    // starts on.
    archive_option(&app);
    bool json = false;

    CLI::App* drivers = app.add_subcommand("drivers", "the drivers in the archive: code, model, FS, QTS, VAS, RE, DE");
    archive_option(drivers);
    drivers->add_flag("--json", json, "a JSON array in place of the table");

    int code = 0;
    CLI::App* show = app.add_subcommand("show", "one driver's sixteen values and what the suite derives from them");
    show->add_option("CODE", code, "the driver's code")->required()->check(CLI::Range(1, 999));
    archive_option(show);
    show->add_flag("--json", json, "a JSON object in place of the table");

    std::string format = "csv", output;
    CLI::App* exporting = app.add_subcommand("export", "every driver of the archive, as CSV or JSON");
    archive_option(exporting);
    exporting->add_option("--format", format, "csv or json")
        ->check(CLI::IsMember({"csv", "json"}))
        ->capture_default_str();
    exporting->add_option("--output", output, "the file to write (default: standard output)")->type_name("FILE");

    ImportOptions import;
    CLI::App* importing = app.add_subcommand(
        "import", "drivers from a CSV or JSON file into the archive (every row checked before anything is written)");
    importing->add_option("FILE", import.file, "CSV with a header row, or a JSON array of objects")
        ->required()
        ->type_name("FILE");
    archive_option(importing);
    importing->add_flag("--replace", import.replace, "overwrite drivers whose codes are already used");
    importing->add_flag("--derive", import.derive,
                        "complete the values a data sheet leaves out, as TVKARCH's data-sheet entry does");
    importing->add_flag("--dry-run", import.dry_run, "check the file and tell what would be imported; write nothing");

    std::string job, rendered;
    std::string page = "a4";
    if (const char* p = std::getenv("TARVEK_PAGE"); p && *p) page = p;
    CLI::App* render = app.add_subcommand("render", "a printout sent to a file printer, as PDF or text pages");
    render->add_option("JOBFILE", job, "the printer file (the default printer writes PRN beside the archive)")
        ->required();
    render->add_option("OUTPUT", rendered, "the pages to write: a .pdf or .txt file")->required();
    archive_option(render);
    render->add_option("--page", page, "a4 or letter (default: TARVEK_PAGE, else a4)")
        ->check(CLI::IsMember({"a4", "letter"}));

    ClosedOptions closed;
    CLI::App* closing = app.add_subcommand("closed", "TVKCLOSE's closed box: every value of its result panel");
    closing->add_option("CODE", closed.code, "the driver's code")->required()->check(CLI::Range(1, 999));
    archive_option(closing);
    closing->add_option("--pmax", closed.pmax, "installed amplifier power, W into 8 ohm")->required()->type_name("W");
    closing->add_option("--flm", closed.flm, "lowest frequency of the music, Hz")->required()->type_name("HZ");
    auto* fc =
        closing->add_option("--fc", closed.fc, "box resonance, Hz, or a range FROM:TO:STEP")->type_name("HZ|RANGE");
    auto* vb = closing->add_option("--vb", closed.vb, "box volume, dmc (litres), or a range FROM:TO:STEP")
                   ->type_name("L|RANGE");
    fc->excludes(vb);
    closing->add_option("--ra", closed.ra, "resistance added in series, ohm")->capture_default_str()->type_name("OHM");
    closing->add_flag("--json", closed.json, "JSON in place of the listing");
    closing->add_option("--plot", closed.plot, "the response graph as an .svg, .pdf or .png file")->type_name("FILE");
    closing->add_option("--from", closed.from, "the graph's lowest frequency, Hz")
        ->capture_default_str()
        ->type_name("HZ");
    closing->add_option("--to", closed.to, "the graph's highest frequency, Hz")->capture_default_str()->type_name("HZ");

    ReflexOptions reflex;
    CLI::App* reflexing =
        app.add_subcommand("reflex", "TVKREFLX's reflex box: a standard alignment, or a box set by hand");
    reflexing->add_option("CODE", reflex.code, "the driver's code")->required()->check(CLI::Range(1, 999));
    archive_option(reflexing);
    reflexing->add_option("--pmax", reflex.pmax, "installed amplifier power, W into 8 ohm")->required()->type_name("W");
    reflexing->add_option("--flm", reflex.flm, "lowest frequency of the music, Hz")->required()->type_name("HZ");
    reflexing->add_option("--ra", reflex.ra, "resistance added in series, ohm")
        ->capture_default_str()
        ->type_name("OHM");
    auto* align = reflexing->add_option("--align", reflex.align, "QB3, B4 or C4")
                      ->check(CLI::IsMember({"QB3", "B4", "C4"}, CLI::ignore_case))
                      ->type_name("TYPE");
    reflexing->add_option("--ql", reflex.ql, "box losses QL (with --align: default 5, as TVKREFLX starts)")
        ->type_name("QL");
    auto* rvb =
        reflexing->add_option("--vb", reflex.vb, "box volume, dmc (litres), for a box set by hand")->type_name("L");
    auto* rfb =
        reflexing->add_option("--fb", reflex.fb, "tuning frequency, Hz, for a box set by hand")->type_name("HZ");
    align->excludes(rvb)->excludes(rfb);
    reflexing->add_option("--dt", reflex.dt, "port diameter, mm (default INT(sqrt(DE^2 / 6)) + 1)")->type_name("MM");
    reflexing->add_flag("--json", reflex.json, "JSON in place of the listing");
    reflexing->add_option("--plot", reflex.plot, "the graph of the four curves as an .svg, .pdf or .png file")
        ->type_name("FILE");
    reflexing->add_option("--from", reflex.from, "the graph's lowest frequency, Hz")
        ->capture_default_str()
        ->type_name("HZ");
    reflexing->add_option("--to", reflex.to, "the graph's highest frequency, Hz")
        ->capture_default_str()
        ->type_name("HZ");

    // The workbench reads its own options (and answers its own --help).
    CLI::App* serving = app.add_subcommand("serve", "the archive and the designers on a web page of this machine");
    serving->prefix_command()->set_help_flag();

    try {
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        app.parse(int(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            // --help or --version: on standard output.
            app.exit(e, out, err);
            return 0;
        }
        err << "tarvek: " << Shown(e.what()) << "\n";
        err << "Run with --help for more information.\n";
        return 2;
    }

    if (app.get_subcommands().empty()) {
        if (archive != settings.archive_path) ::setenv("TARVEK_ARCHIVE", archive.c_str(), 1);
        const std::string failure = start_suite();
        err << "tarvek: " << Shown(failure) << "\n";
        return 1;
    }

    if (serving->parsed()) return serve ? serve(serving->remaining(), archive, out, err) : 2;
    ArchiveImage image;
    if (drivers->parsed()) {
        if (!ReadArchive(archive, wait, image, err)) return 1;
        out << (json ? DriverListJson(image) : DriverListText(image));
        return 0;
    }
    if (show->parsed()) {
        if (!ReadArchive(archive, wait, image, err)) return 1;
        if (!image.Used(code)) {
            err << Shown(archive) << ": no driver with code " << code << "\n";
            return 1;
        }
        out << (json ? DriverJson(image.Record(code)) : DriverText(image.Record(code)));
        return 0;
    }
    // What the command writes besides standard output.
    std::string written;
    if (exporting->parsed()) written = output;
    if (render->parsed()) written = rendered;
    if (closing->parsed()) written = closed.plot;
    if (reflexing->parsed()) written = reflex.plot;
    if (WritesOverItsInput(written, {{archive, "the archive"}, {job, "the printout being rendered"}}, err)) return 1;
    if (exporting->parsed()) {
        if (!ReadArchive(archive, wait, image, err)) return 1;
        return Deliver(format == "json" ? ExportJson(image) : ExportCsv(image), output, out, err);
    }
    if (importing->parsed()) {
        import.archive = archive;
        import.lock_wait_ms = wait;
        return RunImport(import, out, err);
    }
    if (render->parsed()) return RunRender(job, rendered, page, out, err);
    if (reflexing->parsed()) {
        if (reflex.align.empty() && (reflex.vb.empty() || reflex.fb.empty() || reflex.ql.empty())) {
            err << "tarvek reflex: give --align QB3|B4|C4, or --vb, --fb and --ql for a box set by hand\n"
                   "Run with --help for more information.\n";
            return 2;
        }
        for (char& c : reflex.align) c = char(std::toupper(static_cast<unsigned char>(c)));
        reflex.archive = archive;
        reflex.lock_wait_ms = wait;
        return RunReflex(reflex, out, err);
    }
    if (closing->parsed()) {
        if (closed.fc.empty() == closed.vb.empty()) {
            err << "tarvek closed: give the box by --fc or by --vb\nRun with --help for more information.\n";
            return 2;
        }
        closed.archive = archive;
        closed.lock_wait_ms = wait;
        return RunClosed(closed, out, err);
    }
    return 2;
}

}  // namespace tvk::cli
