/*
 * Turns the exit status and the error text of a run into a fault that carries the last line told.
 */
#include "programs/tarvek_cli/model_answer.h"

namespace tvk::cli {

service::ServiceError ModelRunFault(int status, const std::string& told) {
    std::string line = told;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (const size_t last = line.rfind('\n'); last != std::string::npos) line.erase(0, last + 1);
    // "tarvek: --vr: ..." or "tarvek bandpass: ...": the words after the name.
    if (line.starts_with("tarvek")) {
        // The first colon ends the command's name: "tarvek: --vr: too small" leaves "--vr: too
        // small".
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) line.erase(0, colon + 2);
    }
    if (line.empty()) line = "the design cannot be made";
    return {status == 2 ? service::ServiceErrorKind::BadInput : service::ServiceErrorKind::Refused, "", line};
}

}  // namespace tvk::cli
