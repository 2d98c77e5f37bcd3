#include "workbench/command_bridge.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "platform/settings.h"
#include "plot_file/design_graph.h"
#include "programs/tarvek_cli/command_line.h"
#include "service/messages.h"
#include "workbench/private_folder.h"

namespace tvk::workbench {

namespace {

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

Answer BadDesignInput(const std::string& name) {
    return Answer{Outcome::BadInput, "",
                  name == "code" ? "code: not a driver code (1 to 999)\n" : "unknown input \"" + service::Shown(name) + "\"\n",
                  {}};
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

}  // namespace tvk::workbench
