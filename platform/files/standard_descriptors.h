// The three standard descriptors held open before a program opens anything
// of its own.  A program started with standard output or error closed would
// otherwise be given descriptor 1 or 2 for the first file it opens (the
// archive), and the terminal's output or a message would be written into it.
#pragma once

namespace tvk {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open (a
// missing standard input then reads as empty, which the programs refuse as
// "not a terminal").  False when /dev/null cannot be opened: the caller
// must then end at once, writing and opening nothing.
bool HoldStandardDescriptors();

}  // namespace tvk
