/*
 * Turns a signed status code into its name by a range check and one table lookup, where the first
 * entry stands for code -3 and the last for 34.
 */
#include "mission_status.h"

namespace {

constexpr int first_code = -3;

// A name's position is its code, so inserting or removing an entry renames every code after it; a
// new highest code goes at the end.
const char* const status_names[] = {
    "MS_NONE",                  // -3
    "MS_COMPLETED_ABNORMALLY",  // -2
    "MS_COMPLETED_NORMALLY",    // -1
    "MS_IN_PROGRESS",           //  0
    "MS_ABORT_STACK_IS_IDLE",
    "MS_ABORT_HEADING_IS_IDLE",
    "MS_ABORT_PITCH_IS_IDLE",
    "MS_ABORT_BPUMP_IS_IDLE",
    "MS_ABORT_THRENG_IS_IDLE",  //  5
    "MS_ABORT_BEH_ERROR",
    "MS_ABORT_OVERDEPTH",
    "MS_ABORT_OVERTIME",
    "MS_ABORT_UNDERVOLTS",
    "MS_ABORT_SAMEDEPTH_FOR",  // 10
    "MS_ABORT_USER_INTERRUPT",
    "MS_NOINPUT",
    "MS_ABORT_INFLECTION",
    "MS_ABORT_NO_TICKLE",
    "MS_ABORT_ENG_PRESSURE",  // 15
    "MS_ABORT_DEVICE_ERROR",
    "MS_ABORT_DEV_NOT_INSTALLED",
    "MS_ABORT_WPT_TOOFAR",
    "MS_ABORT_UNREASONABLE_SETTINGS",
    "MS_ABORT_LMC_NOT_FIXED",  // 20
    "MS_ABORT_NO_HEAP",
    "MS_ABORT_LOG_DATA_ERROR",
    "MS_ABORT_THERMAL_NOT_ENABLED",
    "MS_ABORT_LEAK",
    "MS_ABORT_VACUUM",  // 25
    "MS_ABORT_NO_HEADING_MEASUREMENT",
    "MS_ABORT_STALLED",
    "MS_ABORT_DE_PUMP_IS_IDLE",
    "MS_ABORT_DE_PUMP_NOT_ENABLED",
    "MS_ABORT_CPU_LOADED",  // 30
    "MS_ABORT_NO_ABEND_BEHAVIOR",
    "MS_ABORT_LOW_REL_CHARGE",
    "MS_ABORT_WEIGHT_DROPPED",
    "MS_ABORT_INITIALIZATION_ERROR",  // 34
};

constexpr int name_count = sizeof status_names / sizeof status_names[0];

}  // namespace

const char* mission_status_as_str(int code)
{
    // With 38 names the upper bound is -3 + 38 = 35, so 34 is the last code let through to the
    // lookup.
    if (code < first_code || code >= first_code + name_count)
        return "Unknown Reason";
    // Code -3 reads entry 0 and code 0 reads entry 3.
    return status_names[code - first_code];
}
