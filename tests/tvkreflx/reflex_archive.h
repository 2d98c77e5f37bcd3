// An archive for running the reflex designer: driver 12 a complete woofer
// (the reference driver with DE 200 mm), driver 5 a record stored without
// its electrical Q; records 1 to 11 but 5 empty, nothing past 12.
#pragma once
#include <string>

#include "archive/driver_record.h"
#include "platform/memory/memory_record_file.h"
#include "tests/support/reference_drivers.h"

namespace tvk {

inline DriverRecord Woofer() {
    DriverRecord d = reference::ReflexWoofer();
    d.code = 12;
    d.model = "WOOFER 200 PROVA    ";
    d.DE = 200;
    d.QTS = 0.3529f;
    d.CMS = 1.4072f;
    d.SPL = 90;
    return d;
}

inline void PutRecord(MemoryRecordFile& file, const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    file.Write(d.code, bytes);
}

inline void WriteReflexArchive(MemoryRecordFile& file) {
    PutRecord(file, Woofer());
    DriverRecord no_qes = Woofer();
    no_qes.code = 5;
    no_qes.model = "SENZA QES           ";
    no_qes.QES = 0;
    PutRecord(file, no_qes);
    file.writes = 0;
}

}  // namespace tvk
