#include "design/driver_preparation.h"

#include <initializer_list>
#include <utility>

#include "core/failure.h"
#include "design/driver_completion.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

constexpr int kNoPlace = 0;

struct NamedValue {
    const char* name;
    float DriverRecord::*value;
};

// The values the preparation and the box relations cannot do without:
// DE gives the piston area and the level, FS and MS the compliance, RE
// and QES the force factor, QMS the total Q in the box.
constexpr NamedValue kNeeded[] = {
    {"DE", &DriverRecord::DE}, {"FS", &DriverRecord::FS},   {"RE", &DriverRecord::RE},
    {"QMS", &DriverRecord::QMS}, {"MS", &DriverRecord::MS}, {"QES", &DriverRecord::QES},
};

std::string JoinedWithOr(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

Driver DriverOf(const DriverRecord& stored) {
    Driver d;
    static_cast<DriverRecord&>(d) = stored;
    return d;
}

Driver PrepareClosedBoxDriver(Driver d, float pi, int place) {
    d = DeriveAreaComplianceVolumeFromMass(d, pi, place);
    return DeriveForceFactorSensitivityQesRoute(d, pi, place);
}

Driver PrepareReflexBoxDriver(Driver d, float pi, int place) {
    d.MSKG = MassInKilograms(d.MS, place);
    d.SD = PistonArea(d.DE, pi, place);
    return DeriveForceFactorSensitivityQesRoute(d, pi, place);
}

Driver RederiveAfterAddedMass(Driver d, float pi, int level_place, int qts_place) {
    d = DeriveForceFactorSensitivityQesRoute(d, pi, level_place);
    if (d.QTS == 0.0f || d.QTS >= d.QES) d.QTS = QtsFromQmsQes(d.QMS, d.QES, qts_place);
    return d;
}

DerivedOnReading DeriveOnReading(const DriverRecord& stored, float pi) {
    DerivedOnReading out;
    Driver d = DriverOf(stored);
    try {
        d.SD = PistonArea(d.DE, pi, kNoPlace);
        out.SD = d.SD;
        d.MSKG = MassInKilograms(d.MS, kNoPlace);
        out.MSKG = d.MSKG;
        out.P283 = DeriveForceFactorSensitivityQesRoute(d, pi, kNoPlace).P283;
    } catch (const Failure&) {
        // The values before the one that failed are known; the rest are not.
    }
    return out;
}

DriverRecord CompletedRecord(const DriverRecord& stored, float pi) {
    return CompleteGivenDriver(GivenDriver{stored}, pi).record;
}

std::vector<std::string> MissingDriverValues(const DriverRecord& stored, Designer designer, bool by_alignment) {
    std::vector<std::string> missing;
    for (const NamedValue& v : kNeeded)
        if (stored.*v.value == 0.0f) missing.emplace_back(v.name);
    // The reflex designer takes the stored compliance as it is, and an
    // alignment's volume is a share of VAS.
    if (designer == Designer::ReflexBox && stored.CMS == 0.0f) missing.emplace_back("CMS");
    if (designer == Designer::ReflexBox && by_alignment && stored.VAS == 0.0f) missing.emplace_back("VAS");
    return missing;
}

Designed<Driver> PrepareDriver(const DriverRecord& record, Designer designer, float pi, bool by_alignment) {
    // A value left out that the stored ones determine (CMS from FS, VAS and
    // DE; a Q factor from the other two) is derived here, so that a record
    // stored as a data sheet gives it works in every designer.
    const DriverRecord stored = CompletedRecord(record, pi);
    const std::vector<std::string> missing = MissingDriverValues(stored, designer, by_alignment);
    if (!missing.empty())
        return Refusal{"", "driver " + std::to_string(stored.code) + " has no " + JoinedWithOr(missing) +
                               ", and no stored values give them"};
    try {
        return designer == Designer::ClosedBox ? PrepareClosedBoxDriver(DriverOf(stored), pi, kNoPlace)
                                               : PrepareReflexBoxDriver(DriverOf(stored), pi, kNoPlace);
    } catch (const Failure& f) {
        return Refusal{"", "the values of driver " + std::to_string(stored.code) + " give " + FailureReason(f.number),
                       f.number};
    }
}

}  // namespace tvk
