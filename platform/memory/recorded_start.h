// Program start for tests: records the hand-over and unwinds the program
// under test with HandedOver.
#pragma once
#include <string>

#include "platform/program_start.h"

namespace tvk {

struct HandedOver {
    std::string program;
};

class RecordedStart : public ProgramStart {
public:
    [[noreturn]] void HandOver(const std::string& program) override {
        last = program;
        throw HandedOver{program};
    }
    std::string last;
};

}  // namespace tvk
