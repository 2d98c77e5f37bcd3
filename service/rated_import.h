// The rated data of an import (XLIN, PE, LE): read from the side file
// beside the archive under the archive's lock, changed for the imported
// drivers, and written whole before the archive is replaced.
//
// The side file goes first, while the lock on the archive being replaced
// still keeps every other writer and reader out: once the new archive is
// renamed into place, a program that opens it finds it unlocked, and must
// already find the side file that belongs to it.  An archive replacement
// that fails after the side file was written puts the old side file back;
// should that fail too, the new entries name the imported models, which
// the records still in place do not hold, so they are ignored as stale
// (a row that keeps the stored driver's model is the one exception: its
// new values then apply to the stored driver).
#pragma once
#include <string>
#include <vector>

#include "archive/rated_data.h"
#include "core/result.h"
#include "service/import_rows.h"

namespace tvk::service {

class RatedImport {
public:
    // Reads the side file of the archive at `archive_path`; the reason, in
    // lines, when it is there but cannot be read or is not one (the import
    // would otherwise lose the entries it holds).
    Result<void> Load(const std::string& archive_path);
    // The lines about entries of the side file that are left out.
    const std::string& notices() const { return notices_; }

    // Every imported driver's entry becomes the row's rated data, for the
    // row's model; a row without any removes the code's entry.
    void Apply(const std::vector<ImportedDriver>& drivers);

    // True when the side file would change.
    bool Changes() const { return !SameRatedData(before_.data, after_); }

    // What the import does to the side file, one line (nothing when it does
    // nothing); a dry run adds a line for each driver with rated data.
    std::string Summary(bool dry_run) const;

    // Writes the side file when it changes; the reason when it cannot.
    Result<void> Write();
    // After a failed archive replacement: the side file as it was; the
    // reason, in lines, when it cannot be put back.
    Result<void> PutBack();

private:
    std::string path_;
    std::string notices_;
    RatedDataLoad before_;
    RatedData after_;
    std::vector<const ImportedDriver*> rated_;  // the drivers with rated data, in file order
    int removed_ = 0;                           // entries of imported codes that go
    bool written_ = false;
};

}  // namespace tvk::service
