#!/usr/bin/env python3
"""Writes examples/U1230000.QBD, the sample binary data file that longname_fix
renames: the first three rows of examples/vehicle.qba as the vehicle logs
them.  The file is kept in the repository; run this script only to make it
again after changing what it holds.

Layout: key lines, sensor lines, the known-value check cycle, one data cycle
per row (a 'd', two state bits per sensor, then the new values big-endian in
each sensor's width) and the end mark 'X'.
"""

import math
import os
import struct

# Name, units and width in bytes (8: double, 4: float), as in vehicle.qba.
SENSORS = [
    ("m_present_time", "timestamp", 8),
    ("m_present_secs_into_mission", "s", 4),
    ("m_depth", "m", 4),
    ("m_pitch", "rad", 4),
    ("m_heading", "rad", 4),
    ("m_battery", "volts", 4),
]

# The first rows of vehicle.qba; NaN is a sensor not updated in that cycle.
ROWS = [
    [1083665472, 3600, 0, -0.45, 1.2, 15.2],
    [1083665476, 3604, 3.14, -0.45, 1.21, math.nan],
    [1083665480, 3608, 6.24, math.nan, 1.22, math.nan],
]

STATE_NOT_UPDATED = 0
STATE_NEW_VALUE = 2


def key_lines():
    keys = [
        ("qbd_label:", "QBD(quendle_binary_data)file"),
        ("encoding_ver:", "5"),
        ("num_ascii_tags:", "14"),
        ("all_sensors:", "0"),
        ("the8x3_filename:", "U1230000"),
        ("full_filename:", "unit-2004-123-0-0"),
        ("filename_extension:", "qbd"),
        ("mission_name:", "survey.mi"),
        ("fileopen_time:", "Tue_May__4_10:11:12_2004"),
        ("total_num_sensors:", str(len(SENSORS))),
        ("sensors_per_cycle:", str(len(SENSORS))),
        ("state_bytes_per_cycle:", str(state_byte_count())),
        ("sensor_list_crc:", "5c0e2a17"),
        ("sensor_list_factored:", "0"),
    ]
    return "".join(f"{key} {value}\n" for key, value in keys).encode()


def sensor_lines():
    # In-file flag, sensor number, number in the file, width, name, units.
    return "".join(f"s: 1 {k} {k} {width} {name} {units}\n"
                   for k, (name, units, width) in enumerate(SENSORS)).encode()


def check_cycle():
    # The known values that tell the reader the file's byte order.
    return (b"sa" + struct.pack(">h", 4660) + struct.pack(">f", 123.456)
            + struct.pack(">d", 123456789.12345))


def state_byte_count():
    return (len(SENSORS) + 3) // 4


def data_cycle(row):
    states = bytearray(state_byte_count())
    values = b""
    for k, ((_, _, width), value) in enumerate(zip(SENSORS, row)):
        code = STATE_NOT_UPDATED if math.isnan(value) else STATE_NEW_VALUE
        states[k // 4] |= code << (6 - 2 * (k % 4))
        if code == STATE_NEW_VALUE:
            values += struct.pack(">d" if width == 8 else ">f", value)
    return b"d" + bytes(states) + values


def main():
    data = key_lines() + sensor_lines() + check_cycle()
    data += b"".join(data_cycle(row) for row in ROWS) + b"X"
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "U1230000.QBD")
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
