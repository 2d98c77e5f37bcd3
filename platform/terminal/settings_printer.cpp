// The printer named by the settings: a path (a printer device, or a file the
// jobs are appended to) or "|command" (each job piped to the standard input
// of a spooler command such as "lp -o raw").
//
// Failures, as the error trap's printer group:
//   24 the printer does not answer: the device or file's folder is missing,
//      the device is not connected or busy, the command cannot be started;
//   27 out of paper: the destination has no room left (ENOSPC, EDQUOT,
//      EFBIG; the parallel-port driver reports paper out as ENOSPC);
//   25 device fault: everything else (no permission, an I/O error, a
//      command that dies or ends with a non-zero status).
//
// Write may stop part-way through its bytes; the printer remembers how many
// were delivered, and the next Write of the same bytes goes on from there,
// so a job resumed after the trap has neither a gap nor a doubled piece.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "platform/terminal/device_factory.h"
#include "platform/terminal/page_printer.h"

namespace tvk {
namespace {

int PrinterFailureOf(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENXIO:
        case ENODEV:
        case EBUSY:
        case EAGAIN:
        case ETIMEDOUT:
            return kDeviceTimeout;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kOutOfPaper;
        default:
            return kDeviceFault;
    }
}

// The part of a Write that was delivered before a failure.
class ResumePoint {
public:
    // Where a Write of `bytes` starts: after the delivered part when the same
    // bytes failed last time, else at 0.
    size_t Start(std::string_view bytes) const {
        return bytes == failed_ ? delivered_ : 0;
    }
    void Failed(std::string_view bytes, size_t delivered) {
        failed_.assign(bytes);
        delivered_ = delivered;
    }
    void Clear() {
        failed_.clear();
        delivered_ = 0;
    }

private:
    std::string failed_;
    size_t delivered_ = 0;
};

// Writes all of bytes[from..] to fd; returns 0 or the errno, with `done`
// the offset reached.  A broken pipe is reported as EPIPE, never as a signal
// that would end the program.
int WriteAll(int fd, std::string_view bytes, size_t from, size_t& done) {
    sigset_t pipe_signal, old_mask;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
    int err = 0;
    done = from;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += size_t(w);
    }
    if (err == EPIPE) {
        // Take back the SIGPIPE this write raised while it was blocked.
        const timespec no_wait{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return err;
}

// A device or a file: opened for appending at the start of a job and closed
// at its end.
class PathPrinter : public Printer {
public:
    explicit PathPrinter(std::string path) : path_(std::move(path)) {}
    ~PathPrinter() override { Close(); }

    int Open() override {
        // A new job: whatever an abandoned one left half-sent is not resumed.
        resume_.Clear();
        if (fd_ >= 0) return 0;
        int fd;
        do fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return PrinterFailureOf(errno);
        fd_ = fd;
        return 0;
    }

    int Write(std::string_view bytes) override {
        if (fd_ < 0) {
            if (int e = Open()) return e;
        }
        size_t done = 0;
        if (int err = WriteAll(fd_, bytes, resume_.Start(bytes), done)) {
            resume_.Failed(bytes, done);
            return PrinterFailureOf(err);
        }
        resume_.Clear();
        return 0;
    }

    int Close() override {
        if (fd_ < 0) return 0;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR ? 0 : PrinterFailureOf(errno);
    }

private:
    std::string path_;
    int fd_ = -1;
    ResumePoint resume_;
};

// "|command": the command, split on blanks into its arguments and run
// without a shell, reads the job on its standard input.  Its own output goes
// to /dev/null so that it cannot write over the screen.  The job's bytes are
// kept until the command has ended well: a command that dies, or ends with a
// non-zero status, is started again on the next Write or Close and is given
// the whole job from its first byte, so every run of the command sees a
// complete job.
class CommandPrinter : public Printer {
public:
    explicit CommandPrinter(std::string command) {
        size_t i = 0;
        while (i < command.size()) {
            while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
            size_t start = i;
            while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
            if (i > start) args_.push_back(command.substr(start, i - start));
        }
    }
    ~CommandPrinter() override { Abandon(); }

    int Open() override {
        Abandon();
        job_.clear();
        resume_.Clear();
        in_job_ = true;
        return Start();
    }

    int Write(std::string_view bytes) override {
        if (!in_job_) {
            if (int e = Open()) return e;
        }
        const size_t from = resume_.Start(bytes);
        // The job keeps every byte once, whatever happens to this run.
        job_.append(bytes.substr(from));
        resume_.Failed(bytes, bytes.size());
        if (int e = Deliver()) return e;
        resume_.Clear();
        return 0;
    }

    int Close() override {
        if (!in_job_) return 0;
        if (int e = Deliver()) return e;
        ::close(pipe_);
        pipe_ = -1;
        const int status = Reap();
        if (status != 0) return kDeviceFault;
        in_job_ = false;
        job_.clear();
        return 0;
    }

private:
    // Brings the running command up to the end of the job, starting it again
    // (with the job from its start) when it is not running.
    int Deliver() {
        if (pid_ <= 0) {
            if (int e = Start()) return e;
        }
        size_t done = 0;
        if (int err = WriteAll(pipe_, job_, sent_, done)) {
            sent_ = done;
            // The command went away part-way: this run is over.
            ::close(pipe_);
            pipe_ = -1;
            Reap();
            return PrinterFailureOf(err) == kOutOfPaper ? kOutOfPaper : kDeviceFault;
        }
        sent_ = done;
        return 0;
    }

    // Starts the command with a pipe on its standard input.
    int Start() {
        if (args_.empty()) return kDeviceTimeout;
        int data[2], report[2];
        if (::pipe2(data, O_CLOEXEC) != 0) return kDeviceFault;
        // Closed by a successful exec; carries errno back when exec fails.
        if (::pipe2(report, O_CLOEXEC) != 0) {
            ::close(data[0]);
            ::close(data[1]);
            return kDeviceFault;
        }
        std::vector<char*> argv;
        for (auto& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);

        const pid_t pid = ::fork();
        if (pid < 0) {
            for (int fd : {data[0], data[1], report[0], report[1]}) ::close(fd);
            return kDeviceFault;
        }
        if (pid == 0) {
            ::dup2(data[0], STDIN_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::execvp(argv[0], argv.data());
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::close(data[0]);
        ::close(report[1]);
        int err = 0;
        ssize_t r;
        do r = ::read(report[0], &err, sizeof err);
        while (r < 0 && errno == EINTR);
        ::close(report[0]);
        pid_ = pid;
        pipe_ = data[1];
        sent_ = 0;
        if (r > 0) {
            // exec failed: the command does not exist or may not be run.
            ::close(pipe_);
            pipe_ = -1;
            Reap();
            return kDeviceTimeout;
        }
        return 0;
    }

    // Stops a command whose job was never closed, so that a spooler does
    // not print half a job.
    void Abandon() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        if (pipe_ >= 0) ::close(pipe_);
        pipe_ = -1;
        Reap();
    }

    // Waits for the command to end; returns 0 when it ended with status 0.
    int Reap() {
        if (pid_ <= 0) return 0;
        int status = 0;
        pid_t r;
        do r = ::waitpid(pid_, &status, 0);
        while (r < 0 && errno == EINTR);
        pid_ = -1;
        if (r < 0) return -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    }

    std::vector<std::string> args_;
    std::string job_;     // every byte of the current job
    size_t sent_ = 0;     // how much of it the running command has been given
    bool in_job_ = false;
    pid_t pid_ = -1;
    int pipe_ = -1;
    ResumePoint resume_;
};

}  // namespace

// The printer for the destination: a command, a .pdf or .txt file that
// gets each job laid out as pages, or a device or file taking the raw bytes.
std::unique_ptr<Printer> MakeSettingsPrinter(const Settings& s) {
    const std::string target = s.PrinterTarget();
    if (!target.empty() && target[0] == '|') return std::make_unique<CommandPrinter>(target.substr(1));
    if (auto pages = MakePagePrinter(target, s.page_size)) return pages;
    return std::make_unique<PathPrinter>(target);
}

}  // namespace tvk
