/*
 * Words the commands' messages and reads a whole file into memory, telling a failure on the stream
 * it is given and answering false.
 */
#include "programs/tarvek_cli/messages.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "programs/tarvek_cli/model_text.h"

namespace tvk::cli {

std::string Shown(const std::string& text) { return EscapeControls(text); }

std::string SystemError(const std::string& path, int err) { return path + ": " + std::strerror(err); }

void Report(std::ostream& err, const std::string& file, const InputError& e) {
    err << Shown(file) << ":" << e.line << ": ";
    if (!e.field.empty()) err << Shown(e.field) << ": ";
    err << EscapeControls(e.reason) << "\n";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::ostream& err) {
    struct stat st {};
    // Opening a folder as a stream can succeed and then fail at the read, so a folder is told
    // apart first. A path that stat cannot see goes on to the open, which tells the reason.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        err << Shown(path) << ": is a folder, not a file\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << Shown(path) << ": " << std::strerror(errno) << "\n";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        err << Shown(path) << ": cannot be read\n";
        return false;
    }
    return true;
}

}  // namespace tvk::cli
