#ifndef MISSION_STATUS_H
#define MISSION_STATUS_H

// The name of a mission status code, "Unknown Reason" for a code outside
// the table; never null.
const char* mission_status_as_str(int code);

#endif
