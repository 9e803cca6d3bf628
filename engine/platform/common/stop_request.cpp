#include "stop_request.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace engine {

namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onStopSignal(int) { g_stop.store(true); }

}  // namespace

void installStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    // A second Ctrl-C is not ignored if the first one's stop hangs.
    stop.sa_flags = SA_RESETHAND | SA_RESTART;
    // SIGHUP is a closed terminal. A signal ignored by whoever started us
    // (nohup, a script's background job) stays ignored, as shells expect.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN && sig != SIGTERM) continue;
        sigaction(sig, &stop, nullptr);
    }
    // A write past a file-size limit or to a pipe whose reader has gone
    // fails instead of killing the game before its last save: a lost log
    // line is dropped, a failed save is said and counted.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}

void requestStop() { g_stop.store(true); }

bool stopRequested() { return g_stop.load(); }

void clearStopRequest() { g_stop.store(false); }

}  // namespace engine
