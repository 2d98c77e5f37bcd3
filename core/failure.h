// A numbered failure and the place where it happened, carried to the
// program's error trap.  The numbers are those of the trap's table.
#pragma once

namespace tvk {

enum FailureNumber {
    kIllegalFunctionCall = 5,   // root or logarithm out of its domain
    kOverflow = 6,
    kDivisionByZero = 11,
    kDeviceTimeout = 24,
    kDeviceFault = 25,
    kOutOfPaper = 27,
    kFileNotFound = 53,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kBadRecordNumber = 63,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kDiskMediaError = 72,
};

struct Failure {
    int number;
    int place;
};

inline bool IsPrinterFailure(int n) { return n == 24 || n == 25 || n == 27; }
inline bool IsDisketteFailure(int n) { return n == 53 || n == 57 || n == 71 || n == 72; }

}  // namespace tvk
