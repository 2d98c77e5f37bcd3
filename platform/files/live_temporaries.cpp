#include "platform/files/live_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>

#include "platform/files/file_descriptor.h"

namespace tvk {

namespace {

// A fixed table, so that the signal handler reads it without allocating or
// locking.  A slot changes hands only by compare-exchange of its state, and
// its path is read only in the state that says the path is whole:
//   free -> filling       a writer claims it (one writer wins)
//   filling -> live       the path is written and published
//   live -> free          the writer forgets it
//   live -> removing      a stop signal unlinks it; the process is ending
enum SlotState : int { kFree, kFilling, kLive, kRemoving };
static_assert(std::atomic<int>::is_always_lock_free, "the stop signal's handler may use only lock-free atomics");
constexpr size_t kPathRoom = 4096;
struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathRoom] = {};
};
Slot g_slots[kLiveTemporarySlots];

// When this process started, on the wall clock the files' times are in.
const timespec g_started = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

void RemoveAndEnd(int sig) {
    for (Slot& s : g_slots) {
        int live = kLive;
        if (s.state.compare_exchange_strong(live, kRemoving, std::memory_order_acquire)) ::unlink(s.path);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int RememberTemporary(const std::string& path) {
    if (path.size() >= kPathRoom) return -1;
    for (int i = 0; i < kLiveTemporarySlots; ++i) {
        Slot& s = g_slots[i];
        int unclaimed = kFree;
        if (!s.state.compare_exchange_strong(unclaimed, kFilling, std::memory_order_acquire)) continue;
        std::memcpy(s.path, path.c_str(), path.size() + 1);
        s.state.store(kLive, std::memory_order_release);
        return i;
    }
    return -1;
}

void ForgetTemporary(int slot) {
    if (slot < 0 || slot >= kLiveTemporarySlots) return;
    // A slot a stop signal is removing stays so: the process is ending.
    int live = kLive;
    g_slots[slot].state.compare_exchange_strong(live, kFree, std::memory_order_release);
}

void RemoveTemporariesOnStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = RemoveAndEnd;
    sigemptyset(&sa.sa_mask);
    // Blocks all three signals during the handler, so a second stop cannot interrupt the removal.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

bool IsTemporaryName(const std::string& name) {
    constexpr size_t kRandom = 12;
    const std::string tail = ".tmp";
    // The shortest match has 19 characters, as in ".a.abcdefghijkl.tmp"; the length test also
    // keeps the unsigned subtractions below from wrapping.
    if (name.size() < 1 + 1 + 1 + kRandom + tail.size() || name[0] != '.') return false;
    if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return false;
    const size_t random_at = name.size() - tail.size() - kRandom;
    if (name[random_at - 1] != '.') return false;
    for (size_t i = random_at; i < random_at + kRandom; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return random_at - 1 > 1;  // a name of the target between the dots
}

void SweepStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!IsTemporaryName(name)) continue;
        const std::string path = folder + "/" + name;
        // A write lock needs a descriptor open for writing, hence O_RDWR; O_NOFOLLOW refuses a
        // symbolic link bearing a matching name.
        FileDescriptor fd = FileDescriptor::Open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (!fd) continue;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !Before(st.st_mtim, g_started)) continue;
        // Held by its writer: alive, however old.  A file system that keeps
        // no locks cannot tell, so nothing is removed there.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // This kind of lock belongs to the open file, not the process, so it also conflicts with a
        // writer in this same process.
        if (::fcntl(fd.get(), F_OFD_SETLK, &fl) != 0) continue;
        ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace tvk
