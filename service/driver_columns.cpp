#include "service/driver_columns.h"

#include "archive/rated_data.h"

#include <cctype>
#include <iterator>
#include <string>

namespace tvk::service {

std::optional<Column> FindColumn(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    std::string upper;
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CODE") return Column{ColumnKind::Code};
    if (upper == "MODEL") return Column{ColumnKind::Model};
    if (upper == "SD") return Column{ColumnKind::Sd};
    if (upper == "ZN") return Column{ColumnKind::ZN};
    if (upper == "DERIVED") return Column{ColumnKind::Derived};
    if (upper == "MMS") return Column{ColumnKind::Value, kMS};
    if (upper == "XMAX") return Column{ColumnKind::Rated, 0};  // a data sheet's name for XLIN
    for (int i = 0; i < int(std::size(kRatedFields)); ++i)
        if (upper == kRatedFields[i].name) return Column{ColumnKind::Rated, i};
    for (int i = 0; i < int(kValueNames.size()); ++i)
        if (upper == kValueNames[size_t(i)]) return Column{ColumnKind::Value, i};
    return std::nullopt;
}

}  // namespace tvk::service
