// What an operation of the service tells when it gives no report: what
// kind of failure it is (from which a front end chooses its answer: the
// workbench an HTTP status, the command an exit status), the input it
// concerns, and the reason in words.
#pragma once
#include <string>

#include "core/result.h"

namespace tvk::service {

enum class ServiceErrorKind {
    BadInput,  // an input the operation does not take: unknown, malformed, out of its rule
    NoDriver,  // no driver under the code asked for (or no archive)
    Refused,   // inputs taken, but the design or the write is refused as the procedures refuse it
    Conflict,  // the record is no longer what the caller loaded: nothing written
    Storage,   // the archive or a file could not be read or written
    TooLarge,  // the request or its answer is beyond what the service takes or gives
};

struct ServiceError {
    ServiceErrorKind kind = ServiceErrorKind::Storage;
    std::string input;   // the input concerned, by its option's name without dashes ("ql"); "" for none
    std::string reason;  // English, for the user, without the input's name
};

// An operation's answer: its report, or the error.
template <typename Report>
using ServiceResult = Result<Report, ServiceError>;

// The answer a front end gives for each kind: the workbench's HTTP status
// and the command's exit status (2 for bad usage, 1 for the others).
struct ServiceErrorAnswer {
    ServiceErrorKind kind;
    int http_status;
    int exit_status;
};
const ServiceErrorAnswer& AnswerFor(ServiceErrorKind kind);

// The error's words as one sentence: "ql: QL must be above 2", or the
// reason alone when no input is concerned.
std::string Sentence(const ServiceError& e);

}  // namespace tvk::service
