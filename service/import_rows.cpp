/*
 * Checks the rows of an import table and turns them into drivers holding archive bytes. Columns
 * first resolves the names, once for a CSV header but anew for each JSON object, into one optional
 * Column per cell position. CheckRows then sends each cell by its column's kind to a RowCheck,
 * which either fills the ImportedDriver or records a fault. Checking goes on after a fault, so one
 * run reports the faults of all rows. The sound rows land in the output even when others fail, so
 * a caller must go by the return value.
 */
#include "service/import_rows.h"

#include <cmath>
#include <map>
#include <optional>

#include "archive/rated_data.h"
#include "archive/whole_archive.h"
#include "core/checked_math.h"
#include "domain/driver.h"
#include "service/driver_columns.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"

namespace tvk::service {

namespace {

// A code is a record number, so the archive's record count is also the highest code.
constexpr int kHighestCode = int(kArchiveRecords);

// What a column fills: Sd and DE fill the same value, as do Mms and MS.
int Slot(const Column& c) {
    // Plain values use their own record index, 0 to 15, and the rest start at 100, so the two
    // ranges never meet. Rated fields take 103 upwards by index and must stay below 110.
    switch (c.kind) {
        case ColumnKind::Code: return 100;
        case ColumnKind::Model: return 101;
        case ColumnKind::ZN: return 102;
        case ColumnKind::Rms: return 111;
        case ColumnKind::Vd: return 112;
        // An area is stored as the diameter it gives, so a table with both Sd and DE is refused as
        // naming one value twice.
        case ColumnKind::Sd: return kDE;
        case ColumnKind::Rated: return 103 + c.value;
        case ColumnKind::Derived: return 110;
        case ColumnKind::Value: break;
    }
    return c.value;
}

// A value the archive has no place for, which only a completion uses.
bool ForCompletion(const Column& c) {
    return c.kind == ColumnKind::ZN || c.kind == ColumnKind::Rms || c.kind == ColumnKind::Vd;
}

// The columns of a set of names; faults for unknown and repeated names.
// Null where a name is refused.
std::vector<std::optional<Column>> Columns(const std::vector<std::string>& names, const std::vector<int>& lines,
                                           bool completing, std::vector<InputError>& errors) {
    // Keeps one entry per name, null where refused, so that entry i always belongs to cell i of a
    // row.
    std::vector<std::optional<Column>> columns;
    std::map<int, std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        // The tests run from unknown name to unit, completion and repetition, and a name gets at
        // most one fault. A refused name is not entered in `seen`, so it cannot make a later
        // column count as a repeat.
        std::optional<Column> c = FindColumn(names[i]);
        if (!c) {
            // A blank name cannot be quoted usefully, so it is reported by position: index 2 is
            // "column 3".
            const bool blank = names[i].find_first_not_of(" \t") == std::string::npos;
            errors.push_back({lines[i], blank ? "column " + std::to_string(i + 1) : Shown(names[i]),
                              blank ? "a column without a name" : "not a column of the driver table"});
        } else if (const std::string unit = UnitRefusal(names[i]); !unit.empty()) {
            errors.push_back({lines[i], Shown(names[i]), unit});
            c.reset();
        } else if (ForCompletion(*c) && !completing) {
            errors.push_back({lines[i], Shown(names[i]),
                              "the archive has no place for it, and the values are stored as given"});
            c.reset();
        } else if (auto s = seen.find(Slot(*c)); s != seen.end()) {
            errors.push_back({lines[i], Shown(names[i]), "given twice (also as " + s->second + ")"});
            c.reset();
        } else {
            seen.emplace(Slot(*c), Shown(names[i]));
        }
        columns.push_back(c);
    }
    return columns;
}

// A cell's text in quotes, as a message quotes it.
std::string Quoted(const std::string& text) {
    std::string q = "\"";
    q += Shown(text);
    q += '"';
    return q;
}

// DE in mm from a piston area in cm^2: SD = ((DE / 1000)^2 * pi) / 4 in m^2.
float DiameterFromArea(float sd_cm2, int place) {
    const float pi = ComputePi();
    // Solved for the diameter, DE = 2 * sqrt(SD / pi) in cm, and times 10 for mm, hence the 20.
    // For 491 cm2: 491 / pi is about 156.3, its root about 12.5, and DE about 250 mm.
    return Mul(Sqrt(Div(sd_cm2, pi, place), place), 20.0f, place);
}

// Collects the faults of one row. The error list is shared by all rows while sound_ belongs to
// this row alone; both the row and the list are held by reference and must outlive the object.
class RowCheck {
public:
    RowCheck(const InputRow& row, std::vector<InputError>& errors) : row_(row), errors_(errors) {}

    void Fault(const InputCell& cell, const std::string& field, const std::string& reason) {
        errors_.push_back({cell.line, field, reason});
        sound_ = false;
    }
    // For faults with no cell to point at, such as a missing code; these are reported at the row's
    // line.
    void Fault(const std::string& field, const std::string& reason) {
        errors_.push_back({row_.line, field, reason});
        sound_ = false;
    }
    bool sound() const { return sound_; }
    // For faults already in the error list, where Fault would add a second entry.
    void MarkFaulty() { sound_ = false; }

    void Code(const InputCell& cell, ImportedDriver& d) {
        // Set before the text is examined, so a code that is present but wrong gets one fault and
        // is not called missing as well.
        code_given_ = true;
        if (cell.kind == CellKind::Null || cell.text.find_first_not_of(" \t") == std::string::npos) {
            Fault(cell, "code", "missing");
        } else if (const Result<float> v = ReadSingle(cell.text);
                   !v || *v != std::floor(*v) || *v < 1 || *v > kHighestCode) {
            // A fraction such as 12.5 fails the floor test. d.code then stays 0, which keeps the
            // row out of the duplicate check.
            Fault(cell, "code", Quoted(cell.text) + " is not a code from 1 to " + std::to_string(kHighestCode));
        } else {
            d.code = int(*v);
        }
    }

    void Model(const InputCell& cell, ImportedDriver& d) {
        // Concerns JSON, where a number and a text differ. CSV cells are all texts, so a model
        // named 30 passes there.
        if (cell.kind == CellKind::Number) {
            Fault(cell, "model", "a number where a text belongs");
            return;
        }
        Result<std::string> model = ModelFromUtf8(cell.text);
        if (model) d.model = std::move(*model);
        else Fault(cell, "model", model.why().text);
    }

    // A value's archive bytes; an empty cell or null is 0 (not given).
    bool Number(const InputCell& cell, const char* field, ArchiveNumber& out) {
        // Cleared first, so a blank cell and a refused one both leave zero bytes, the form of a
        // value not given.
        out = {};
        if (cell.kind == CellKind::Null || cell.text.find_first_not_of(" \t") == std::string::npos) return true;
        const Result<ArchiveNumber> read = ReadArchiveNumber(cell.text);
        if (!read) {
            Fault(cell, field, Quoted(cell.text) + " is " + read.why().text);
            return false;
        }
        out = *read;
        return true;
    }

    // A rated value as the data sheet gives it, kept in double precision
    // (only the analyses use it), read as the side file's are.  An empty
    // cell, null or 0 is not given.
    void Rated(const InputCell& cell, int index, ImportedDriver& d) {
        const RatedField& rated = kRatedFields[index];
        if (cell.kind == CellKind::Null || cell.text.find_first_not_of(" \t") == std::string::npos) return;
        const Result<std::optional<double>> value = ReadRatedValue(cell.text, rated);
        if (!value) {
            Fault(cell, rated.name, Quoted(cell.text) + " is " + value.why().text);
            return;
        }
        d.rated.*rated.value = *value;
    }

    void Area(const InputCell& cell, ImportedDriver& d) {
        ArchiveNumber area;
        // Number has already recorded the fault when it returns false. A blank cell returns true
        // with zero bytes and ends at the test for 0 below, leaving DE not given.
        if (!Number(cell, "Sd", area)) return;
        const float sd = FromMbf(area.data());
        if (sd == 0) return;
        if (sd < 0) {
            Fault(cell, "Sd", "a piston area must be positive");
            return;
        }
        // A failure in the arithmetic or the conversion becomes a fault of this cell; uncaught, it
        // would end the check of the remaining rows.
        try {
            ToMbf(DiameterFromArea(sd, 0), d.values[kDE].data(), 0);
        } catch (const Failure&) {
            Fault(cell, "Sd", "gives no diameter the archive can hold");
        }
    }

    bool code_given() const { return code_given_; }

private:
    const InputRow& row_;
    std::vector<InputError>& errors_;
    bool sound_ = true;
    bool code_given_ = false;
};

}  // namespace

bool CheckRows(const InputTable& table, bool completing, std::vector<ImportedDriver>& drivers,
               std::vector<InputError>& errors) {
    drivers.clear();
    // The caller's list may already hold errors, so success is judged by growth from this count,
    // not by emptiness.
    const size_t errors_before = errors.size();

    // A CSV file names its columns once, in its first line.
    std::vector<std::optional<Column>> header;
    if (table.csv) {
        // When no name is known, the first line is probably data. One fault says so, instead of
        // one for each column.
        bool any_known = false;
        for (const std::string& n : table.header) any_known = any_known || FindColumn(n).has_value();
        if (!any_known) {
            const bool semicolons = table.header.size() == 1 && table.header[0].find(';') != std::string::npos;
            errors.push_back({table.header_line, "code",
                              semicolons ? "fields separated by semicolons: CSV separates them by commas"
                                         : "no header row: the first line must name the columns (code,model,DE,...)"});
            return false;
        }
        header = Columns(table.header, std::vector<int>(table.header.size(), table.header_line), completing, errors);
        bool has_code = false;
        for (const auto& c : header) has_code = has_code || (c && c->kind == ColumnKind::Code);
        if (!has_code) errors.push_back({table.header_line, "code", "no code column in the header"});
        // A faulty header stops the check here, since the rows can only be read through sound
        // columns.
        if (errors.size() > errors_before) return false;
    }

    std::map<int, int> code_lines;
    for (const InputRow& row : table.rows) {
        ImportedDriver d;
        d.line = row.line;
        RowCheck check(row, errors);
        // CSV rows share the header's columns. A JSON object brings its own keys, so the copy is
        // replaced below.
        std::vector<std::optional<Column>> columns = header;
        if (!table.csv) {
            std::vector<std::string> names;
            std::vector<int> lines;
            for (const InputCell& cell : row.cells) {
                names.push_back(cell.name);
                lines.push_back(cell.line);
            }
            const size_t before = errors.size();
            columns = Columns(names, lines, completing, errors);
            // Columns writes to the error list directly, so the row learns of its faults only by
            // comparing the counts.
            if (errors.size() > before) check.MarkFaulty();
        }
        for (size_t i = 0; i < row.cells.size() && i < columns.size(); ++i) {
            // The refused name has already been reported.
            if (!columns[i]) continue;
            const InputCell& cell = row.cells[i];
            const Column& c = *columns[i];
            if (c.kind == ColumnKind::Derived) continue;  // whatever it holds: nothing of it is stored
            if (cell.kind == CellKind::Invalid) {
                // For an Invalid cell the text is not a value but the reader's reason, such as
                // "nested object".
                check.Fault(cell, cell.name, cell.text);
                continue;
            }
            switch (c.kind) {
                case ColumnKind::Code: check.Code(cell, d); break;
                case ColumnKind::Model: check.Model(cell, d); break;
                case ColumnKind::Sd: check.Area(cell, d); break;
                case ColumnKind::ZN: check.Number(cell, "ZN", d.ZN); break;
                case ColumnKind::Rms: check.Number(cell, "Rms", d.RMS); break;
                case ColumnKind::Vd: check.Number(cell, "Vd", d.Vd); break;
                case ColumnKind::Rated: check.Rated(cell, c.value, d); break;
                case ColumnKind::Derived: break;
                case ColumnKind::Value:
                    check.Number(cell, kValueNames[size_t(c.value)], d.values[size_t(c.value)]);
                    break;
            }
        }
        if (!check.code_given()) check.Fault("code", "missing");
        // A code of 0 means missing or refused, and must not be compared with other rows.
        if (d.code != 0) {
            auto [at, fresh] = code_lines.emplace(d.code, row.line);
            if (!fresh)
                check.Fault("code", std::to_string(d.code) + " is given twice (also on line " +
                                        std::to_string(at->second) + ")");
        }
        if (check.sound()) drivers.push_back(std::move(d));
    }
    return errors.size() == errors_before;
}

}  // namespace tvk::service
