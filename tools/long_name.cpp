#include "long_name.h"

#include <cctype>

namespace {

// A name from inside a file with a '/' could send the file to any
// directory, and the system would cut one with a null byte short.
bool is_plain_name(const std::string& name)
{
    return name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// True when the path component of name that holds the characters from begin
// to end (no '/' among them) is "." or "..".
bool is_dot_component(const std::string& name, std::string::size_type begin,
                      std::string::size_type end)
{
    const std::string::size_type slash_before = begin == 0 ? std::string::npos
                                                           : name.rfind('/', begin - 1);
    const std::string::size_type first = slash_before == std::string::npos ? 0 : slash_before + 1;
    const std::string::size_type slash_after = name.find('/', end);
    const std::string::size_type last = slash_after == std::string::npos ? name.size() : slash_after;
    const std::string component = name.substr(first, last - first);
    return component == "." || component == "..";
}

}  // namespace

long_name long_name_for(const std::string& given_name, const std::string& short_name,
                        const std::string& full_name)
{
    if (given_name.find(full_name) != std::string::npos)
        return {long_name_status::has_full_name, {}};
    const std::string::size_type replacement_indx = given_name.rfind(short_name);
    if (replacement_indx == std::string::npos)
        return {long_name_status::lacks_short_name, {}};

    std::string name = given_name;
    name.replace(replacement_indx, short_name.length(), full_name);
    for (std::string::size_type i = replacement_indx; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));

    // Only the component the full name went into can have become "." or
    // "..": lower-casing makes no other one so.
    const bool refused =
        !is_plain_name(short_name) || !is_plain_name(full_name) ||
        is_dot_component(name, replacement_indx, replacement_indx + full_name.length());
    return {refused ? long_name_status::refused : long_name_status::renamed, name};
}
