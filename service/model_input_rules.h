// The bounds of the numbers the band-pass and the passive-radiator
// designs take, by the option's name without its dashes, as data: the
// commands check their inputs by them and /api/options serves their words.
#pragma once
#include <string_view>

#include "design/chain_rules.h"

namespace tvk::service {

// The box losses a vented chamber or a radiator box is taken to have
// unless told: Small's usual QL of a box as built.
constexpr std::string_view kModelQlDefault = "7";

struct ModelInputRule {
    std::string_view name;  // "vr"
    NumberRule rule;
};

// The rule of input `name`, or none for an input without bounds of its own.
const NumberRule* ModelRuleOf(std::string_view name);

}  // namespace tvk::service
