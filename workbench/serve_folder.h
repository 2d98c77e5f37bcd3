// The folder of one running server, for the socket between its gate and
// the server behind it: tarvek-serve-PID-XXXXXX in the temporary folder,
// mode 0700 so that no other user can reach the socket, removed when the
// server goes.  One left behind by a server that was killed is removed at
// the next start.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk::workbench {

class ServeFolder {
public:
    ServeFolder() = default;
    ~ServeFolder();
    ServeFolder(const ServeFolder&) = delete;
    ServeFolder& operator=(const ServeFolder&) = delete;

    // Makes the folder in `temp`, after removing there this user's folders
    // of processes that are no longer alive; false with the reason.
    bool Make(const std::filesystem::path& temp, std::string& error);
    // The socket's path in it.
    std::string Socket() const { return (path_ / kSocketName).string(); }
    static constexpr std::string_view kSocketName = "workbench.sock";
    void Remove();

private:
    std::filesystem::path path_;
};

// Removes the folders of dead servers of this user in `temp`; the others
// (a live server's, another user's, any other name) stay.
void SweepDeadServeFolders(const std::filesystem::path& temp);

}  // namespace tvk::workbench
