// A driver completed from the values given: what the given values
// determine is derived by the relations of the data-sheet entry, a value
// given is never changed, and values given that disagree are told.
#include <gtest/gtest.h>

#include <cmath>

#include "design/driver_completion.h"
#include "design/driver_preparation.h"
#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"

namespace tvk {
namespace {

// The same float goes to the code under test and to the relations that give the expected values,
// so many results can be compared for exact equality.
const float kPi = ComputePi();

// A 12" subwoofer as its data sheet gives it: no CMS, no QTS; the values
// given agree with each other to the data sheet's digits.
DriverRecord SubwooferSheet() {
    // A field not set here stays 0, and 0 stands for "not given" throughout the completion.
    DriverRecord d;
    d.code = 12;
    d.DE = 250;
    d.FS = 28;
    d.RE = 3.2f;
    d.MS = 95;
    d.QMS = 5.1f;
    d.QES = 0.44f;
    d.BL = 14.4f;
    d.VAS = 114.4f;
    d.SPL = 88;
    return d;
}

// Values are identified by pointer to member, so this asks whether that very field was derived,
// whatever number it holds.
bool Derived(const CompletedValues& c, RecordValue m) {
    for (RecordValue d : c.derived)
        if (d == m) return true;
    return false;
}

TEST(DriverCompletion, KeepsEveryValueGivenAndDerivesOnlyTheMissingOnes) {
    const DriverRecord sheet = SubwooferSheet();
    // The braces fill just the record of the GivenDriver; its ZN and RMS stay 0, so neither can
    // supply a value.
    const CompletedValues c = CompleteGivenDriver({sheet}, kPi);
    // The values the form's route would change (QES, BL, VAS, SPL) stay as typed.
    for (RecordValue m : {&DriverRecord::DE, &DriverRecord::FS, &DriverRecord::RE, &DriverRecord::MS,
                          &DriverRecord::QMS, &DriverRecord::QES, &DriverRecord::BL, &DriverRecord::VAS,
                          &DriverRecord::SPL})
        EXPECT_EQ(c.record.*m, sheet.*m);
    // CMS could follow from MS with FS, or from VAS with DE. The expected value comes from a
    // driver holding FS and MS alone, so exact equality shows that the mass takes precedence over
    // the volume.
    Driver mass;
    mass.FS = sheet.FS;
    mass.MS = sheet.MS;
    EXPECT_EQ(c.record.CMS, DeriveAreaComplianceVolume(mass, kPi, 0).CMS);
    EXPECT_EQ(c.record.QTS, QtsFromQmsQes(sheet.QMS, sheet.QES, 0));
    // Comparing whole vectors pins the order as well, CMS before QTS, and shows that nothing else
    // was derived.
    EXPECT_EQ(c.derived, (std::vector<RecordValue>{&DriverRecord::CMS, &DriverRecord::QTS}));
    // Nothing gives the static tests.
    EXPECT_EQ(c.record.PA, 0);
    EXPECT_EQ(c.record.PO, 0);
}

TEST(DriverCompletion, EachMissingValueComesFromTheRelationItsGivenValuesAllow) {
    // ZN and RMS stand apart from the values because they belong to GivenDriver and not to its
    // record; 0 again means not given.
    struct Case {
        const char* name;
        std::vector<std::pair<RecordValue, float>> values;  // beside DE 250, FS 28, RE 3.2
        float ZN, RMS;
        RecordValue value;
        float expected;
    };
    // The expected values are built in the same chain as the derivation: the volume gives
    // compliance and mass first, and the level route then starts from that result with RE and SPL
    // added.
    Driver volume;
    volume.DE = 250;
    volume.FS = 28;
    volume.VAS = 84;
    const Driver by_volume = DeriveAreaComplianceVolume(volume, kPi, 0);
    Driver level = by_volume;
    level.RE = 3.2f;
    level.SPL = 88;
    const Driver by_level = DeriveForceFactorSensitivityLevelRoute(level, kPi, 0);
    const RecordValue RE = &DriverRecord::RE, VAS = &DriverRecord::VAS, QTS = &DriverRecord::QTS,
                      QMS = &DriverRecord::QMS, MS = &DriverRecord::MS, SPL = &DriverRecord::SPL;
    // Some rows share their given values and check successive links of one chain, such as CMS and
    // then the MS that follows from it. For QMS the mass is taken in kilograms: 2 pi x 28 x 0.095
    // / 2.2 is about 7.60.
    const std::vector<Case> cases = {
        {"CMS from VAS and the piston area", {{VAS, 84}}, 0, 0, &DriverRecord::CMS, by_volume.CMS},
        {"MS from that CMS", {{VAS, 84}}, 0, 0, MS, by_volume.MS},
        {"RE from the nominal impedance", {{RE, 0}}, 8, 0, RE, CoilResistanceFromNominal(8, 0)},
        {"QES from QTS and QMS", {{QTS, 0.4f}, {QMS, 5}}, 0, 0, &DriverRecord::QES, QesFromQtsQms(0.4f, 5, 0)},
        {"QMS from the mechanical resistance", {{MS, 95}}, 0, 2.2f, QMS, float(2 * M_PI * 28 * 0.095 / 2.2)},
        {"BL from the level", {{VAS, 84}, {SPL, 88}}, 0, 0, &DriverRecord::BL, by_level.BL},
        {"QES from that BL", {{VAS, 84}, {SPL, 88}}, 0, 0, &DriverRecord::QES, by_level.QES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GivenDriver given;
        given.record.DE = 250;
        given.record.FS = 28;
        given.record.RE = 3.2f;
        // This must come after the base values, because a row may overwrite them: {RE, 0} takes
        // away the 3.2 ohm so that RE is missing and has to come from ZN.
        for (const auto& [value, v] : c.values) given.record.*value = v;
        given.ZN = c.ZN;
        given.RMS = c.RMS;
        const CompletedValues done = CompleteGivenDriver(given, kPi);
        EXPECT_TRUE(Derived(done, c.value));
        // The margin is relative, two parts in a million, which leaves room for a few float
        // roundings; the QMS expectation, for one, is worked out in double.
        EXPECT_NEAR(done.record.*c.value, c.expected, std::fabs(c.expected) * 2e-6f);
    }
}

TEST(DriverCompletion, ARelationThatWouldFailDerivesNothing) {
    DriverRecord d;
    d.QTS = 0.5f;
    d.QMS = 0.5f;  // 1 / (1/QTS - 1/QMS) divides by zero
    // The failing division must not leave the call as an exception: the completion returns
    // normally, QES stays 0 and is not listed as derived.
    const CompletedValues done = CompleteGivenDriver({d}, kPi);
    EXPECT_EQ(done.record.QES, 0);
    EXPECT_TRUE(done.derived.empty());
}

TEST(DriverCompletion, ValuesGivenThatDisagreeByMoreThanOnePercentAreTold) {
    struct Case {
        const char* name;
        float QTS, CMS;
        std::vector<RecordValue> disagreeing;
    };
    // QMS 5.1 and QES 0.44 give QTS 0.40505; CMS 0.30 and DE 250 give VAS 101.
    const Case cases[] = {
        {"all agree", 0.405f, 0, {}},
        {"QTS 1.2% off", 0.40f, 0, {&DriverRecord::QTS}},
        {"VAS against a given CMS", 0.405f, 0.30f, {&DriverRecord::VAS}},
    };
    // The 1% is measured against the value given: 0.40505 is 0.00505 away from 0.40, above the
    // 0.004 allowed, but only 0.00005 away from 0.405. For VAS, 101 is 13.4 away from 114.4, where
    // 1.144 is allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverRecord d = SubwooferSheet();
        d.QTS = c.QTS;
        d.CMS = c.CMS;
        // MS 95 and FS 28 give a CMS of about 0.34, far more than 1% from the 0.30 of this case.
        // Dropping MS leaves VAS as the one value to disagree.
        if (c.CMS != 0) d.MS = 0;
        const CompletedValues done = CompleteGivenDriver({d}, kPi);
        std::vector<RecordValue> told;
        for (const Disagreement& g : done.disagreements) {
            told.push_back(g.value);
            EXPECT_EQ(g.given, d.*g.value);
            EXPECT_GT(std::fabs(g.follows - g.given), 0.01f * g.given);
        }
        // The order and the number of the disagreements count too, so one reported without cause
        // fails the row.
        EXPECT_EQ(told, c.disagreeing);
    }
}

TEST(DriverPreparation, TheReflexDesignerTakesCmsFromVasWhenTheRecordLacksIt) {
    DriverRecord stored = SubwooferSheet();
    // CMS and MS are both cleared, since MS with FS would give the compliance without VAS and the
    // route meant here would not be needed.
    stored.CMS = 0;
    stored.MS = 0;
    const Designed<Driver> reflex = PrepareDriver(stored, Designer::ReflexBox, kPi, true);
    ASSERT_TRUE(reflex.ok()) << reflex.refusal().Message();
    Driver volume;
    volume.DE = stored.DE;
    volume.FS = stored.FS;
    volume.VAS = stored.VAS;
    EXPECT_EQ(reflex.design().CMS, DeriveAreaComplianceVolume(volume, kPi, 0).CMS);
    EXPECT_EQ(reflex.design().VAS, stored.VAS);
    // Without VAS nothing gives CMS, and the designer says so.
    stored.VAS = 0;
    const Designed<Driver> refused = PrepareDriver(stored, Designer::ReflexBox, kPi);
    ASSERT_FALSE(refused.ok());
    // The message names MS or CMS together because either one, with FS, gives the other.
    EXPECT_EQ(refused.refusal().Message(), "driver 12 has no MS or CMS, and no stored values give them");
}

}  // namespace
}  // namespace tvk
