#include "fuzz_support.h"

#include "qbd_header.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace fuzz {

namespace {

const char part_separator[] = "\n=====\n";

// Removes the files and the empty directories in dir.
void remove_files_in(const std::string& dir)
{
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            std::remove((dir + "/" + name).c_str());
    }
    ::closedir(listing);
}

// Sizes around the token reader's block, the programs' read and the word
// bound; 0 is one character without a get area.
const std::size_t sizes_to_choose[16] = {0,  1,  2,   3,    7,    8,    13,    63,
                                         64, 65, 127, 1000, 4096, 8192, 65537, 1 << 20};

}  // namespace

void fail(const std::string& what)
{
    std::fwrite(what.data(), 1, what.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

std::vector<std::size_t> piece_sizes(std::uint8_t choice)
{
    return {sizes_to_choose[choice & 0xf], sizes_to_choose[choice >> 4]};
}

pieces_buf::pieces_buf(std::string text, std::vector<std::size_t> sizes)
    : text(std::move(text)),
      sizes(std::move(sizes))
{}

// Called with the get area used up: sets up the next piece.  A piece
// without a get area only shows its character; uflow takes it.
pieces_buf::int_type pieces_buf::underflow()
{
    setg(nullptr, nullptr, nullptr);
    if (next == text.size())
        return traits_type::eof();
    const std::size_t size = sizes[piece % sizes.size()];
    if (size == 0)
        return traits_type::to_int_type(text[next]);
    char* const begin = &text[next];
    const std::size_t length = std::min(size, text.size() - next);
    setg(begin, begin, begin + length);
    next += length;
    ++piece;
    return traits_type::to_int_type(*begin);
}

pieces_buf::int_type pieces_buf::uflow()
{
    const int_type c = underflow();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return c;
    if (gptr() == nullptr) {
        ++next;
        ++piece;
    } else {
        gbump(1);
    }
    return c;
}

pieced_input take_piece_sizes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {piece_sizes(0), ""};
    return {piece_sizes(data[0]), text_of(data + 1, size - 1)};
}

work_dir& work_dir::instance()
{
    static work_dir the_dir;
    return the_dir;
}

work_dir::work_dir()
{
    char name[] = "fuzz-work.XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable array; realpath allocates its result,
    // freed below.
    char* absolute = ::mkdtemp(name) ? ::realpath(name, nullptr) : nullptr;
    if (absolute == nullptr)
        throw std::runtime_error("cannot make the fuzz working directory");
    dir = absolute;
    std::free(absolute);
}

work_dir::~work_dir()
{
    // A directory can be removed only when empty, so cache is emptied before its parent.
    remove_files_in(dir + "/cache");
    remove_files_in(dir);
    ::rmdir(dir.c_str());
}

std::string work_dir::write(const std::string& name, const std::string& bytes) const
{
    const std::string path = dir + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return path;
}

void work_dir::fresh_cache() const
{
    const std::string cache = dir + "/cache";
    ::mkdir(cache.c_str(), 0755);
    remove_files_in(cache);
    quendle_binary_data::set_cache_path(cache);
}

std::string text_of(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> split_parts(const std::string& text, std::size_t max_parts)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(part_separator, start);
        // Even empty text yields one part, so callers may use front() and back() on the result.
        if (end == std::string::npos || parts.size() + 1 == max_parts) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        // sizeof counts the terminating NUL, so 8 - 1 = 7 characters are skipped: "a\n=====\nb"
        // has end 1, start 8 and parts "a" and "b".
        start = end + sizeof part_separator - 1;
    }
}

}  // namespace fuzz

// The messages of the code under test cost nothing: std::cout and std::cerr
// go to a sink and C standard output to /dev/null.  libFuzzer reports on C
// standard error, untouched.  The sink is never destroyed: the standard
// streams are flushed at exit, after the static objects made here are gone.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static fuzz::discard_buf* const sink = new fuzz::discard_buf;
    std::cout.rdbuf(sink);
    std::cerr.rdbuf(sink);
    std::freopen("/dev/null", "w", stdout);
    return 0;
}
