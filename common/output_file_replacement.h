#ifndef OUTPUT_FILE_REPLACEMENT_H
#define OUTPUT_FILE_REPLACEMENT_H

#include "descriptor_output_buffer.h"

#include <sys/types.h>

#include <initializer_list>
#include <ostream>
#include <string>

// An output file in the current directory that is written under a temporary
// name beside it and put in its place only once complete: a run that fails
// leaves an existing file as it was, and no temporary file.  A run ended by
// SIGTERM, SIGINT or SIGHUP removes its temporary files first and then ends
// by that signal as it would have (a signal the program ignores or handles
// itself is left as it is).
//
// The temporary file is written, given its permissions and synced through the
// descriptor it was made with; only the renames that put it in place and its
// removal use its name, so another user who swaps it for a link in a shared
// directory changes no other file through this program.
class output_file_replacement {
public:
    // While one exists, this run holds the exclusive lock on the current
    // directory that every run takes to put several files in place there,
    // so that no other run's commits come between the ones made under it.
    // The lock is tried for up to 10 seconds: one held longer than that is
    // held by something that does not let it go, and the run is not to wait
    // for it.  Where the directory cannot be read or its file system refuses
    // the lock (as a network file system may), the run goes on without it.
    class directory_locked {
    public:
        directory_locked();
        directory_locked(const directory_locked&) = delete;
        directory_locked& operator=(const directory_locked&) = delete;
        ~directory_locked();

        // True when another holder kept the lock for the whole wait.
        bool timed_out() const { return _timed_out; }

    private:
        int _directory;
        bool _timed_out = false;
    };

    // What went wrong when several files were to be put in place together.
    struct commit_failure {
        // The file that could not be put in place; none when all were.
        const output_file_replacement* not_put_in_place = nullptr;
        // A file whose earlier file could not be put back and is kept under
        // the temporary name (temporary_name()), if any.
        const output_file_replacement* not_restored = nullptr;
    };

    // name has no directory part.
    explicit output_file_replacement(std::string name);
    output_file_replacement(const output_file_replacement&) = delete;
    output_file_replacement& operator=(const output_file_replacement&) = delete;
    // Removes the temporary file unless it was put in place.
    ~output_file_replacement();

    const std::string& name() const { return _name; }
    const std::string& temporary_name() const { return _temp_name; }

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
    // regular file of this user, else those a new file gets; a file that
    // will replace an earlier one is synced to disk first, so that a crash
    // after the commit finds it whole.  False when any of it failed.
    bool finish();

    // Puts the finished temporary files in their targets' places, all or
    // none: each is exchanged with the earlier file at its name, or moved to
    // a name where nothing stands, and when one of these fails those done
    // before it are undone.  Once all are in place the temporary names, which
    // then hold the earlier files, are removed (one that cannot be is left,
    // and changes nothing else).  Where the file system refuses an exchange
    // or a move that replaces nothing, a plain rename is made instead, which
    // replaces an earlier file for good.  The signals are held meanwhile.
    static commit_failure commit(std::initializer_list<output_file_replacement*> replacements);
    // The same for this file alone; true when it is in place.
    bool commit();

    // Removes every temporary file not yet committed.  Safe in a signal
    // handler and where no memory can be had, for runs that must end at once.
    static void remove_pending_files();

private:
    // How the temporary file took the target's name.
    enum class placement { none, exchanged, moved, replaced };

    bool put_in_place();
    // Undoes put_in_place; false when that failed.
    bool undo_placement();
    void remove_temporary_file();
    // Adds the temporary file to the ones a signal removes, or takes it off.
    void add_to_pending();
    void remove_from_pending();
    static void remove_pending_files_and_end(int signal_number);

    const std::string _name;
    std::string _temp_name;
    int _descriptor = -1;
    descriptor_output_buffer _buffer;
    std::ostream _file{&_buffer};
    placement _placement = placement::none;
    // The temporary files that exist now form a list the signal handler walks.
    output_file_replacement* _next_pending = nullptr;
    static output_file_replacement* _first_pending;
};

#endif
