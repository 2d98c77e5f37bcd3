#include "programs/tvkarch/tvkarch.h"

#include "programs/tvkarch/jobs.h"
#include "programs/tvkarch/places.h"
#include "toolkit/field_editor.h"

namespace tvk {

namespace {

using namespace arch_places;

// Where the program goes on after the error trap.
enum class Resume { StartUp, JobStart, PrintoutStart, EndOfWork };

// Clears the screen, computes pi and opens the archive.  After a general
// failure the archive is closed first, so that it is opened afresh.
void StartUp(Arch& a) {
    if (a.archive.IsOpen()) a.archive.Close(kCloseArchive);
    a.job = kNoJob;
    a.p.console.Cls();
    a.pi = ComputePi();
    a.archive.Open(a.p.settings, kOpenArchive);
}

// Ends the work: the archive is closed before control goes back to the
// main menu.
void EndOfWork(Arch& a) {
    a.p.console.Cls();
    a.archive.Close(kCloseArchive);
    a.trap.Run(kHandOver, [&] { return a.p.start.HandOver("TVKMENU"); });
}

void RunJob(Arch& a) {
    switch (a.job) {
        case kJobEnd: EndOfWork(a); break;
        case kJobInsert:
        case kJobModify: RunEntryJob(a); break;
        case kJobDelete: RunDeleteJob(a); break;
        case kJobList: RunListingJob(a); break;
    }
}

void MainCycle(Arch& a) {
    for (;;) {
        ChooseJob(a);
        if (a.job != kJobEnd) ClearDriverData(a);
        RunJob(a);
    }
}

// The general failure message, then a fresh start.  When the failure came
// before any job (the archive could not be opened, or the main menu could
// not be started at the end of work), Esc at the message leaves for the main
// menu instead, so that an archive that cannot be opened never holds the
// user; Enter tries again.
Resume AfterGeneral(Arch& a, const Failure& f) {
    const bool before_any_job = a.job == kNoJob || a.job == kJobEnd;
    const std::string note = f.place == kHandOver ? "impossibile avviare TVKMENU" : "";
    const int exit = a.trap.ShowGeneral(f, note);
    if (before_any_job && exit == kExitEsc) {
        a.job = kJobEnd;
        return Resume::EndOfWork;
    }
    return Resume::StartUp;
}

}  // namespace

int RunTvkarch(Platform& p) {
    Arch a(p);
    Resume resume = Resume::StartUp;
    for (;;) {
        try {
            switch (resume) {
                case Resume::StartUp: StartUp(a); break;
                case Resume::JobStart: RunJob(a); break;
                case Resume::PrintoutStart: RunListingJob(a); break;
                case Resume::EndOfWork: EndOfWork(a); break;
            }
            MainCycle(a);
        } catch (const Restart& r) {
            if (r.target == Restart::PrintoutStart) {
                resume = Resume::PrintoutStart;
            } else if (a.job != kNoJob && a.job != kJobEnd) {
                resume = Resume::JobStart;
            } else {
                // A diskette failure before any job was chosen, or at the
                // hand-over of the end of work: there is no job to go back
                // to, so the program starts again.
                resume = AfterGeneral(a, r.failure);
            }
        } catch (const Failure& f) {
            resume = AfterGeneral(a, f);
        }
    }
}

}  // namespace tvk
