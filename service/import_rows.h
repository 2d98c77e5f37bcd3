// The check of every row of an import file: the code, the model and each
// value read and tried against the archive's limits, the rated data read
// as the data sheet gives it, with every fault reported by line and field.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_number.h"
#include "domain/box_response.h"
#include "service/input_rows.h"

namespace tvk::service {

using tvk::ArchiveNumber;

struct ImportedDriver {
    int line = 0;
    int code = 0;
    std::string model;                       // code page 437, at most 20 characters
    std::array<ArchiveNumber, 16> values{};  // record order; all zero bytes when not given
    ArchiveNumber ZN{};                      // nominal impedance, ohm, for a completion
    ArchiveNumber RMS{};                     // mechanical resistance, kg/s, for a completion
    ArchiveNumber Vd{};                      // displaced volume, cm^3, for a completion
    RatedValues rated;                       // XLIN, PE, LE as written; absent when not given or 0
};

// The drivers of the rows, in file order, when every row is sound; else the
// faults, each row's as many as it has.  `completing` lets in the columns
// the archive has no place for and a completion uses (ZN, Rms, Vd).
bool CheckRows(const InputTable& table, bool completing, std::vector<ImportedDriver>& drivers,
               std::vector<InputError>& errors);

}  // namespace tvk::service
