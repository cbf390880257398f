#ifndef QUENDLE_NAVIGATION_H
#define QUENDLE_NAVIGATION_H

#include <cmath>

// Range checks of positions in degrees-and-minutes form: the magnitude is
// degrees * 100 + minutes, the sign is that of the degrees.  Degrees and
// minutes are checked separately.  Every check returns true for legal.
class quendle_navigation {
public:
    quendle_navigation() = delete;

    static bool is_longitude_legal(double longitude) { return is_legal(longitude, 180); }

    static bool is_latitude_legal(double latitude) { return is_legal(latitude, 90); }

    // Not-a-number gives not-a-number minutes, which no check passes.
    static void separate_to_degs_and_mins(double x, double& degs, double& mins)
    {
        const double positive_x = std::fabs(x);
        const double sign_x = x >= 0 ? 1.0 : -1.0;
        degs = std::floor(positive_x / 100) * sign_x;
        mins = std::fmod(positive_x, 100);
    }

    static bool is_minutes_legal(double minutes) { return 0 <= minutes && minutes < 60; }

    static bool is_degrees_legal(double degrees, double degree_limit)
    {
        return degree_limit > 0 && -degree_limit <= degrees && degrees <= degree_limit;
    }

private:
    static bool is_legal(double x, double degree_limit)
    {
        double degrees, minutes;
        separate_to_degs_and_mins(x, degrees, minutes);
        return is_minutes_legal(minutes) && is_degrees_legal(degrees, degree_limit);
    }
};

#endif
