// longname_fix's new name for a given name, a short and a full name, the
// three parts of the input, worked out without renaming anything.  The
// given name is cut at a null byte, as the program takes it, a C string.
// A new name that is used keeps the file in its place: as the system reads
// the name, the same number of path components, the same ones before the
// first one that changes, that one neither empty nor "." nor "..", and the
// ones after it only lower-cased.  A new name is refused only when a name
// from inside the file holds a '/' or a null byte or the new name leaves
// that place.

#include "fuzz_support.h"
#include "long_name.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string slash_or_null("/\0", 2);

// The components of path between its '/'s.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type slash = path.find('/', begin);
        parts.push_back(path.substr(begin, slash - begin));
        if (slash == std::string::npos)
            return parts;
        begin = slash + 1;
    }
}

// name up to its first null byte: the name the system takes.
std::string up_to_null(const std::string& name)
{
    return name.substr(0, name.find('\0'));
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Why new_name, as the system takes it, does not keep a file named
// given_name in its place; empty when it does.
std::string how_it_moves(const std::string& given_name, const std::string& new_name)
{
    const std::vector<std::string> given = components(given_name);
    const std::vector<std::string> renamed = components(up_to_null(new_name));
    if (renamed.size() != given.size())
        return "it has " + std::to_string(renamed.size()) + " components";
    std::size_t changed = 0;
    while (changed < given.size() && renamed[changed] == given[changed])
        ++changed;
    if (changed == given.size())
        return {};
    if (renamed[changed].empty() || renamed[changed] == "." || renamed[changed] == "..")
        return "component " + std::to_string(changed) + " becomes \"" + renamed[changed] + "\"";
    for (std::size_t i = changed + 1; i < given.size(); ++i)
        if (renamed[i] != lower_case(given[i]))
            return "component " + std::to_string(i) + " becomes \"" + renamed[i] + "\"";
    return {};
}

[[noreturn]] void fail_on(const std::string& what, const std::string& given_name,
                          const std::string& short_name, const std::string& full_name,
                          const std::string& new_name)
{
    fuzz::fail(what + ": given \"" + given_name + "\", short \"" + short_name + "\", full \"" +
               full_name + "\", new \"" + new_name + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts = fuzz::split_parts(fuzz::text_of(data, size), 3);
    parts.resize(3);
    const std::string given_name = up_to_null(parts[0]);
    const std::string& short_name = parts[1];
    const std::string& full_name = parts[2];
    const long_name got = long_name_for(given_name, short_name, full_name);
    const auto failed = [&](const std::string& what) {
        fail_on(what, given_name, short_name, full_name, got.name);
    };

    switch (got.status) {
    case long_name_status::renamed: {
        if (got.name.find('\0') != std::string::npos)
            failed("a new name that the system would cut short");
        const std::string moves = how_it_moves(given_name, got.name);
        if (!moves.empty())
            failed("the new name leaves the file's place: " + moves);
        if (got.name.size() + short_name.size() != given_name.size() + full_name.size() ||
            got.name.find(lower_case(full_name)) == std::string::npos)
            failed("the new name does not hold the full name in place of the short one");
        break;
    }
    case long_name_status::refused:
        if (short_name.find_first_of(slash_or_null) == std::string::npos &&
            full_name.find_first_of(slash_or_null) == std::string::npos &&
            how_it_moves(given_name, got.name).empty())
            failed("a new name refused that keeps the file in its place");
        break;
    case long_name_status::has_full_name:
    case long_name_status::lacks_short_name:
        if (!got.name.empty())
            failed("a new name for a file that keeps its name");
        break;
    }
    return 0;
}
