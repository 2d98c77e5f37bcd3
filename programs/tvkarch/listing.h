// The archive listing: the selection of codes, search key and output, and
// the two listings.
#pragma once
#include <string>

#include "archive/whole_archive.h"
#include "programs/tvkarch/arch_state.h"
#include "screens/driver_labels.h"

namespace tvk {

struct ListingSelection {
    long from = 1;   // the next record number to examine
    long to = kArchiveRecords;  // the last record number
    std::string key; // empty: every model
    int output = 1;  // 1 screen, 2 printer
};

// A record is listed when its code is its record number and the key occurs
// in its 20-character model (case-sensitive).
bool Listed(const RecordRead& got, const std::string& key);

void ScreenListing(Arch& a, ListingSelection& s);
void PrintedListing(Arch& a, ListingSelection& s);

}  // namespace tvk
