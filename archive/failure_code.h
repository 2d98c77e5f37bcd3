// The suite's failure numbers (53 not found, 57 I/O error, 61 disk full,
// 63 bad record number, 70 write-protected, 71 not ready, ...) as
// std::error_code, the one error channel of the archive.  A code of the
// system's generic category stands for the real cause where the system
// told it (a file system that keeps no locks: ENOLCK).
#pragma once
#include <optional>
#include <string>
#include <system_error>

namespace tvk {

const std::error_category& FailureCategory();

// Failure `number` as a code (0: no failure).
inline std::error_code FailureCode(int number) {
    return number ? std::error_code(number, FailureCategory()) : std::error_code();
}

// The failure number a code stands for, for a program's error trap: its
// own number for the failure category, the number the system error maps to
// otherwise (57 when nothing closer fits), 0 for no failure.
int FailureNumberOf(std::error_code e);

// Failure 71 as the user reads it: "in use by another program (its records
// stayed locked for 5000 ms); try again", or without the wait when it is
// not known.
std::string LockedByAnotherProgramText(std::optional<long long> waited_ms);

// Why the archive refused to be read or replaced whole.
enum class ArchiveRefusal {
    kTooLarge = 1,          // more records than codes (999)
    kSeveralNames,          // hard links: a replacement would part them
    kCreatedMeanwhile,      // none was there, and another program made one
    kNotRegular,            // a folder, a device or a pipe
};
const std::error_category& ArchiveRefusalCategory();
inline std::error_code make_error_code(ArchiveRefusal r) { return {int(r), ArchiveRefusalCategory()}; }

}  // namespace tvk

template <>
struct std::is_error_code_enum<tvk::ArchiveRefusal> : std::true_type {};
