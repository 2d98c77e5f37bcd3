// The closed box of TVKCLOSE for a driver read from the archive: the same
// refusals of the box fields, the same driver refresh and the same domain
// steps in the same order, so that every result equals what the designer
// holds before it writes its panel.
#pragma once
#include <string>

#include "domain/closed_box.h"
#include "domain/driver.h"

namespace tvk::cli {

struct ClosedInputs {
    float PMAX = 0;
    float FLM = 0;
    Sizing sizing = Sizing::ByVolume;
    float FC = 0;  // by frequency
    float VB = 0;  // by volume
    float RA = 0;
};

// The driver as the designer works with it once read: compliance, volume,
// force factor and level from the mass, the resonance and the electrical Q.
// A Failure when the stored values cannot give them.
Driver DesignDriver(const DriverRecord& stored, float pi);

// The reason the box fields would refuse the inputs, or "".
std::string RefusedClosedInputs(const ClosedInputs& in);

// The box: added resistance, sizing, excursion, Q factors.  A Failure when
// the values cannot give it.
ClosedBox DesignClosedBox(const Driver& d, const ClosedInputs& in, float pi);

// A failure number in words.
std::string FailureText(int number);

}  // namespace tvk::cli
