// Each kind of the service's failures has one answer in every front end.
#include <gtest/gtest.h>

#include "service/service_error.h"

namespace tvk::service {
namespace {

// BadInput is the one kind that exits with 2; the other five share 1, so a script can tell them
// apart by their words or HTTP status but not by the exit status.
TEST(ServiceError, EachKindHasItsHttpAndExitStatus) {
    const struct {
        ServiceErrorKind kind;
        int http, exit;
    } cases[] = {
        {ServiceErrorKind::BadInput, 400, 2}, {ServiceErrorKind::NoDriver, 404, 1}, {ServiceErrorKind::Conflict, 409, 1},
        {ServiceErrorKind::TooLarge, 413, 1}, {ServiceErrorKind::Refused, 422, 1},  {ServiceErrorKind::Storage, 500, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerFor(c.kind).http_status, c.http) << int(c.kind);
        EXPECT_EQ(AnswerFor(c.kind).exit_status, c.exit) << int(c.kind);
    }
}

// An empty input name leaves out the colon as well, so the sentence is then the reason alone.
TEST(ServiceError, TheSentenceNamesTheInputWhereThereIsOne) {
    EXPECT_EQ(Sentence({ServiceErrorKind::Refused, "ql", "QL must be above 2"}), "ql: QL must be above 2");
    EXPECT_EQ(Sentence({ServiceErrorKind::NoDriver, "", "no driver with code 77"}), "no driver with code 77");
}

}  // namespace
}  // namespace tvk::service
