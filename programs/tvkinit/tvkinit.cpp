#include "programs/tvkinit/tvkinit.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

#include "archive/archive_file.h"
#include "archive/whole_archive.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr std::string_view kTitle = "INIZIALIZZAZIONE FILE  ' ALTOP '";
constexpr int kQuestionRow = 8, kQuestionColumn = 18;
constexpr int kLastColumn = 79;  // the answer never reaches column 80
constexpr int kCountRow = 10, kCountColumn = 10;
constexpr int kMessageRow = 12;
constexpr float kMaxRecords = float(kArchiveRecords);

// "quanti record vuoi allocare ? (max 999) ", the answer typed after it.
const std::string& Question() {
    static const std::string question =
        "quanti record vuoi allocare ? (max " + std::to_string(kArchiveRecords) + ") ";
    return question;
}
int AnswerColumn() { return kQuestionColumn + int(Question().size()); }

// What a failure number of the record file means, for the closing message.
std::string_view FailureText(int number) {
    switch (number) {
        case 53: return "file o cartella inesistente";
        case 57: return "errore di ingresso/uscita";
        case 61: return "disco pieno";
        case 63: return "numero di record errato";
        case 70: return "scrittura non permessa";
        case 71: return "disco non pronto";
        case 72: return "errore del supporto";
        default: return "errore del dispositivo";
    }
}

[[noreturn]] void Stop(Platform& p, int number) {
    const std::string message = "archivio " + p.settings.archive_path + ": errore " + std::to_string(number) +
                                " (" + std::string(FailureText(number)) + ")";
    p.console.SetAttr(kNormal);
    p.console.PrintAt(kMessageRow, 1, message.substr(0, kLastColumn));
    p.console.Present();
    throw std::runtime_error(message);
}

// Ends the run on a failure of the open archive, closing it first.
[[noreturn]] void Fail(Platform& p, std::error_code e) {
    p.archive.Close();
    Stop(p, FailureNumberOf(e));
}

// Keys that leave the program at its question: Esc, Ctrl-C and Ctrl-D (the
// end of input at a terminal).
constexpr int kCtrlC = 3, kCtrlD = 4;

// One typed line with echo after the question; Backspace takes back the
// last character, Enter ends.  Other keys, and characters once the line
// reaches column 79, beep.  Nothing when the user leaves instead.
std::optional<std::string> ReadLine(Platform& p) {
    Console& con = p.console;
    con.SetAttr(kNormal);
    con.PrintAt(kQuestionRow, AnswerColumn(), std::string(kLastColumn - AnswerColumn() + 1, ' '));
    std::string line;
    for (;;) {
        con.Locate(kQuestionRow, AnswerColumn() + int(line.size()));
        con.ShowCursor(true);
        const Key k = p.WaitKey();
        if (!k.extended && k.code == kEnter) break;
        if (!k.extended && (k.code == kEsc || k.code == kCtrlC || k.code == kCtrlD)) {
            con.ShowCursor(false);
            return std::nullopt;
        }
        if (!k.extended && k.code == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                con.PrintAt(kQuestionRow, AnswerColumn() + int(line.size()), " ");
            }
            continue;
        }
        const bool printable = !k.extended && k.code >= 32 && k.code <= 126;
        if (!printable || AnswerColumn() + int(line.size()) > kLastColumn) {
            con.Beep();
            continue;
        }
        line.push_back(char(k.code));
        con.Print(std::string(1, char(k.code)));
    }
    con.ShowCursor(false);
    return line;
}

// Asks until the answer is a number from 1 to 999; nothing when the user
// leaves.
std::optional<float> AskRecordCount(Platform& p) {
    for (;;) {
        p.console.PrintAt(kQuestionRow, kQuestionColumn, Question());
        const std::optional<std::string> line = ReadLine(p);
        if (!line) return std::nullopt;
        const std::optional<float> n = ParseRecordCount(*line);
        if (n && *n >= 1.0f && *n <= kMaxRecords) return n;
        p.console.Beep();
        p.console.PrintAt(kQuestionRow, 50, std::string(10, ' '));
    }
}

}  // namespace

std::optional<float> ParseRecordCount(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s.push_back(c);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) ++digits;
        else if (s[i] == '.' && points == 0) ++points;
        else break;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t exponent_digits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    // Read with a point for the decimals whatever the locale says.
    const size_t from = s[0] == '+' ? 1 : 0;
    float value = 0;
    const auto r = std::from_chars(s.data() + from, s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

int RunTvkinit(Platform& p) {
    Console& con = p.console;
    con.Cls();
    con.SetAttr(kNormal);
    con.PrintAt(3, 24, kTitle);

    const std::optional<float> count = AskRecordCount(p);
    if (!count) return kLeft;  // the archive is not touched
    const float n = *count;

    ArchiveFile file(p.archive);
    if (std::error_code e = file.Open(p.settings.archive_path)) Stop(p, FailureNumberOf(e));
    // The whole archive is held for the run, by the lock a whole-archive
    // import takes: nobody saves a record or puts a new file in place
    // meanwhile (an import already under way is waited for, and its new
    // file is the one emptied).
    if (std::error_code e = file.Hold()) Fail(p, e);
    const uint8_t empty[kRecordSize] = {};
    // The count runs in single precision, as the typed number was read.
    // The records go to the disk together once all are written; a file put
    // in the archive's place all the same (renamed by hand) has not been
    // emptied, and the run fails rather than report it done.
    for (float k = 1.0f; k <= n; k += 1.0f) {
        if (std::error_code e = file.Put(long(k), empty)) Fail(p, e);
        con.PrintAt(kCountRow, kCountColumn, "record : " + NumItem(k));
        con.Present();
    }
    if (std::error_code e = file.Flush()) Fail(p, e);
    if (std::error_code e = file.Close()) Stop(p, FailureNumberOf(e));
    return 0;
}

}  // namespace tvk
