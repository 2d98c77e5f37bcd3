// The files a command is told to write (--output, --plot, --curves,
// --save, render's pages), checked before anything is done: each is
// standard output or a regular file, and none is a file the command or the
// suite reads (the archive, its rated-data side file, the printout being
// rendered), by whatever name, link or folder path leads to it.
#pragma once
#include <initializer_list>
#include <string>

namespace tvk::cli {

// A file the command reads, and what a refusal calls it.
struct ReadFile {
    const std::string& path;
    const char* what;  // "the archive"
};

// True when `a` and `b` lead to one file: the same file now (links
// followed), or, when neither exists yet, the same name in the same folder,
// so that writing one would create the other.
bool SameFileOrPlace(const std::string& a, const std::string& b);

// Why the command must not write `output`, as "OUTPUT: reason; nothing
// written" (the names as given, for a message to show); empty when it may.  Standard output ("" or "-") always may.
// Besides `read`, neither the archive at `archive` nor its side file.
std::string OutputRefusal(const std::string& output, const std::string& archive,
                          std::initializer_list<ReadFile> read = {});

// What a file that exists at `path` is when it is no regular file ("a
// FIFO", "a folder", ...), links followed; empty for a regular file or
// none.  Looked at without opening it, so that a FIFO never blocks.
std::string NotARegularFile(const std::string& path);

// "PATH: is a FIFO (named pipe), not a regular file; nothing written" for
// a file there that is no regular one; empty otherwise.
std::string RegularFileRefusal(const std::string& path);

}  // namespace tvk::cli
