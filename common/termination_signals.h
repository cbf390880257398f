#ifndef TERMINATION_SIGNALS_H
#define TERMINATION_SIGNALS_H

// The signals that end a run from outside, SIGTERM, SIGINT and SIGHUP, and a
// way to make them wait while something must not be cut short by them.

#include <signal.h>

extern const int termination_signals[3];

// The set of termination_signals.
sigset_t termination_signal_set();

// While one exists, the termination signals wait: what is done under one
// (several commits, a block written out) is done whole before a signal that
// came meanwhile ends the run.
class signals_held {
public:
    signals_held();
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
    ~signals_held();

private:
    sigset_t _previous;
};

#endif
