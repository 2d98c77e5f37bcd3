/*
 * Puts a failure number into words for a refusal to show; a number without its own wording still
 * comes out, as "error 9".
 */
#include "design/refusal.h"

#include "core/failure.h"

namespace tvk {

std::string FailureReason(int number) {
    switch (number) {
        case kDivisionByZero: return "division by zero (error 11)";
        case kOverflow: return "a value too large (error 6)";
        case kIllegalFunctionCall: return "a root or logarithm of a value out of its range (error 5)";
        default: return "error " + std::to_string(number);
    }
}

}  // namespace tvk
