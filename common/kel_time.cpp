/*
 * Turns asctime-style text into a calendar struct and writes the current UTC time as text. Parsing
 * splits the text into words and numbers, checks the ranges, and fills the caller's struct only
 * after every check has passed. The month lookup used on the way is also open to callers.
 */
#include "kel_time.h"

#include "kel_string.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace kel_time {

namespace {

// Reads one signed 32-bit decimal integer; fails on anything else.
bool read_int32(std::istream& in, int& out)
{
    long long value;
    // The wider type lets a value just outside 32 bits be read and refused instead of being
    // narrowed wrongly.
    if (!(in >> value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool asctime_to_time_struct(const std::string& asctime_str, struct tm& tm)
{
    std::string text(asctime_str);
    // With colons turned into blanks, "12:34:56" reads as three separate integers.
    std::replace(text.begin(), text.end(), ':', ' ');
    std::istringstream in(text);

    std::string weekday, month;
    int day, hour, minute, second, year;
    if (!(in >> weekday >> month) || !read_int32(in, day) || !read_int32(in, hour) ||
        !read_int32(in, minute) || !read_int32(in, second) || !read_int32(in, year))
        return true;

    const int month_num = month_str_to_month_num(month);
    if (year <= 1899 || month_num < 0 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return true;

    // Neither the weekday word nor the day of the year is filled in: tm_wday and tm_yday stay 0
    // whatever the date.
    struct tm parsed = {};
    parsed.tm_sec = second;
    parsed.tm_min = minute;
    parsed.tm_hour = hour;
    parsed.tm_mday = day;
    parsed.tm_mon = month_num;
    // tm_year counts from 1900, so 1970 is stored as 70.
    parsed.tm_year = year - 1900;
    parsed.tm_isdst = 0;
    tm = parsed;
    return false;
}

int month_str_to_month_num(std::string mon_str)
{
    static const char* const month_name_table[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                     "jul", "aug", "sep", "oct", "nov", "dec"};
    // mon_str is a copy, so lower-casing it leaves the caller's text alone.
    kel_string::to_lower(mon_str);
    for (int i = 0; i < 12; ++i)
        if (mon_str == month_name_table[i])
            return i;
    return -1;
}

const std::string& gmt_time_as_str()
{
    static std::string returned_string;
    returned_string = "GMT:";
    const time_t now = time(nullptr);
    if (now == static_cast<time_t>(-1)) {
        returned_string += "time() not available";
        return returned_string;
    }
    const struct tm* utc = gmtime(&now);
    if (utc == nullptr) {
        returned_string += "gmtime() not available";
        return returned_string;
    }
    returned_string += asctime(utc);
    // asctime ends its text with a line break; keep only what precedes the first one.
    const std::string::size_type line_break = returned_string.find('\n');
    if (line_break != std::string::npos)
        returned_string.erase(line_break);
    return returned_string;
}

}  // namespace kel_time
