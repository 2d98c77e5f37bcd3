// A design's inputs as a page sends them: a flat JSON object, or the
// parameters of a plot's address.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "workbench/design_desk.h"

namespace tvk::workbench {

// The members of a JSON object whose values are numbers or texts, or
// arrays of them (an input given more than once, each value in turn); a number
// keeps the text it was written with, so that it is rounded to a single
// once, as the command rounds its options.  False with the reason for
// anything else, and for a name or a text holding a control character.
bool ReadDesignInputs(const std::string& body, DesignInputs& inputs, std::string& reason);

// The designs of a JSON array, each an object as --save writes it, as
// their texts; false with the reason for anything else, for nesting
// deeper than any document of the suite, and for a name or a text holding
// a control character (the command reads and checks the rest).
bool ReadSavedDesigns(const std::string& body, std::vector<std::string>& designs, std::string& reason);

// The parameters of an address, but the access token; false with the
// reason when a name or a value holds a control character (the token's
// too, so that every route can refuse its parameters alike).
bool QueryInputs(const std::multimap<std::string, std::string>& params, DesignInputs& inputs, std::string& reason);

}  // namespace tvk::workbench
