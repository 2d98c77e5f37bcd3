#include "workbench/serve_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tvk::workbench {

namespace {

constexpr std::string_view kPrefix = "tarvek-serve-";
constexpr std::string_view kUnique = "XXXXXX";

// The process id in a folder's name tarvek-serve-PID-XXXXXX; 0 for any
// other name.
pid_t PidOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0 || name.size() < kPrefix.size() + 2 + kUnique.size()) return 0;
    const std::string middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kUnique.size() - 1);
    if (name[name.size() - kUnique.size() - 1] != '-' || middle.empty() ||
        middle.find_first_not_of("0123456789") != std::string::npos || middle.size() > 9)
        return 0;
    return pid_t(std::atol(middle.c_str()));
}

// A process that has ended, its status not yet collected by its parent (a
// zombie, as a server killed under a parent that never waits stays), is
// gone as far as its folder goes.
bool Alive(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name_end = text.rfind(')');  // the state follows the name, which may hold anything
    return !(name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'Z');
}

}  // namespace

void SweepDeadServeFolders(const std::filesystem::path& temp) {
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(temp, e)) {
        const pid_t pid = PidOf(entry.path().filename().string());
        struct stat st {};
        if (pid <= 0 || ::lstat(entry.path().c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || Alive(pid)) continue;
        std::filesystem::remove_all(entry.path(), e);
    }
}

ServeFolder::~ServeFolder() { Remove(); }

void ServeFolder::Remove() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

bool ServeFolder::Make(const std::filesystem::path& temp, std::string& error) {
    SweepDeadServeFolders(temp);
    std::string name = (temp / (std::string(kPrefix) + std::to_string(::getpid()) + "-")).string();
    name += kUnique;
    if (name.size() + 1 + kSocketName.size() >= sizeof(sockaddr_un::sun_path)) {
        error = "the temporary folder's name " + temp.string() + " is too long for the server's socket";
        return false;
    }
    if (!::mkdtemp(name.data())) {
        error = "no private folder in " + temp.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    path_ = name;
    return true;
}

}  // namespace tvk::workbench
