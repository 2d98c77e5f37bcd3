/*
 * Finds the HTTP and exit status of a failure kind in one table, and joins an error's input and
 * reason into a sentence.
 */
#include "service/service_error.h"

namespace tvk::service {

namespace {

// AnswerFor falls back on index 4, so Storage must stay the fifth row.
constexpr ServiceErrorAnswer kAnswers[] = {
    {ServiceErrorKind::BadInput, 400, 2}, {ServiceErrorKind::NoDriver, 404, 1},
    {ServiceErrorKind::Refused, 422, 1},  {ServiceErrorKind::Conflict, 409, 1},
    {ServiceErrorKind::Storage, 500, 1},  {ServiceErrorKind::TooLarge, 413, 1},
};

}  // namespace

const ServiceErrorAnswer& AnswerFor(ServiceErrorKind kind) {
    for (const ServiceErrorAnswer& a : kAnswers)
        if (a.kind == kind) return a;
    return kAnswers[4];  // unreachable: every kind has its row
}

std::string Sentence(const ServiceError& e) { return e.input.empty() ? e.reason : e.input + ": " + e.reason; }

}  // namespace tvk::service
