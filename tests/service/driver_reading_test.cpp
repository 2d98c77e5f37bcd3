// A driver's values as show lists them for reading: each cut by its
// quantity's rule, the piston area in cm2 beside the diameter, the widest
// numbers as stored.
#include <gtest/gtest.h>

#include <cstdint>

#include "archive/driver_record.h"
#include "domain/driver.h"
#include "service/driver_views.h"

namespace tvk::service {
namespace {

std::string Shown(const DriverRecord& d, const RatedLookup& rated = {}) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return DriverText(std::string(reinterpret_cast<const char*>(bytes), kRecordSize), rated);
}

DriverRecord Woofer() {
    DriverRecord d;
    ClearDriver(d, kKeepNothing);
    d.code = 7;
    d.model = "WOOFER 41            ";
    d.model.resize(20);
    d.DE = 168;
    d.FS = 32;
    d.QTS = 0.36444443f;
    d.RE = 5.8f;
    d.MS = 33;
    d.VAS = 40.999992f;  // a typed 41 after the data sheet's derivation
    d.SPL = 89.59663f;
    return d;
}

TEST(DriverReading, EachValueIsCutByItsQuantitysRule) {
    RatedLookup rated;
    rated.values.XLIN = 6.5;
    const std::string text = Shown(Woofer(), rated);
    struct Line {
        const char* name;
        const char* line;  // its start: name, value and unit
    };
    const Line lines[] = {
        {"a typed value", "VAS    41            l "},
        {"a Q factor to three figures", "QTS    0.364 "},
        {"the level to a tenth of a dB", "SPL    89.6          dB "},
        {"a whole value", "DE     168           mm "},
        {"the piston area in cm2 beside DE", "DE     168           mm    equivalent cone diameter\nSD     221.7         cm2 "},
        {"a rated value", "XLIN   6.5           mm "},
    };
    for (const Line& l : lines) EXPECT_NE(text.find(l.line), std::string::npos) << l.name << ":\n" << text;
    EXPECT_EQ(text.find("40.99"), std::string::npos) << text;
    EXPECT_EQ(text.find(" m2 "), std::string::npos) << text;
}

TEST(DriverReading, TheJsonKeepsEveryDigitAndTheAreaInSquareMetres) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(Woofer(), bytes, 0);
    const std::string json = DriverJson(std::string(reinterpret_cast<const char*>(bytes), kRecordSize), {});
    EXPECT_NE(json.find("\"VAS\": 40.999992"), std::string::npos) << json;
    EXPECT_NE(json.find("\"QTS\": 0.36444443"), std::string::npos) << json;
    EXPECT_NE(json.find("\"derived\": {\"SD\": 0.0221"), std::string::npos) << json;
}

}  // namespace
}  // namespace tvk::service
