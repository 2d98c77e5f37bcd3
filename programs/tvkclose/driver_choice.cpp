// The driver choice: the code field, the record read, the confirmation;
// then the values the design works with.
#include "design/driver_preparation.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"
#include "programs/tvkclose/styles.h"
#include "screens/driver_choice.h"

namespace tvk {

Step ChooseDriver(ClosedBoxDesign& w) {
    w.frame.ShowSectionTitle(close_titles::kDriverChoice);
    const DriverChoice how{kClosePanel, kKeepNothing, close_places::kOpenArchive, close_places::kReadDriver};
    if (!ChooseDriverByCode(w.p, w.archive, w.driver, how)) return Step::Leave;
    // The panel keeps the values as read; the design works with the
    // compliance, volume, force factor and level that follow from the
    // mass, the resonance and the electrical Q.
    w.driver = PrepareClosedBoxDriver(w.driver, w.pi, close_places::kDeriveDriver);
    return Step::BoxChoice;
}

}  // namespace tvk
