// Everything a program of the suite uses of the machine, handed to it at
// start.  Programs never reach the terminal, files or exec except through it.
#pragma once
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/program_start.h"
#include "platform/record_file.h"
#include "platform/settings.h"

namespace tvk {

struct Platform {
    Console& console;
    Keyboard& keyboard;
    Graphics& graphics;
    Printer& printer;
    RecordFile& archive;
    ProgramStart& start;
    Settings settings;

    // Shows the screen as the model holds it, then waits for a key.
    Key WaitKey() {
        console.Present();
        return keyboard.Wait();
    }
};

}  // namespace tvk
