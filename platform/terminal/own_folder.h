// Starting a sibling program of the suite: the folder of the running
// executable, and the exec of a program found there by its absolute path.
#pragma once
#include <string>

namespace tvk {

// The folder of the running executable, from the kernel's own record of it
// (argv[0] when that record cannot be read).
std::string OwnFolder(const char* argv0);

// Replaces the running process by `folder`/`program`, started with no
// arguments; returns only when that cannot be done, with the errno.
int ExecSibling(const std::string& folder, const std::string& program);

// The failure number of the trap's table for an exec errno: 53 the program
// is missing, 70 it may not be run, 57 any other failure.
int ExecFailureNumber(int err);

}  // namespace tvk
