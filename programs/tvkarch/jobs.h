// The archive manager's screens and jobs, each over the working set.  A
// job returns when the user leaves it for the main menu.
#pragma once
#include <string>

#include "archive/archive_file.h"
#include "programs/tvkarch/arch_state.h"

namespace tvk {

// The main menu and, for job 1, the insertion sub-menu: sets a.job (and
// a.option).
void ChooseJob(Arch& a);

// Insertion (bench or data-sheet form, by a.option) and modification.
void RunEntryJob(Arch& a);
void RunDeleteJob(Arch& a);
void RunListingJob(Arch& a);

// Shown when a save finds its record changed by another program:
// " record modificato da un altro programma - premi <RETURN> ".
std::string RecordChangedNotice();

// Stores the current driver as record `number` unless another program
// changed the record since this job looked at it; then nothing is written,
// the user is told, and the job starts again from its first screen.
void SaveChecked(Arch& a, long number, SaveOver over, int place);

}  // namespace tvk
