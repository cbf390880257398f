#include "termination_signals.h"

const int termination_signals[3] = {SIGTERM, SIGINT, SIGHUP};

sigset_t termination_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : termination_signals)
        sigaddset(&set, signal_number);
    return set;
}

signals_held::signals_held()
{
    const sigset_t set = termination_signal_set();
    sigprocmask(SIG_BLOCK, &set, &_previous);
}

signals_held::~signals_held()
{
    sigprocmask(SIG_SETMASK, &_previous, nullptr);
}

void handle_termination_signals(void (*handler)(int))
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = termination_signal_set();
    // The default action is back in place when the handler raises the signal
    // again, so the run ends by the signal it received.
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : termination_signals) {
        struct sigaction previous;
        // A signal the program ignores or handles itself stays as it is.
        if (sigaction(signal_number, nullptr, &previous) == 0 &&
            (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL)
            sigaction(signal_number, &action, nullptr);
    }
}
