/*
 * Completes the driver in a fixed order inside one try: a failure skips the remaining steps and is
 * returned with the values stored before it.
 */
#include "design/sheet_save.h"

#include "domain/driver_model.h"

namespace tvk {

CompletedDriver CompleteEnteredDriver(Driver d, float pi) {
    using namespace save_places;
    CompletedDriver c{std::move(d), std::nullopt};
    try {
        c.driver = DeriveAreaComplianceVolume(c.driver, pi, kDerive);
        c.driver = DeriveForceFactorSensitivity(c.driver, pi, kDerive);
        // Last, because QES may only just have been derived.
        if (c.driver.QTS == 0) c.driver.QTS = QtsFromQmsQes(c.driver.QMS, c.driver.QES, kQts);
    } catch (const Failure& f) {
        c.failure = f;
    }
    return c;
}

}  // namespace tvk
