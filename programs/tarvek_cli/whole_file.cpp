#include "programs/tarvek_cli/whole_file.h"

#include <sys/stat.h>

#include <utility>

#include "platform/files/file_places.h"
#include "service/messages.h"
#include "programs/tarvek_cli/output_target.h"

namespace tvk::cli {

using namespace tvk::service;

Result<void> ReplaceFileBy(const std::string& path,
                           const std::function<std::error_code(ReplacementFile& file)>& write) {
    // Checked again as it is written: a FIFO, a device or a folder put there
    // meanwhile is never opened (a FIFO's open waits for a reader) nor
    // replaced.
    if (std::string refused = RegularFileRefusal(path); !refused.empty()) return Reason{std::move(refused)};
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    const bool replaced = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    ReplacementFile file(target, replaced ? st.st_mode & 07777 : UsualFileMode());
    if (replaced) file.KeepOwner(st.st_uid, st.st_gid);
    if (const std::error_code err = file.Create()) return Reason{SystemError(FolderOf(target), err.value())};
    std::error_code err = write(file);
    if (!err) err = file.Commit();
    if (err) return Reason{SystemError(path, err.value())};
    SyncFolder(FolderOf(target));  // the rename made durable; the file is in place either way
    return {};
}

Result<void> WriteFileWhole(const std::string& path, const std::string& bytes) {
    return ReplaceFileBy(path, [&](ReplacementFile& file) { return file.Write(bytes.data(), bytes.size()); });
}

}  // namespace tvk::cli
