#ifndef KEL_TIME_H
#define KEL_TIME_H

#include <ctime>
#include <string>

namespace kel_time {

// Reads an asctime-style text ("Thu Jan  1 00:00:00 1970") into tm.
// Returns false on success; true on failure, leaving tm unchanged.
bool asctime_to_time_struct(const std::string& asctime_str, struct tm& tm);

// 0 to 11 for a three-letter month name in any case, else -1.
int month_str_to_month_num(std::string mon_str);

// "GMT:" followed by the current UTC time in asctime form, without the line
// break.  The text lives in one static string that every call overwrites.
const std::string& gmt_time_as_str();

}  // namespace kel_time

#endif
