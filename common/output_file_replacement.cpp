#include "output_file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

output_file_replacement::output_file_replacement(std::string name) : _name(std::move(name)) {}

output_file_replacement::~output_file_replacement()
{
    if (!_temp_name.empty())
        std::remove(_temp_name.c_str());
}

bool output_file_replacement::is_writable() const
{
    const int fd = ::open(_name.c_str(), O_WRONLY);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return false;
    return ::access(".", W_OK | X_OK) == 0;
}

bool output_file_replacement::open(std::ofstream& file)
{
    std::string temp_name = _name + ".XXXXXX";
    const int fd = ::mkstemp(&temp_name[0]);
    if (fd < 0)
        return false;
    ::close(fd);
    _temp_name = temp_name;
    file.open(_temp_name, std::ios::out | std::ios::trunc);
    return file.is_open();
}

bool output_file_replacement::commit()
{
    if (::chmod(_temp_name.c_str(), permissions_of_target()) != 0 ||
        ::rename(_temp_name.c_str(), _name.c_str()) != 0)
        return false;
    _temp_name.clear();
    return true;
}

mode_t output_file_replacement::permissions_of_target() const
{
    struct stat target;
    if (::stat(_name.c_str(), &target) == 0)
        return target.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
