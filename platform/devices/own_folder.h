// Starting a sibling program of the suite: the folder of the running
// executable, and the exec of a program found there by its absolute path.
#pragma once
#include <string>

namespace tvk {

// The folder of the running executable as an absolute path, found once at
// start: from the kernel's own record of the executable, else from argv[0]
// when it names a path (an absolute one, or one relative to the working
// folder made absolute).  Empty when neither tells: a bare name says nothing
// about where the program lies, and guessing at the working folder or PATH
// could start a stranger's program.
std::string OwnFolder(const char* argv0);

// `folder`/`program`, the absolute path a sibling is started by.
std::string SiblingPath(const std::string& folder, const std::string& program);

// Replaces the running process by `folder`/`program`, started with no
// arguments and its absolute path as argv[0] (so that it finds its own
// folder the same way); returns only when that cannot be done, with the
// errno.
int ExecSibling(const std::string& folder, const std::string& program);

// The failure number of the trap's table for an exec errno: 53 the program
// is missing, 70 it may not be run, 57 any other failure.
int ExecFailureNumber(int err);

}  // namespace tvk
