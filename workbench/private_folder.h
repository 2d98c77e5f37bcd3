// A folder of this process alone for the files the command writes on the
// workbench's behalf (a plot, the curves, a saved design, the designs to
// overlay): made with an unpredictable name and mode 0700, removed with
// everything in it when the answer is made.
//
// Its name carries the process's id ("tarvek-work-PID-XXXXXX"), so that
// the folders of a workbench killed in the middle of an answer, which no
// destructor removed, are told by their dead owner and swept away when
// the next one starts.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvk::workbench {

class PrivateFolder {
public:
    PrivateFolder() {
        std::string name = (std::filesystem::temp_directory_path() / (Prefix() + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // What a file of the folder holds ("" when there is none).
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << bytes;
        return bool(out.flush());
    }

    // Removes the folders of this user's processes that are gone from the
    // temporary folder; those of running ones, and anything not a folder
    // of this user's, are left alone.
    static void SweepLeftBehind() {
        std::error_code ec;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        for (std::filesystem::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const pid_t owner = OwnerOf(name);
            struct stat st {};
            if (owner <= 0 || owner == ::getpid() || ::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }

private:
    static std::string Prefix() { return "tarvek-work-"; }
    // The process id a folder's name carries, or 0 when it is no such name.
    static pid_t OwnerOf(const std::string& name) {
        const std::string prefix = Prefix();
        if (name.compare(0, prefix.size(), prefix) != 0) return 0;
        const size_t dash = name.find('-', prefix.size());
        if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
        pid_t pid = 0;
        for (size_t i = prefix.size(); i < dash; ++i) {
            if (name[i] < '0' || name[i] > '9') return 0;
            pid = pid * 10 + (name[i] - '0');
        }
        return pid;
    }

    std::string path_;
};

}  // namespace tvk::workbench
