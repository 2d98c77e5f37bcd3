// Program start: ending the running program and starting another program of
// the suite in its place.
#pragma once
#include <string>

namespace tvk {

class ProgramStart {
public:
    virtual ~ProgramStart() = default;
    // Never returns: the named program replaces the running one.
    [[noreturn]] virtual void HandOver(const std::string& program) = 0;
};

}  // namespace tvk
