/*
 * Fixes the byte layout of a stored driver: a two-byte code, twenty characters of model, then
 * sixteen four-byte MBF values. EncodeRecord is first compared with literal bytes at literal
 * offsets, then DecodeRecord is used to bring the values back. The remaining tests cover empty
 * records and a value that cannot be stored.
 */
#include "archive/driver_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "archive/mbf.h"
#include "core/failure.h"

namespace tvk {
namespace {

using Record = std::array<uint8_t, kRecordSize>;

// The last argument is the place that a Failure would report; it is zero where no failure is
// expected.
Record Encode(const DriverRecord& d) {
    Record r{};
    EncodeRecord(d, r.data(), 0);
    return r;
}

DriverRecord Sample() {
    DriverRecord d;
    d.code = 7;
    d.model = "ABC";
    return d;
}

TEST(DriverRecordLayout, CodeAndModel) {
    const Record r = Encode(Sample());
    EXPECT_EQ(r[0], 0x07);
    EXPECT_EQ(r[1], 0x00);
    EXPECT_EQ(std::string(r.begin() + 2, r.begin() + 22), "ABC" + std::string(17, ' '));

    DriverRecord d = Sample();
    // The low byte comes first: 999 is 0x03E7 and is stored as E7 03.
    d.code = 999;
    // Only the first twenty characters are kept, which here ends with the blank after LONGER.
    d.model = "A MODEL NAME LONGER THAN TWENTY";
    const Record long_name = Encode(d);
    EXPECT_EQ(long_name[0], 0xE7);
    EXPECT_EQ(long_name[1], 0x03);
    EXPECT_EQ(std::string(long_name.begin() + 2, long_name.begin() + 22), "A MODEL NAME LONGER ");

    d.code = -1;  // two's complement
    const Record negative = Encode(d);
    EXPECT_EQ(negative[0], 0xFF);
    EXPECT_EQ(negative[1], 0xFF);
}

// Each value at its offset: set one value at a time and find exactly its
// four bytes there, the rest of the value area zero.
TEST(DriverRecordLayout, EveryValueAtItsOffset) {
    struct Field {
        const char* name;
        float DriverRecord::*member;
        int offset;
    };
    // The offsets rise by four from 22 to 82. They are written out so that the same mix-up in
    // encoding and decoding cannot go unnoticed.
    const Field fields[] = {
        {"DE", &DriverRecord::DE, 22},   {"CMS", &DriverRecord::CMS, 26}, {"FS", &DriverRecord::FS, 30},
        {"QTS", &DriverRecord::QTS, 34}, {"RE", &DriverRecord::RE, 38},   {"QMS", &DriverRecord::QMS, 42},
        {"MS", &DriverRecord::MS, 46},   {"QES", &DriverRecord::QES, 50}, {"MA", &DriverRecord::MA, 54},
        {"BL", &DriverRecord::BL, 58},   {"VAS", &DriverRecord::VAS, 62}, {"SPL", &DriverRecord::SPL, 66},
        {"PA", &DriverRecord::PA, 70},   {"XC", &DriverRecord::XC, 74},   {"PO", &DriverRecord::PO, 78},
        {"V", &DriverRecord::V, 82},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        DriverRecord d = Sample();
        d.*f.member = 1.0f;
        const Record r = Encode(d);
        Record expected = Encode(Sample());
        // In MBF the exponent is the last byte with a bias of 129, so 1.0 is 0x81 after three zero
        // bytes.
        const uint8_t one[4] = {0x00, 0x00, 0x00, 0x81};
        std::memcpy(expected.data() + f.offset, one, 4);
        EXPECT_EQ(r, expected);
        EXPECT_EQ(DecodeRecord(r.data()).*f.member, 1.0f);
    }
}

TEST(DriverRecordLayout, RoundTripKeepsEveryValue) {
    DriverRecord d = Sample();
    // Exactly twenty characters, so neither padding nor cutting changes the text.
    d.model = "WOOFER 200 / 8 OHM  ";
    float v = -3.25f;
    // The sign alternates and the size grows, 5.525, then about -9.39, so two exchanged fields
    // would show up.
    for (auto member : kRecordValues) d.*member = (v *= -1.7f);
    const DriverRecord back = DecodeRecord(Encode(d).data());
    EXPECT_EQ(back.code, d.code);
    EXPECT_EQ(back.model, d.model);
    for (auto member : kRecordValues) EXPECT_EQ(back.*member, d.*member);
}

TEST(DriverRecordLayout, EmptyRecordsOfBothForms) {
    // An all-zero record decodes to code 0 and a model of twenty NUL characters, which are not
    // trimmed or turned into blanks. A cleared driver encodes with blanks in the model instead.
    const Record nul{};
    const DriverRecord from_nul = DecodeRecord(nul.data());
    EXPECT_EQ(from_nul.code, 0);
    EXPECT_EQ(from_nul.model, std::string(20, '\0'));
    for (auto member : kRecordValues) EXPECT_EQ(from_nul.*member, 0.0f);

    DriverRecord freed;
    ClearDriver(freed, kKeepNothing);
    const Record deleted = Encode(freed);
    EXPECT_EQ(deleted[0] | deleted[1], 0);
    EXPECT_EQ(std::string(deleted.begin() + 2, deleted.begin() + 22), std::string(20, ' '));
    for (int i = 22; i < kRecordSize; ++i) EXPECT_EQ(deleted[size_t(i)], 0) << i;
}

TEST(DriverRecordLayout, ValueWithoutMbfFormWritesNothing) {
    DriverRecord d = Sample();
    // V is the last value of the record, so the untouched bytes checked below show that nothing is
    // written before all values have proved storable.
    d.V = std::numeric_limits<float>::infinity();
    Record r;
    r.fill(0xAA);
    try {
        EncodeRecord(d, r.data(), 17);
        ADD_FAILURE() << "encoded";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kOverflow);
        EXPECT_EQ(f.place, 17);
    }
    for (uint8_t b : r) EXPECT_EQ(b, 0xAA);
}

}  // namespace
}  // namespace tvk
