// The printer: a byte stream in jobs.  Every call returns 0 or the failure
// number of the trap's printer group (24 timeout, 25 device fault, 27 out of
// paper).
#pragma once
#include <string_view>

namespace tvk {

class Printer {
public:
    virtual ~Printer() = default;
    // Start of a job.
    virtual int Open() = 0;
    // Send bytes.  After a failure, calling again with the same bytes goes on
    // from the first byte that was not delivered, so nothing is lost or doubled.
    virtual int Write(std::string_view bytes) = 0;
    // End of a job (after its form feed).
    virtual int Close() = 0;
    // The job will not be finished (the program hands over): what was sent
    // of it is taken back where the printer can, and a spooler is stopped.
    virtual void Abandon() {}
};

}  // namespace tvk
