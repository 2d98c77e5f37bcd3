// Program start for tests: records the hand-over and unwinds the program
// under test with HandedOver, or fails on demand.
#pragma once
#include <string>

#include "platform/program_start.h"

namespace tvk {

struct HandedOver {
    std::string program;
};

class RecordedStart : public ProgramStart {
public:
    int HandOver(const std::string& program) override {
        last = program;
        ++attempts;
        if (failures > 0) {
            --failures;
            return fail_with;
        }
        throw HandedOver{program};
    }
    std::string LastFailure() const override { return "impossibile avviare " + last; }

    // The next `count` hand-overs fail with `number`.
    void Fail(int number, int count = 1) {
        fail_with = number;
        failures = count;
    }

    std::string last;
    int attempts = 0;

private:
    int fail_with = 0, failures = 0;
};

}  // namespace tvk
