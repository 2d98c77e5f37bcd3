// The one place where the workbench asks the tarvek command's own code for
// its answers, so that every JSON body, row report and plot is the
// command's for the same inputs, byte for byte.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tvk::workbench {

enum class Outcome {
    Done,
    BadInput,  // inputs the command would not take (its exit status 2)
    Missing,   // no such driver, or no archive
    Changed,   // the record is no longer what the page loaded: nothing written
    Refused,   // refused as the command refuses (its exit status 1)
    Failed,    // the archive could not be read or written
};

struct Answer {
    Outcome outcome = Outcome::Failed;
    std::string body;   // what the command writes on standard output
    std::string error;  // what it writes on standard error, English
    std::string tag;    // a driver's record validator, where one is read or written
};

class CommandBridge {
public:
    CommandBridge(std::string archive, int lock_wait_ms);

    Answer Drivers() const;                 // tarvek drivers --json
    Answer Driver(int code) const;          // tarvek show CODE --json, with the record's tag
    Answer Export(bool json) const;         // tarvek export --format csv|json
    // tarvek import on `text` (CSV or JSON), its report naming the rows
    // "upload:LINE".
    Answer Import(const std::string& text, bool replace, bool derive, bool dry_run) const;

    // A driver's JSON as Driver gives it (values changed, the derived ones
    // left out of account) checked as an import row is, completed as
    // import --derive completes one when `derive`, and saved as TVKARCH
    // saves when the record's tag is still `expected`.  Its rated data
    // (XLIN, PE, LE), when they differ from those that apply to the saved
    // record, are then written to the side file under the archive's
    // whole-range lock; a refused record save writes neither.
    Answer Save(int code, const std::string& json, bool derive, const std::string& expected) const;
    // The record emptied as TVKARCH's deletion leaves it, on the same terms.
    Answer Remove(int code, const std::string& expected) const;

private:
    Answer Run(std::vector<std::string> args) const;
    std::string archive_;
    int lock_wait_ms_;
};

}  // namespace tvk::workbench
