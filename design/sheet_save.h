// What the save of an entered driver completes before the record is
// written, whichever form it was entered through (data sheet or bench):
// the area, compliance and volume from the first of mass, volume and
// compliance; the force factor, electrical Q and level from the first of
// QES, BL and SPL; then the total Q when the entry left it 0.
#pragma once
#include <optional>

#include "core/failure.h"
#include "domain/driver.h"

namespace tvk {

struct CompletedDriver {
    Driver driver;  // completed, or as far as the completion came
    std::optional<Failure> failure;
};

CompletedDriver CompleteEnteredDriver(Driver d, float pi);

// The places a failure of the completion is reported at.
namespace save_places {
constexpr int kDerive = 300;
constexpr int kQts = 310;
}  // namespace save_places

}  // namespace tvk
