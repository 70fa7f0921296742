#pragma once

#include <sys/types.h>

// Ends the shells of terminal sessions that went away and collects their exit status, so no shell outlives
// its session and no zombie is left. A shell gets SIGHUP (its whole process group, as a closed terminal
// would send it), then SIGKILL when it is still there after a short grace period; the main thread never
// waits for it. Whatever is left when the application object goes away is killed and reaped at once.
// Main thread only.
namespace ChildReaper {

// Hangs up `processID`'s process group and reaps the process in the background.
void hangUpAndReap(pid_t processID);

// Kills every process still waiting and reaps it before returning.
void reapAllNow();

}  // namespace ChildReaper
