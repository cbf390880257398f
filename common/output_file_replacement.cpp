#include "output_file_replacement.h"

#include "termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {

// Hidden, as a file that is not complete yet.
const char* const temporary_name_pattern = ".qtmp.XXXXXX";

// The lock guards nothing but a few renames: a holder that keeps it this long
// is not one of these runs putting files in place.
const std::chrono::seconds longest_lock_wait(10);
const timespec lock_retry_pause = {0, 10 * 1000 * 1000};

}  // namespace

// Tried without blocking, so that a holder that never lets go cannot keep
// the run waiting; an interrupted try is tried again.
output_file_replacement::directory_locked::directory_locked()
    : _directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (_directory < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + longest_lock_wait;
    while (::flock(_directory, LOCK_EX | LOCK_NB) != 0) {
        // Any other refusal leaves the run without the lock.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            _timed_out = true;
            return;
        }
        ::nanosleep(&lock_retry_pause, nullptr);
    }
}

output_file_replacement::directory_locked::~directory_locked()
{
    // Closing the directory releases the lock.
    if (_directory >= 0)
        ::close(_directory);
}

output_file_replacement* output_file_replacement::_first_pending = nullptr;

output_file_replacement::output_file_replacement(std::string name) : _name(std::move(name)) {}

output_file_replacement::~output_file_replacement()
{
    if (_descriptor >= 0)
        ::close(_descriptor);
    if (_temp_name.empty())
        return;
    const signals_held held;
    remove_from_pending();
    // Once put in place the temporary name holds nothing of this run's: an
    // earlier file that could not be put back stays there.
    if (_placement == placement::none)
        ::unlink(_temp_name.c_str());
}

namespace {

// In a sticky directory a file may be replaced only by its owner, the
// directory's owner or a privileged user.
bool may_replace_in_directory(const struct stat& target)
{
    struct stat directory;
    if (::stat(".", &directory) != 0)
        return false;
    const uid_t user = ::geteuid();
    return (directory.st_mode & S_ISVTX) == 0 || user == 0 || target.st_uid == user ||
           directory.st_uid == user;
}

// Told by the name alone: opening a FIFO would block, and opening a device
// would act on it.
bool may_be_replaced(const char* name)
{
    struct stat target;
    if (::lstat(name, &target) != 0)
        return errno == ENOENT;
    if (!may_replace_in_directory(target))
        return false;
    if (S_ISLNK(target.st_mode))
        return true;
    return S_ISREG(target.st_mode) && ::access(name, W_OK) == 0;
}

// The permission bits of the earlier file when it is a regular file of this
// user, else those a new file gets: another user's bits, or those of a link's
// target (a device, say), are not this user's choice, and no set-id or sticky
// bit is taken over.
mode_t new_file_permissions(const struct stat* earlier)
{
    if (earlier != nullptr && S_ISREG(earlier->st_mode) && earlier->st_uid == ::geteuid())
        return earlier->st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool output_file_replacement::is_writable() const
{
    return may_be_replaced(_name.c_str()) && ::access(".", W_OK | X_OK) == 0;
}

bool output_file_replacement::names_special_file() const
{
    struct stat target;
    return ::lstat(_name.c_str(), &target) == 0 &&
           (S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode) || S_ISCHR(target.st_mode) ||
            S_ISBLK(target.st_mode));
}

bool output_file_replacement::open()
{
    handle_termination_signals(remove_pending_files_and_end);
    {
        // The name is complete before the file exists, so the handler can
        // remove it at any moment after.  A short name of its own, so that
        // the target's name may be as long as the file system allows.
        const signals_held held;
        _temp_name = temporary_name_pattern;
        _descriptor = ::mkostemp(&_temp_name[0], O_CLOEXEC);
        if (_descriptor < 0) {
            _temp_name.clear();
            return false;
        }
        add_to_pending();
    }
    // Written through the descriptor made with it, never truncated: ext4
    // starts writing out a file that was truncated and written again as soon
    // as it is closed, and the close of a large data file then took nearly as
    // long as writing it.
    _buffer.attach(_descriptor);
    return true;
}

bool output_file_replacement::finish()
{
    if (_descriptor < 0)
        return false;
    struct stat earlier;
    const bool replaces_a_file = ::lstat(_name.c_str(), &earlier) == 0;
    const mode_t permissions = new_file_permissions(replaces_a_file ? &earlier : nullptr);
    // Where nothing stood, a crash after the commit loses nothing earlier.
    bool finished = _file.flush() && ::fchmod(_descriptor, permissions) == 0 &&
                    (!replaces_a_file || ::fsync(_descriptor) == 0);
    // A file system may report a failed write only when the file is closed.
    if (::close(_descriptor) != 0)
        finished = false;
    _descriptor = -1;
    return finished;
}

output_file_replacement::commit_failure
output_file_replacement::commit(std::initializer_list<output_file_replacement*> replacements)
{
    const signals_held held;
    commit_failure failure;
    for (auto next = replacements.begin(); next != replacements.end(); ++next) {
        if ((*next)->put_in_place())
            continue;
        failure.not_put_in_place = *next;
        while (next != replacements.begin()) {
            output_file_replacement* const done = *--next;
            if (!done->undo_placement() && done->_placement == placement::exchanged) {
                // The earlier file now stands under the temporary name: no
                // removal of pending files may take it.
                done->remove_from_pending();
                failure.not_restored = done;
            }
        }
        return failure;
    }
    for (output_file_replacement* replacement : replacements)
        replacement->remove_temporary_file();
    return failure;
}

bool output_file_replacement::commit()
{
    return commit({this}).not_put_in_place == nullptr;
}

namespace {

bool rename_with(const std::string& from, const std::string& to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
}

}  // namespace

// An exchange leaves the earlier file, a link included, under the temporary
// name, and a move never takes a name that another file took meanwhile.
bool output_file_replacement::put_in_place()
{
    struct stat earlier;
    const bool replacing = ::lstat(_name.c_str(), &earlier) == 0;
    if (rename_with(_temp_name, _name, replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE)) {
        _placement = replacing ? placement::exchanged : placement::moved;
        return true;
    }
    // A file system that knows neither gets a plain rename.
    if ((errno != EINVAL && errno != ENOSYS) || ::rename(_temp_name.c_str(), _name.c_str()) != 0)
        return false;
    _placement = replacing ? placement::replaced : placement::moved;
    return true;
}

bool output_file_replacement::undo_placement()
{
    switch (_placement) {
    case placement::none:
        return true;
    case placement::exchanged:
        if (!rename_with(_temp_name, _name, RENAME_EXCHANGE))
            return false;
        break;
    case placement::moved:
        if (::rename(_name.c_str(), _temp_name.c_str()) != 0)
            return false;
        break;
    case placement::replaced:
        return false;
    }
    _placement = placement::none;
    return true;
}

// A temporary name that cannot be removed is left: the files in place stay.
void output_file_replacement::remove_temporary_file()
{
    remove_from_pending();
    if (_placement == placement::exchanged)
        ::unlink(_temp_name.c_str());
    _temp_name.clear();
}

void output_file_replacement::add_to_pending()
{
    _next_pending = _first_pending;
    _first_pending = this;
}

// Taken off at most once: a file that is not on the list is left alone.
void output_file_replacement::remove_from_pending()
{
    output_file_replacement** link = &_first_pending;
    while (*link != nullptr && *link != this)
        link = &(*link)->_next_pending;
    if (*link == this)
        *link = _next_pending;
}

// unlink is safe in a signal handler, and every name was complete before it
// joined the list.
void output_file_replacement::remove_pending_files()
{
    for (const output_file_replacement* pending = _first_pending; pending != nullptr;
         pending = pending->_next_pending)
        ::unlink(pending->_temp_name.c_str());
}

void output_file_replacement::remove_pending_files_and_end(int signal_number)
{
    remove_pending_files();
    std::raise(signal_number);
}
