// Ending a run from outside: SIGINT and SIGTERM to a program, or a Java host
// whose VM is shutting down. The request is only noted; the shell ends its
// run after the current frame and tears down as at any other end, so the
// last flush still happens and the exit status says whether the run had
// finished what it was asked to do.
#pragma once

namespace engine {

/// For programs: SIGINT, SIGTERM and SIGHUP become a stop request (a second
/// one ends the process at once), and SIGXFSZ and SIGPIPE are ignored, so a
/// file-size limit or an output whose reader has gone makes a write fail (as
/// a full disk would) instead of killing the game. A Java host leaves the
/// signals to its VM (HotSpot ignores SIGPIPE and SIGXFSZ itself) and calls
/// requestStop itself.
void installStopSignals();

/// Asks the running shell to stop after its current frame. Safe in a signal
/// handler and from any thread.
void requestStop();
/// True once a stop was requested.
bool stopRequested();
/// Forgets a request (tests that stop more than one run in a process).
void clearStopRequest();

}  // namespace engine
