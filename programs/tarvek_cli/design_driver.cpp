#include "programs/tarvek_cli/design_driver.h"

#include "archive/driver_record.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/model_text.h"
#include "programs/tarvek_cli/number_text.h"

namespace tvk::cli {

bool ReadStoredDriver(const std::string& archive, int wait_ms, int code, StoredDriver& d, std::ostream& err) {
    LockedArchive file;
    if (const Result<void> opened = file.Open(archive, false, wait_ms); !opened) {
        err << Shown(opened.why().text) << "\n";
        return false;
    }
    if (!file.image().Used(code)) {
        err << Shown(archive) << ": no driver with code " << code << "\n";
        return false;
    }
    const std::string rec = file.image().Record(code);
    d.record = DecodeRecord(reinterpret_cast<const uint8_t*>(rec.data()));
    d.model = ModelToUtf8(d.record.model);
    return true;
}

bool ReadOption(const char* option, const std::string& text, float& value, std::ostream& err) {
    const Result<float> read = ReadSingle(text);
    if (read) {
        value = *read;
        return true;
    }
    err << "tarvek: " << option << ": \"" << Shown(text) << "\" is " << read.why().text << "\n";
    return false;
}

}  // namespace tvk::cli
