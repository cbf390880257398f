#include "output_file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

const int termination_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Hidden, as a file that is not complete yet.
const char* const temporary_name_pattern = ".qtmp.XXXXXX";

sigset_t termination_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : termination_signals)
        sigaddset(&set, signal_number);
    return set;
}

}  // namespace

output_file_replacement::signals_held::signals_held()
{
    const sigset_t set = termination_signal_set();
    sigprocmask(SIG_BLOCK, &set, &_previous);
}

output_file_replacement::signals_held::~signals_held()
{
    sigprocmask(SIG_SETMASK, &_previous, nullptr);
}

output_file_replacement::directory_locked::directory_locked()
    : _directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // A refused lock leaves the run without it; an interrupted wait goes on.
    int result = _directory >= 0 ? ::flock(_directory, LOCK_EX) : 0;
    while (result != 0 && errno == EINTR)
        result = ::flock(_directory, LOCK_EX);
}

output_file_replacement::directory_locked::~directory_locked()
{
    // Closing the directory releases the lock.
    if (_directory >= 0)
        ::close(_directory);
}

namespace {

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

}  // namespace

output_file_replacement* output_file_replacement::_first_pending = nullptr;

output_file_replacement::output_file_replacement(std::string name) : _name(std::move(name)) {}

output_file_replacement::~output_file_replacement()
{
    if (_temp_name.empty())
        return;
    const signals_held held;
    std::remove(_temp_name.c_str());
    remove_from_pending();
}

namespace {

// Told by the name alone: opening a FIFO would block, and opening a device
// would act on it.
bool may_be_replaced(const char* name)
{
    struct stat target;
    if (::lstat(name, &target) != 0)
        return errno == ENOENT;
    if (S_ISLNK(target.st_mode))
        return true;
    return S_ISREG(target.st_mode) && ::access(name, W_OK) == 0;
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

bool output_file_replacement::open(std::ofstream& file)
{
    handle_termination_signals(remove_pending_files_and_end);
    {
        // The name is complete before the file exists, so the handler can
        // remove it at any moment after.
        const signals_held held;
        // A short name of its own, so that the target's name may be as long
        // as the file system allows.
        std::string temp_name = temporary_name_pattern;
        const int fd = ::mkstemp(&temp_name[0]);
        if (fd < 0)
            return false;
        ::close(fd);
        _temp_name = temp_name;
        add_to_pending();
    }
    // The file is new and empty, so it is opened for appending, without
    // truncation: ext4 starts writing out a file that was truncated and
    // written again as soon as it is closed (its guard for files rewritten in
    // place), and the close of a large data file then took nearly as long as
    // writing it.
    file.open(_temp_name, std::ios::out | std::ios::app);
    return file.is_open();
}

bool output_file_replacement::commit()
{
    const signals_held held;
    if (::chmod(_temp_name.c_str(), permissions_of_target()) != 0 ||
        ::rename(_temp_name.c_str(), _name.c_str()) != 0)
        return false;
    remove_from_pending();
    _temp_name.clear();
    return true;
}

mode_t output_file_replacement::permissions_of_target() const
{
    // A link's target is not the file being replaced: its bits (those of a
    // device, say) say nothing of what the new file should allow.
    struct stat target;
    if (::lstat(_name.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        return target.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void output_file_replacement::add_to_pending()
{
    _next_pending = _first_pending;
    _first_pending = this;
}

void output_file_replacement::remove_from_pending()
{
    output_file_replacement** link = &_first_pending;
    while (*link != this)
        link = &(*link)->_next_pending;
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
