/*
 * Turns a service error into one line on the error stream, its kind choosing what stands before
 * the reason.
 */
#include "programs/tarvek_cli/design_fault.h"

#include "service/messages.h"

namespace tvk::cli {

using service::ServiceErrorKind;
using service::Shown;

void TellFault(std::ostream& err, std::string_view command, const std::string& archive, const service::ServiceError& e) {
    // An input "ratio" gives "--ratio: " and the reason; the free-code and storage cases below
    // print the reason without it.
    const std::string named = e.input.empty() ? Shown(e.reason) : "--" + e.input + ": " + Shown(e.reason);
    switch (e.kind) {
    case ServiceErrorKind::BadInput: err << "tarvek: " << named << "\n"; return;
    case ServiceErrorKind::NoDriver: err << Shown(archive) << ": " << Shown(e.reason) << "\n"; return;
    case ServiceErrorKind::Storage: err << Shown(e.reason) << "\n"; return;
    default: err << "tarvek " << command << ": " << named << "\n"; return;
    }
}

}  // namespace tvk::cli
