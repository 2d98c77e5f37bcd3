// The printer named by the settings: a path (a printer device, a FIFO, or a
// file the jobs are appended to) or "|command" (each job piped to the
// standard input of a spooler command such as "lp -o raw").
//
// Failures, as the error trap's printer group:
//   24 the printer does not answer: the device or file's folder is missing,
//      the device is not connected or busy, the command cannot be started,
//      or nothing was taken (the device did not open, a byte was not taken,
//      the spooler did not end) within the printer's deadline;
//   27 out of paper: the destination has no room left (ENOSPC, EDQUOT,
//      EFBIG; the parallel-port driver reports paper out as ENOSPC);
//   25 device fault: everything else (no permission, an I/O error, a
//      command that dies or ends with a non-zero status, a destination that
//      is the archive itself).
//
// Every device is opened and written without blocking, so no wait outlasts
// the deadline or a stop request.  A printer keeps the bytes of the current
// job: after a failure, the next call starts a new run of the destination
// and gives it the whole job from its first byte.  A file gets back the
// length it had when the job began before the run starts again, so it
// holds each job once and whole; a job given up before its end is taken
// back from the file too.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "platform/files/file_descriptor.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/file_identity.h"
#include "platform/printing/page_printer.h"
#include "platform/devices/printer_wait.h"

namespace tvk {
namespace {

// A pipe whose two ends close on exec; false when none could be made.
bool MakePipe(FileDescriptor& read_end, FileDescriptor& write_end) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    read_end = FileDescriptor(ends[0]);
    write_end = FileDescriptor(ends[1]);
    return true;
}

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

// The bytes of the Write that failed last: the error trap, when the user
// goes on, repeats that Write, whose bytes the job already holds.
class FailedWrite {
public:
    bool Repeats(std::string_view bytes) const { return pending_ && bytes == bytes_; }
    void Note(std::string_view bytes) {
        bytes_.assign(bytes);
        pending_ = true;
    }
    void Clear() {
        bytes_.clear();
        pending_ = false;
    }

private:
    std::string bytes_;
    bool pending_ = false;
};

// What a printer keeps of its current job, whatever its destination.
class JobPrinter : public Printer {
public:
    explicit JobPrinter(int timeout) : timeout_(timeout) {}

    int Open() override {
        BeginJob();
        return StartRun();
    }

    int Write(std::string_view bytes) override {
        if (!in_job_) BeginJob();
        if (!failed_.Repeats(bytes)) job_.append(bytes);  // every byte once
        failed_.Note(bytes);
        if (int e = Deliver()) return e;
        failed_.Clear();
        return 0;
    }

    int Close() override {
        if (!in_job_) return 0;
        if (int e = Deliver()) return e;
        if (int e = FinishRun()) return e;
        in_job_ = false;
        job_.clear();
        return 0;
    }

    void Abandon() override {
        if (!in_job_) return;
        GiveUpJob();
        in_job_ = false;
        job_.clear();
    }

protected:
    // Starts a run of the destination (opens it, starts the command); the
    // run then takes the job from its first byte.
    virtual int StartRun() = 0;
    virtual bool Running() const = 0;
    // Sends job_[sent_..]; on failure the run is over.
    virtual int SendRest() = 0;
    // Ends a run that got the whole job.
    virtual int FinishRun() = 0;
    // The job will not be finished: its run ends, and what can be taken
    // back of it is.
    virtual void GiveUpJob() = 0;

    // Any job not finished is given up.
    void BeginJob() {
        if (in_job_) GiveUpJob();
        job_.clear();
        failed_.Clear();
        in_job_ = true;
        JobBegins();
    }
    virtual void JobBegins() {}

    int Deliver() {
        if (!Running()) {
            if (int e = StartRun()) return e;
        }
        return SendRest();
    }

    int timeout_;
    std::string job_;   // every byte of the current job
    size_t sent_ = 0;   // how much of it the running run has taken
    bool in_job_ = false;

private:
    FailedWrite failed_;
};

// A device, a FIFO or a file, opened for appending at each run.
class PathPrinter : public JobPrinter {
public:
    PathPrinter(std::string path, std::string archive, int timeout)
        : JobPrinter(timeout), path_(std::move(path)), archive_(std::move(archive)) {}
    ~PathPrinter() override {
        if (in_job_) GiveUpJob();
    }

private:
    void JobBegins() override { job_start_ = -1; }
    bool Running() const override { return fd_.valid(); }

    int StartRun() override {
        EndRun();
        PrinterDeadline deadline(timeout_);
        FileDescriptor fd;
        for (;;) {
            fd = FileDescriptor::Open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                                      0644);
            if (fd) break;
            // A FIFO without a reader, a device not ready: try again until
            // the deadline.
            const int err = errno;
            if ((err == ENXIO || err == EAGAIN || err == EBUSY) && deadline.Pause()) continue;
            return PrinterFailureOf(err);
        }
        // Appending to the archive would destroy it.
        if (!archive_.empty() && SameFile(fd.get(), archive_)) return kDeviceFault;
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (job_start_ >= 0 && st.st_ino == inode_ && st.st_dev == device_) {
                // A new run of a job that failed: the file goes back to its
                // length before the job.
                if (::ftruncate(fd.get(), job_start_) != 0) return PrinterFailureOf(errno);
            } else {
                job_start_ = st.st_size;
                inode_ = st.st_ino;
                device_ = st.st_dev;
            }
        }
        fd_ = std::move(fd);
        sent_ = 0;
        return 0;
    }

    int SendRest() override {
        PrinterDeadline deadline(timeout_);
        size_t done = 0;
        const int err = WriteBeforeDeadline(fd_.get(), job_, sent_, done, deadline);
        sent_ = done;
        if (err) {
            // The part that got into a file is taken back at once, so the
            // file never holds half a job while the user is asked what to do.
            if (job_start_ >= 0) (void)!::ftruncate(fd_.get(), job_start_);
            EndRun();
            return PrinterFailureOf(err);
        }
        return 0;
    }

    int FinishRun() override {
        const std::error_code closed = fd_.Close();
        return closed ? PrinterFailureOf(closed.value()) : 0;
    }

    void GiveUpJob() override {
        EndRun();
        if (job_start_ < 0) return;
        const FileDescriptor fd = FileDescriptor::Open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (!fd) return;
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == inode_ && st.st_dev == device_ &&
            st.st_size > job_start_)
            (void)!::ftruncate(fd.get(), job_start_);
        job_start_ = -1;
    }

    void EndRun() { (void)fd_.Close(); }

    std::string path_;
    std::string archive_;
    FileDescriptor fd_;
    // A regular file: its identity and its length when the job began.
    off_t job_start_ = -1;
    ino_t inode_ = 0;
    dev_t device_ = 0;
};

// "|command": the command, split on blanks into its arguments and run
// without a shell in a process group of its own, reads the job on its
// standard input.  Its own output goes to /dev/null so that it cannot write
// over the screen.  A command that dies, ends with a non-zero status or does
// not answer within the deadline is ended with its whole group; the next
// Write or Close starts it again with the whole job, so every run of the
// command sees a complete job.
class CommandPrinter : public JobPrinter {
public:
    CommandPrinter(const std::string& command, int timeout) : JobPrinter(timeout) {
        size_t i = 0;
        while (i < command.size()) {
            while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
            size_t start = i;
            while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
            if (i > start) args_.push_back(command.substr(start, i - start));
        }
    }
    ~CommandPrinter() override { EndCommand(); }

private:
    bool Running() const override { return pid_ > 0; }

    int SendRest() override {
        PrinterDeadline deadline(timeout_);
        size_t done = 0;
        const int err = WriteBeforeDeadline(pipe_.get(), job_, sent_, done, deadline);
        sent_ = done;
        if (err) {
            // The command went away part-way, or stopped reading: this run is over.
            EndCommand();
            if (err == ETIMEDOUT) return kDeviceTimeout;
            return PrinterFailureOf(err) == kOutOfPaper ? kOutOfPaper : kDeviceFault;
        }
        return 0;
    }

    int FinishRun() override {
        (void)pipe_.Close();  // the end of the job, as the command reads it
        PrinterDeadline deadline(timeout_);
        const int status = WaitChildBeforeDeadline(pid_, deadline);
        if (status < 0) {
            EndCommand();
            return kDeviceTimeout;
        }
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kDeviceFault;
    }

    // A spooler whose job was never closed is stopped, so that it does not
    // print half a job.
    void GiveUpJob() override { EndCommand(); }

    // Starts the command with a pipe on its standard input.
    int StartRun() override {
        EndCommand();
        if (args_.empty()) return kDeviceTimeout;
        // The job's pipe, and one that a successful exec closes and a failed
        // one carries errno back on.
        FileDescriptor data_in, data_out, report_in, report_out;
        if (!MakePipe(data_in, data_out) || !MakePipe(report_in, report_out)) return kDeviceFault;
        std::vector<char*> argv;
        for (auto& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);

        const pid_t pid = ::fork();
        if (pid < 0) return kDeviceFault;
        if (pid == 0) {
            ::setpgid(0, 0);
            // The command gets the signals as a program started afresh would.
            ::signal(SIGPIPE, SIG_DFL);
            ::signal(SIGXFSZ, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(data_in.get(), STDIN_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::execvp(argv[0], argv.data());
            const int err = errno;
            (void)!::write(report_out.get(), &err, sizeof err);
            ::_exit(127);
        }
        ::setpgid(pid, pid);  // also here, so that it holds before the parent goes on
        (void)data_in.Close();
        (void)report_out.Close();
        int err = 0;
        ssize_t r;
        do r = ::read(report_in.get(), &err, sizeof err);
        while (r < 0 && errno == EINTR);
        (void)report_in.Close();
        pid_ = pid;
        pipe_ = std::move(data_out);
        ::fcntl(pipe_.get(), F_SETFL, ::fcntl(pipe_.get(), F_GETFL) | O_NONBLOCK);
        sent_ = 0;
        if (r > 0) {
            // exec failed: the command does not exist or may not be run.
            EndCommand();
            return kDeviceTimeout;
        }
        return 0;
    }

    // Ends the running command and everything it started.
    void EndCommand() {
        (void)pipe_.Close();
        EndProcessGroup(pid_, pid_);
        pid_ = -1;
    }

    std::vector<std::string> args_;
    pid_t pid_ = -1;
    FileDescriptor pipe_;
};

}  // namespace

// The printer for the destination: a command, a .pdf or .txt file that
// gets each job laid out as pages, or a device or file taking the raw bytes.
std::unique_ptr<Printer> MakeSettingsPrinter(const Settings& s) {
    const std::string target = s.PrinterTarget();
    if (!target.empty() && target[0] == '|') return std::make_unique<CommandPrinter>(target.substr(1), s.printer_timeout);
    if (auto pages = MakePagePrinter(target, s.page_size, s.archive_path)) return pages;
    return std::make_unique<PathPrinter>(target, s.archive_path, s.printer_timeout);
}

}  // namespace tvk
