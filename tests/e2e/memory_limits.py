#!/usr/bin/env python3
"""Runs every program under a range of address-space limits (ulimit -v) and
checks how each run ends when memory runs out.

    memory_limits.py --bin DIR

Each program runs on a normal input and on a wide one (20,000 columns of 30
rows for the data programs), each in a fresh directory.  A run without a
limit gives the full result.  The limits go from the lowest at which the
program gets past the loader (below it the loader fails with status 127)
up to a little above the lowest at which the run succeeds: closely spaced
at the bottom, where the program starts, then evenly.  Every limited run
must end either with status 0 and the full result, or with status 1, one
of the program's failure lines on standard error, a prefix of the full
standard output and the directory as it was given (no file put in place,
no temporary file left); never by a signal or with another status.

Exit status: 0 when every run passed, 1 when one failed, 77 when the build
cannot run under a limit (the sanitizer builds reserve far more address
space than any limit leaves).
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

SKIPPED_STATUS = 77
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")

KB = 1024
# Limits are searched for between these, in KB.
LOWEST_LIMIT = 2 * KB
HIGHEST_LIMIT = 256 * KB
# Where a program starts, at every STARTUP_STEP for STARTUP_SPAN; then
# EVEN_STEPS limits up to UPPER_MARGIN above the lowest that succeeds.
STARTUP_STEP = 8
STARTUP_SPAN = 512
EVEN_STEPS = 32
UPPER_MARGIN = 256
WORKERS = 3
TIMEOUT_SECONDS = 60

WIDE_COLUMNS = 20000
WIDE_ROWS = 30

# What the dynamic loader says when it cannot map a library, set up the
# first thread or relocate, ending with status 127 before the program starts.
LOADER_FAILURE = re.compile(rb"error while loading shared libraries|"
                            rb"cannot allocate TLS data structures for initial thread|"
                            rb"^out of memory$", re.M)

# route_file_maker's comment line names the time of the run.
TIME_STAMP = re.compile(rb" on GMT:[^\n]*")


def read_fixture(path):
    with open(os.path.join(FIXTURES, path), "rb") as f:
        return f.read()


def wide_qba():
    keys = [
        "qbd_label: QBD_ASC(quendle_binary_data_ascii)file",
        "encoding_ver: 2",
        "num_ascii_tags: 14",
        "all_sensors: T",
        "filename: unit-2004-123-0-0",
        "the8x3_filename: u1230000",
        "filename_extension: qbd",
        "filename_label: unit-2004-123-0-0-qbd(u1230000)",
        "mission_name: test.mi",
        "fileopen_time: Tue_May__4_10:11:12_2004",
        "sensors_per_cycle: %d" % WIDE_COLUMNS,
        "num_label_lines: 3",
        "num_segments: 1",
        "segment_filename_0: unit-2004-123-0-0",
    ]
    names = ["m_present_time", "m_present_secs_into_mission"]
    names += ["sensor_%d" % i for i in range(WIDE_COLUMNS - 2)]
    lines = keys + [" ".join(names) + " ", "s " * WIDE_COLUMNS, "4 " * WIDE_COLUMNS]
    for row in range(WIDE_ROWS):
        values = [str(1262304000 + row), str(row * 10)]
        values += ["NaN" if i % 4 == 0 else "%d.5" % (i % 97) for i in range(WIDE_COLUMNS - 2)]
        lines.append(" ".join(values) + " ")
    return ("\n".join(lines) + "\n").encode()


def wide_binary_header():
    """The renamer's binary data file, with a mission name of 60,000
    characters."""
    return read_fixture("longname_fix/U1230000.QBD").replace(
        b"mission_name: test.mi", b"mission_name: " + b"m" * 60000)


def waypoints(count):
    return b"".join(b"-7040.%04d 4119.%04d\n" % (i, i) for i in range(count))


class Subject:
    """One program on one input: its arguments, standard input, the files
    given in its directory, and the lines a failure may end it with."""

    def __init__(self, program, label, args, stdin=b"", given=None, failures=()):
        self.program = program
        self.label = label
        self.args = args
        self.stdin = stdin
        self.given = given or {}
        leadin = re.escape("ERROR prog: %s: " % program)
        self.failure_line = re.compile(
            "|".join([leadin + "Unknown Exception Caught"] + list(failures)).encode())

    def name(self):
        return "%s on %s input" % (self.program, self.label)


def subjects():
    normal = read_fixture("filters/clock.qba")
    wide = wide_qba()
    vehicle = read_fixture("convert/vehicle.qba")
    science = read_fixture("stream_join/sci.qba")
    message31 = (b"00 00 00 00 ff ff ff 00 10 16 00 0c 80 00 00 7f ff ff ff fe 12 34 56 01 "
                 b"02 03 ff ff 14 00 23\n")
    message32 = message31.rstrip() + b" 00\n"

    def leadin(program, *lines):
        return [re.escape("ERROR prog: %s: " % program) + "(" + "|".join(lines) + ")"]

    stream_lines = ["Error reading standard input", "Error writing standard output"]
    filters = [
        ("epoch_clip", ["0", "1e12"]),
        ("column_pick", ["m_present_time", "sensor_5", "sensor_19000", "m_depth"]),
    ]
    for program, args in filters:
        failures = leadin(program, *stream_lines)
        yield Subject(program, "normal", args, normal, failures=failures)
        yield Subject(program, "wide", args, wide, failures=failures)
    join_failures = leadin("stream_join", "Error writing standard output",
                           r"qbd_merge: stream_join_workhorse\(\): Error reading "
                           r"(glider|science)_qba_filename: (vehicle|science)\.qba")
    for label, vehicle_file in (("normal", read_fixture("stream_join/gld.qba")), ("wide", wide)):
        yield Subject("stream_join", label, ["vehicle.qba", "science.qba"],
                      given={"vehicle.qba": vehicle_file, "science.qba": science},
                      failures=join_failures)
    for program in ("mfile_basic", "mfile_lookup", "txt_export"):
        failures = leadin(program, *stream_lines, r"Couldn't (open|write) filename: \S+")
        yield Subject(program, "normal", [], vehicle, failures=failures)
        yield Subject(program, "wide", [], wide, failures=failures)
    for label, data_file in (("normal", read_fixture("longname_fix/U1230000.QBD")),
                             ("wide", wide_binary_header())):
        yield Subject("longname_fix", label, ["U1230000.QBD"], given={"U1230000.QBD": data_file},
                      failures=leadin("longname_fix", "Error reading U1230000.QBD",
                                      "Error writing standard output"))
    route_failures = ["Error reading standard input", "Error writing standard output",
                      "Error (opening|writing) output file: goto_l01.ma"]
    yield Subject("route_file_maker", "normal", [], waypoints(3), failures=route_failures)
    yield Subject("route_file_maker", "wide", ["-f", "1"], waypoints(100000),
                  failures=route_failures)
    for program, message in (("satmsg31", message31), ("satmsg32", message32)):
        failures = leadin(program, *stream_lines)
        yield Subject(program, "normal", [], message, failures=failures)
        # The message after a megabyte of blank lines.
        yield Subject(program, "wide", [], b"\n" * (1 << 20) + message, failures=failures)


class Outcome:
    def __init__(self, status, stdout, stderr, files):
        self.status = status
        self.stdout = TIME_STAMP.sub(b"", stdout)
        self.stderr = stderr
        self.files = {name: TIME_STAMP.sub(b"", data) for name, data in files.items()}

    def is_like(self, full):
        return (self.status == 0 and not self.stderr and self.stdout == full.stdout and
                self.files == full.files)

    def loader_failed(self):
        return self.status == 127 and LOADER_FAILURE.search(self.stderr) is not None


def run(bin_dir, subject, limit_kb):
    """Runs subject in a fresh directory, under limit_kb of address space
    when it is not None."""
    with tempfile.TemporaryDirectory(prefix="memory_limits.") as work:
        for name, data in subject.given.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        command = [os.path.join(bin_dir, subject.program)] + subject.args
        if limit_kb is not None:
            command = ["/bin/sh", "-c", 'ulimit -v "$0" && exec "$@"', str(limit_kb)] + command
        done = subprocess.run(command, cwd=work, input=subject.stdin, capture_output=True,
                              timeout=TIMEOUT_SECONDS)
        files = {}
        for name in os.listdir(work):
            with open(os.path.join(work, name), "rb") as f:
                files[name] = f.read()
        return Outcome(done.returncode, done.stdout, done.stderr, files)


def fault(subject, full, outcome):
    """What is wrong with a limited run, or None."""
    if outcome.loader_failed():
        return None
    if outcome.status == 0:
        return None if outcome.is_like(full) else "status 0 without the full result"
    if outcome.status != 1:
        return "status %d" % outcome.status
    lines = outcome.stderr.splitlines()
    if len(lines) != 1 or not subject.failure_line.fullmatch(lines[0]):
        return "status 1 with standard error %r" % outcome.stderr[:300]
    if not full.stdout.startswith(outcome.stdout):
        return "status 1 with standard output that is not a prefix of the full one"
    if outcome.files != subject.given:
        return "status 1 leaving files %s" % sorted(outcome.files)
    return None


def lowest_limit(predicate):
    """The lowest limit in KB, in steps of 4, at which predicate holds,
    assuming it holds at every limit above it; HIGHEST_LIMIT when it never
    does below that."""
    low, high = LOWEST_LIMIT, HIGHEST_LIMIT
    if predicate(low):
        return low
    while high - low > 4:
        middle = (low + high) // 2 // 4 * 4
        if predicate(middle):
            high = middle
        else:
            low = middle
    return high


def limits_for(bin_dir, subject, full):
    starts = lowest_limit(lambda kb: not run(bin_dir, subject, kb).loader_failed())
    succeeds = lowest_limit(lambda kb: run(bin_dir, subject, kb).is_like(full))
    limits = set(range(starts, starts + STARTUP_SPAN, STARTUP_STEP))
    top = max(succeeds, starts + STARTUP_SPAN) + UPPER_MARGIN
    step = max((top - starts - STARTUP_SPAN) // EVEN_STEPS, 1)
    limits.update(range(starts + STARTUP_SPAN, top + 1, step))
    limits.add(succeeds)
    return starts, succeeds, sorted(limits)


def check_subject(bin_dir, subject):
    """Runs subject under every limit; returns its report lines and whether
    every run passed."""
    full = run(bin_dir, subject, None)
    if full.status != 0 or full.stderr:
        return ["FAIL %s without a limit: status %d, %r" % (subject.name(), full.status,
                                                           full.stderr[:300])], False
    starts, succeeds, limits = limits_for(bin_dir, subject, full)
    report = []
    ended_by_failure = 0
    for kb in limits:
        outcome = run(bin_dir, subject, kb)
        problem = fault(subject, full, outcome)
        if problem:
            report.append("FAIL %s at %d KB: %s" % (subject.name(), kb, problem))
        elif outcome.status == 1:
            ended_by_failure += 1
    report.append("%s %s: starts at %d KB, succeeds from %d KB; %d limits, %d ended "
                  "with status 1" % ("FAIL" if report else "ok", subject.name(), starts,
                                     succeeds, len(limits), ended_by_failure))
    return report, len(report) == 1 and report[0].startswith("ok")


def can_run_under_a_limit(bin_dir):
    probe = subprocess.run(["/bin/sh", "-c", 'ulimit -v 65536 && exec "$0" -h',
                            os.path.join(bin_dir, "epoch_clip")], capture_output=True)
    return probe.returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="directory of the built programs")
    options = parser.parse_args()
    if not can_run_under_a_limit(options.bin):
        print("skip every run under a limit (needs a memory limit, which sanitizer builds "
              "cannot run under)")
        return SKIPPED_STATUS
    passed = True
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for report, ok in pool.map(lambda s: check_subject(options.bin, s), list(subjects())):
            print("\n".join(report), flush=True)
            passed = passed and ok
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
