// The text of an address's query: its parameters read from it, and a text
// written so that it can travel in an address or a header as one.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace tvk::workbench {

// `text` with every byte but the unreserved ones (letters, digits and
// "-._~") written as "%XX".
std::string PercentEncoded(std::string_view text);

// The parameters of a query ("a=1&b=x%20y"), each name and value decoded
// ("%XX" a byte, "+" a blank); a parameter without "=" has an empty value,
// an empty one between two "&" is none.
std::multimap<std::string, std::string> QueryParameters(std::string_view query);

}  // namespace tvk::workbench
