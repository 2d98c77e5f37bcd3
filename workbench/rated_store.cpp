#include "workbench/rated_store.h"

#include <sstream>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/rated_messages.h"

namespace tvk::workbench {

namespace {

bool SameValues(const RatedValues& a, const RatedValues& b) {
    for (const RatedField& f : kRatedFields)
        if (a.*f.value != b.*f.value) return false;
    return true;
}

RatedSave Failed(std::string reason) {
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return {RatedOutcome::Failed, std::move(reason)};
}

}  // namespace

RatedSave SaveRatedValues(const std::string& archive, int lock_wait_ms, int code, const std::string& saved_record,
                          const RatedValues& values) {
    cli::LockedArchive locked;
    std::string error;
    if (!locked.Open(archive, true, error, lock_wait_ms)) return Failed(error);
    const std::string record = locked.image().Record(code);
    if (record != saved_record)
        return {RatedOutcome::Changed,
                "record modificato da un altro programma: the driver was saved, then changed by another program "
                "before its rated data (XLIN, PE, LE) could be written; they were not"};
    const std::string path = RatedDataPath(archive);
    const RatedDataLoad load = LoadRatedData(path);
    std::ostringstream unread;
    if (cli::ReportUnreadRated(archive, load, unread)) return Failed(unread.str());
    const std::string_view model = std::string_view(record).substr(kModelOffset, kModelLength);
    if (SameValues(LookUpRated(load.data, code, model).values, values)) return {RatedOutcome::Unchanged, {}};
    RatedData data = load.data;
    PutRated(data, code, model, values);
    if (SameRatedData(data, load.data)) return {RatedOutcome::Unchanged, {}};
    if (const std::error_code e = SaveRatedData(path, data)) return Failed(cli::SystemError(path, e.value()));
    return {RatedOutcome::Written, {}};
}

}  // namespace tvk::workbench
