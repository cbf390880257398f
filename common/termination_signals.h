#ifndef TERMINATION_SIGNALS_H
#define TERMINATION_SIGNALS_H

// The signals that end a run from outside, SIGTERM, SIGINT and SIGHUP, and a
// way to make them wait while something must not be cut short by them.

#include <signal.h>

extern const int termination_signals[3];

// The set of termination_signals.
sigset_t termination_signal_set();

// Has handler run for each termination signal whose action is still the
// default one (a signal the program ignores or handles itself stays as it
// is), with the others held while it runs and the default action back in
// place once it has run, so that a handler that raises the signal again ends
// the run by it.  Only the first call installs anything.
void handle_termination_signals(void (*handler)(int));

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
