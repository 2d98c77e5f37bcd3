#include "workbench/record_store.h"

#include <cstring>
#include <memory>

#include "archive/archive_file.h"
#include "core/failure.h"
#include "platform/terminal/device_factory.h"

namespace tvk::workbench {

namespace {

// A device failure on the way, carried past the archive's error trap: a
// server has nobody at a console to answer the trap's message.
struct DeviceFailure {
    int number;
};

// The archive's record file, whose failures come back as DeviceFailure.
// Letting go of a lock is not checked: the lock ends with the file.
class UnattendedFile : public RecordFile {
public:
    explicit UnattendedFile(int lock_wait_ms) : file_(MakeFileRecordFile(lock_wait_ms)) {}
    ~UnattendedFile() override { (void)file_->Close(); }
    int Open(const std::string& path) override { return Checked(file_->Open(path)); }
    int OpenForReading(const std::string& path) override { return Checked(file_->OpenForReading(path)); }
    int Reopen() override { return Checked(file_->Reopen()); }
    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        return Checked(file_->Read(n, out, past_end));
    }
    int Write(long n, const uint8_t in[kRecordSize]) override { return Checked(file_->Write(n, in)); }
    int LockRecords(long first, long count, RecordLock kind) override {
        return Checked(file_->LockRecords(first, count, kind));
    }
    int UnlockRecords() override { return file_->UnlockRecords(); }
    int Close() override { return Checked(file_->Close()); }
    bool IsOpen() const override { return file_->IsOpen(); }

private:
    static int Checked(int e) {
        if (e != 0) throw DeviceFailure{e};
        return 0;
    }
    std::unique_ptr<RecordFile> file_;
};

// The devices of a program with no terminal: the trap is given them but,
// with every device failure carried past it, never shows anything.
struct NoConsole : ConsoleBackend {
    void Present(const ScreenModel&) override {}
    void Beep() override {}
};
struct NoKeyboard : Keyboard {
    std::optional<Key> Poll() override { return std::nullopt; }
    Key Wait() override { throw DeviceFailure{0}; }
};
struct NoGraphics : Graphics {
    void Enter() override {}
    void Show(const Picture&) override {}
    void Keep(const Picture&) override {}
    void Leave() override {}
};
struct NoPrinter : Printer {
    int Open() override { return 0; }
    int Write(std::string_view) override { return 0; }
    int Close() override { return 0; }
};
struct NoStart : ProgramStart {
    int HandOver(const std::string&) override { return 0; }
    std::string LastFailure() const override { return {}; }
};

std::string Bytes(const uint8_t* b) { return std::string(reinterpret_cast<const char*>(b), kRecordSize); }

std::string DeviceReason(const std::string& archive, int number) {
    switch (number) {
    case 71: return archive + ": the record is locked by another program (the wait ran out)";
    case 61: return archive + ": the disk is full";
    case 70: return archive + ": the archive may not be written";
    default: return archive + ": the archive cannot be read or written (failure " + std::to_string(number) + ")";
    }
}

}  // namespace

std::string RecordTag(const std::string& record) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tag = "\"";
    for (unsigned char b : record) {
        tag += kDigits[b >> 4];
        tag += kDigits[b & 15];
    }
    return tag + "\"";
}

SaveResult SaveRecord(const std::string& archive, int lock_wait_ms, int code, const DriverRecord& d,
                      const std::string& expected) {
    SaveResult r;
    NoConsole backend;
    Console console{backend};
    NoKeyboard keyboard;
    NoGraphics graphics;
    NoPrinter printer;
    NoStart start;
    UnattendedFile file{lock_wait_ms};
    Settings settings;
    settings.archive_path = archive;
    settings.lock_wait_ms = lock_wait_ms;
    Platform p{console, keyboard, graphics, printer, file, start, settings};
    ErrorTrap trap{p, TrapStyle{}};
    ArchiveFile store{file, trap};
    try {
        store.Open(settings, 0);
        // The record as the save will expect it, then its bytes as stored
        // (read after it, so that a change in between fails the save's own
        // check rather than slipping past the tag).
        (void)store.Read(code, 0);
        uint8_t loaded[kRecordSize];
        bool past_end = false;
        file.Reopen();
        file.Read(code, loaded, past_end);
        r.stored = Bytes(loaded);
        const SaveOver over = expected.empty() ? SaveOver::FreeCode : SaveOver::LoadedRecord;
        if ((!expected.empty() && RecordTag(r.stored) != expected) || !store.Save(code, d, over, 0)) {
            r.outcome = SaveOutcome::Changed;
            return r;
        }
        uint8_t saved[kRecordSize];
        EncodeRecord(d, saved, 0);
        r.stored = Bytes(saved);
        r.outcome = SaveOutcome::Saved;
    } catch (const DeviceFailure& f) {
        r.reason = DeviceReason(archive, f.number);
    } catch (const Failure& f) {
        r.reason = "a value lies beyond the archive's number range (failure " + std::to_string(f.number) + ")";
    }
    return r;
}

}  // namespace tvk::workbench
