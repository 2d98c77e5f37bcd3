#include "design/driver_completion.h"

#include <array>
#include <cmath>

#include "core/checked_math.h"
#include "core/failure.h"
#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

constexpr int kNoPlace = 0;

// The values being completed: the driver with the quantities derived on
// reading, and the data sheet's values the record has no place for.
struct Values : Driver {
    float ZN = 0;
    float RMS = 0;
};

using Member = float Values::*;

// A driver with only the named values of `v` and its mass in kilograms: a
// route of the driver model given no more than a relation's inputs, so
// that it cannot take another route than the one meant.
Driver Only(const Values& v, std::initializer_list<float DriverRecord::*> names) {
    Driver d;
    for (auto name : names) d.*name = v.*name;
    d.MSKG = MassInKilograms(d.MS, kNoPlace);
    d.SD = PistonArea(d.DE, ComputePi(), kNoPlace);
    return d;
}

float ResistanceFromNominal(const Values& v, float) { return CoilResistanceFromNominal(v.ZN, kNoPlace); }
float ComplianceFromTest(const Values& v, float) { return ComplianceFromWeight(v.XC, v.PA, kNoPlace); }
float ComplianceFromMass(const Values& v, float pi) {
    return DeriveAreaComplianceVolume(Only(v, {&DriverRecord::FS, &DriverRecord::MS}), pi, kNoPlace).CMS;
}
float ComplianceFromVolume(const Values& v, float pi) {
    return DeriveAreaComplianceVolume(Only(v, {&DriverRecord::DE, &DriverRecord::FS, &DriverRecord::VAS}), pi, kNoPlace)
        .CMS;
}
float VolumeFromCompliance(const Values& v, float pi) {
    return DeriveAreaComplianceVolume(Only(v, {&DriverRecord::DE, &DriverRecord::FS, &DriverRecord::CMS}), pi, kNoPlace)
        .VAS;
}
float MassFromCompliance(const Values& v, float pi) {
    return DeriveAreaComplianceVolume(Only(v, {&DriverRecord::FS, &DriverRecord::CMS}), pi, kNoPlace).MS;
}
float QesFromQ(const Values& v, float) { return QesFromQtsQms(v.QTS, v.QMS, kNoPlace); }
float QmsFromQ(const Values& v, float) { return QmsFromQtsQes(v.QTS, v.QES, kNoPlace); }
float QtsFromQ(const Values& v, float) { return QtsFromQmsQes(v.QMS, v.QES, kNoPlace); }
// QMS = (((pi FS) MSKG) 2) / RMS: the mechanical Q of a suspension whose
// losses are the resistance RMS.
float QmsFromResistance(const Values& v, float pi) {
    const float mskg = MassInKilograms(v.MS, kNoPlace);
    return Div(Mul(Mul(Mul(pi, v.FS, kNoPlace), mskg, kNoPlace), 2.0f, kNoPlace), v.RMS, kNoPlace);
}
float ForceFactorFromTest(const Values& v, float) { return ForceFactorFromBalance(v.PO, v.V, v.RE, kNoPlace); }
float ForceFactorFromQ(const Values& v, float) { return ForceFactorFromQes(v.RE, v.QES, v.CMS, v.MS, kNoPlace); }
float QesFromForce(const Values& v, float pi) {
    return QesFromForceFactor(Only(v, {&DriverRecord::FS, &DriverRecord::MS, &DriverRecord::RE, &DriverRecord::BL}), pi,
                              kNoPlace);
}
float ForceFactorFromLevel(const Values& v, float pi) {
    const Driver d = Only(v, {&DriverRecord::DE, &DriverRecord::FS, &DriverRecord::MS, &DriverRecord::RE,
                              &DriverRecord::SPL});
    return DeriveForceFactorSensitivityLevelRoute(d, pi, kNoPlace).BL;
}
float LevelFromForce(const Values& v, float pi) {
    const Driver d =
        Only(v, {&DriverRecord::DE, &DriverRecord::FS, &DriverRecord::MS, &DriverRecord::RE, &DriverRecord::BL});
    return DeriveForceFactorSensitivity(d, pi, kNoPlace).SPL;
}

struct Relation {
    Member value;
    std::array<Member, 5> needs;  // null past the last
    float (*derive)(const Values&, float pi);
};

// In precedence: the first relation whose inputs are known gives a value.
const Relation kRelations[] = {
    {&Values::RE, {&Values::ZN}, ResistanceFromNominal},
    {&Values::CMS, {&Values::PA, &Values::XC}, ComplianceFromTest},
    {&Values::CMS, {&Values::MS, &Values::FS}, ComplianceFromMass},
    {&Values::CMS, {&Values::VAS, &Values::DE, &Values::FS}, ComplianceFromVolume},
    {&Values::VAS, {&Values::CMS, &Values::DE, &Values::FS}, VolumeFromCompliance},
    {&Values::MS, {&Values::CMS, &Values::FS}, MassFromCompliance},
    {&Values::QES, {&Values::QTS, &Values::QMS}, QesFromQ},
    {&Values::QMS, {&Values::QTS, &Values::QES}, QmsFromQ},
    {&Values::QTS, {&Values::QMS, &Values::QES}, QtsFromQ},
    {&Values::QMS, {&Values::RMS, &Values::MS, &Values::FS}, QmsFromResistance},
    {&Values::BL, {&Values::PO, &Values::V, &Values::RE}, ForceFactorFromTest},
    {&Values::BL, {&Values::QES, &Values::RE, &Values::CMS, &Values::MS}, ForceFactorFromQ},
    {&Values::QES, {&Values::BL, &Values::RE, &Values::MS, &Values::FS}, QesFromForce},
    {&Values::BL, {&Values::SPL, &Values::RE, &Values::MS, &Values::DE, &Values::FS}, ForceFactorFromLevel},
    {&Values::SPL, {&Values::BL, &Values::RE, &Values::MS, &Values::DE, &Values::FS}, LevelFromForce},
};

bool Known(const Values& v, const Relation& r) {
    for (Member m : r.needs)
        if (m != nullptr && v.*m == 0.0f) return false;
    return true;
}

// The value a relation gives, when it gives one.
bool Derive(const Values& v, const Relation& r, float pi, float& out) {
    try {
        out = r.derive(v, pi);
    } catch (const Failure&) {
        return false;
    }
    return std::isfinite(out) && out != 0.0f;
}

struct Check {
    RecordValue value;
    std::string_view others;
    std::array<Member, 4> needs;
    float (*follows)(const Values&, float pi);
};

// A given value against what the other values give.
const Check kChecks[] = {
    {&DriverRecord::QTS, "QMS and QES", {&Values::QMS, &Values::QES}, QtsFromQ},
    {&DriverRecord::VAS, "CMS and SD", {&Values::CMS, &Values::DE, &Values::FS}, VolumeFromCompliance},
};

}  // namespace

CompletedValues CompleteGivenDriver(const GivenDriver& given, float pi) {
    Values v;
    static_cast<DriverRecord&>(v) = given.record;
    v.ZN = given.ZN;
    v.RMS = given.RMS;
    CompletedValues done;
    for (bool more = true; more;) {
        more = false;
        for (const Relation& r : kRelations) {
            float value = 0;
            if (v.*r.value != 0.0f || !Known(v, r) || !Derive(v, r, pi, value)) continue;
            v.*r.value = value;
            for (RecordValue m : {&DriverRecord::DE, &DriverRecord::CMS, &DriverRecord::FS, &DriverRecord::QTS,
                                  &DriverRecord::RE, &DriverRecord::QMS, &DriverRecord::MS, &DriverRecord::QES,
                                  &DriverRecord::BL, &DriverRecord::VAS, &DriverRecord::SPL})
                if (Member(m) == r.value) done.derived.push_back(m);
            // Start again from the top: each value comes from the first
            // relation that can give it.
            more = true;
            break;
        }
    }
    for (const Check& c : kChecks) {
        if (given.record.*c.value == 0.0f) continue;
        bool known = true;
        for (Member m : c.needs) known = known && (m == nullptr || v.*m != 0.0f);
        float follows = 0;
        Relation as_relation{Member(c.value), {}, c.follows};
        if (!known || !Derive(v, as_relation, pi, follows)) continue;
        const float given_value = given.record.*c.value;
        if (std::fabs(follows - given_value) > kDisagreementShare * std::fabs(given_value))
            done.disagreements.push_back({c.value, c.others, given_value, follows});
    }
    done.record = static_cast<const DriverRecord&>(v);
    return done;
}

}  // namespace tvk
