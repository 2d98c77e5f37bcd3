// The printer and graphics screen of a program that has neither: never
// used by its screens, they answer as a device that is not there.
#pragma once
#include <memory>

#include "platform/graphics.h"
#include "platform/printer.h"

namespace tvk {

// Every call fails with the printer's device fault.
std::unique_ptr<Printer> MakeAbsentPrinter();
// Shows nothing and keeps nothing.
std::unique_ptr<Graphics> MakeAbsentGraphics();

}  // namespace tvk
