#ifndef OUTPUT_FILE_REPLACEMENT_H
#define OUTPUT_FILE_REPLACEMENT_H

#include "descriptor_output_buffer.h"

#include <signal.h>
#include <sys/types.h>

#include <ostream>
#include <string>

// An output file in the current directory that is written under a temporary
// name beside it and put in its place only once complete: a run that fails
// leaves an existing file as it was, and no temporary file.  A run ended by
// SIGTERM, SIGINT or SIGHUP removes its temporary files first and then ends
// by that signal as it would have (a signal the program ignores or handles
// itself is left as it is).
//
// The temporary file is written and given its permissions through the
// descriptor it was made with; only the renames that put it in place and its
// removal use its name, so another user who swaps it for a link in a shared
// directory changes no other file through this program.
class output_file_replacement {
public:
    // While one exists, those signals wait: several commits made under one
    // take effect together or, when a signal ends the run first, not at all.
    class signals_held {
    public:
        signals_held();
        signals_held(const signals_held&) = delete;
        signals_held& operator=(const signals_held&) = delete;
        ~signals_held();

    private:
        sigset_t _previous;
    };

    // While one exists, this run holds the exclusive lock on the current
    // directory that every run takes to put several files in place there,
    // so that no other run's commits come between the ones made under it.
    // Where the directory cannot be read or its file system refuses the lock
    // (as a network file system may), the run goes on without it.
    class directory_locked {
    public:
        directory_locked();
        directory_locked(const directory_locked&) = delete;
        directory_locked& operator=(const directory_locked&) = delete;
        ~directory_locked();

    private:
        int _directory;
    };

    // name has no directory part.
    explicit output_file_replacement(std::string name);
    output_file_replacement(const output_file_replacement&) = delete;
    output_file_replacement& operator=(const output_file_replacement&) = delete;
    // Removes the temporary file unless it was committed.
    ~output_file_replacement();

    const std::string& name() const { return _name; }

    // Nothing, a symbolic link (replaced itself, never followed) or a regular
    // file that could be written in place may stand at the name, never a
    // directory, FIFO, socket or device; the target is not opened.  The
    // directory must take the temporary file, and in a sticky directory a
    // file that stands at the name must be this user's or the directory's
    // (or the user privileged), as no other may be replaced there.
    bool is_writable() const;
    // True when a FIFO, socket or device stands at the name (told by lstat,
    // never by opening it): no file of data, refused as such.
    bool names_special_file() const;

    // Makes a new temporary file beside the target; false on failure.
    bool open();
    // The stream that writes to the temporary file once it is open.
    std::ostream& file() { return _file; }
    // Writes out what the stream holds and closes the temporary file, with
    // the permission bits of the earlier file at the name when that is a
    // regular file of this user, else those a new file gets.  False when any
    // of it failed.
    bool finish();

    // Puts the finished temporary file in the target's place.
    bool commit();

    // Removes every temporary file not yet committed.  Safe in a signal
    // handler and where no memory can be had, for runs that must end at once.
    static void remove_pending_files();

private:
    // Adds the temporary file to the ones a signal removes, or takes it off.
    void add_to_pending();
    void remove_from_pending();
    static void remove_pending_files_and_end(int signal_number);

    const std::string _name;
    std::string _temp_name;
    int _descriptor = -1;
    descriptor_output_buffer _buffer;
    std::ostream _file{&_buffer};
    // The temporary files that exist now form a list the signal handler walks.
    output_file_replacement* _next_pending = nullptr;
    static output_file_replacement* _first_pending;
};

#endif
