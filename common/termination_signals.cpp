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
