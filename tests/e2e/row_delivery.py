#!/usr/bin/env python3
"""Checks when and how whole the rows of epoch_clip, column_pick and stream_join
reach their output.

    row_delivery.py --bin DIR prompt
    row_delivery.py --bin DIR killed

prompt: the input is given one row at a time, through a pipe on standard input
(stream_join: through two FIFOs), and every row that can be made from what was
given so far must be on the output before the next row is written.  Each is
waited for on the output pipe with a timeout.

killed: runs are ended by SIGTERM part-way, while they write a long output to a
regular file and while they write to a pipe whose reader is slow; every output
must be a prefix of the complete output that ends with a whole row.  A run held
up by a full pipe that is never read must still end at once on SIGTERM.  The
kill points come from a random generator with a fixed seed.

Exit status: 0 when every check passed, 1 when one failed, 77 when the system
lacks what the checks need (FIFOs, signals, /proc).
"""

import argparse
import array
import collections
import fcntl
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

SKIPPED_STATUS = 77
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")

# How long a row that is due may take to show; only a failing run waits it out.
ROW_WAIT_SECONDS = 5
# How long a run may take to end once it is due to end.
END_WAIT_SECONDS = 60
# How soon a run held up on a full pipe must end after SIGTERM.
STALLED_END_SECONDS = 2

SEED = 20240501
# Runs killed part-way per program and way of writing; three programs make 60.
PART_WAY_KILLS = 20
# Kills land at 20% to 90% of the time a whole run takes.
KILL_SPAN = (0.2, 0.9)
# The slow reader: a read of up to this many bytes, then a pause.
SLOW_READ_BYTES = 8192
SLOW_READ_PAUSE_SECONDS = 0.0002


def header_line_count(text):
    """The number of lines of the ASCII data file header that text starts with."""
    lines = text.split(b"\n")

    def value(key):
        return int(next(line.split()[1] for line in lines if line.startswith(key)))

    return value(b"num_ascii_tags:") + value(b"num_label_lines:")


def split_rows(text):
    """The header of an ASCII data file and its rows, each with its line feed."""
    lines = text.splitlines(keepends=True)
    count = header_line_count(text)
    return b"".join(lines[:count]), lines[count:]


def first_lines(text, count):
    return b"".join(text.splitlines(keepends=True)[:count])


def header_size(text):
    return len(first_lines(text, header_line_count(text)))


def run_whole(command, stdin_path, out):
    """Runs command to its end, standard input from stdin_path, standard output
    to the open file out; returns the time it took."""
    with open(stdin_path or os.devnull, "rb") as stdin:
        started = time.monotonic()
        run = subprocess.Popen(command, stdin=stdin, stdout=out)
        # Waited for without a timeout, which would poll at growing intervals.
        status = run.wait()
        took = time.monotonic() - started
    if status != 0:
        raise subprocess.CalledProcessError(status, command)
    return took


def run_whole_to(command, stdin_path, out_path):
    with open(out_path, "wb") as out:
        return run_whole(command, stdin_path, out)


def whole_output(command, stdin_path):
    with tempfile.TemporaryFile() as out:
        run_whole(command, stdin_path, out)
        out.seek(0)
        return out.read()


class OutputPipe:
    """What a run has written to its output pipe so far."""

    def __init__(self, fd):
        self.fd = fd
        self.data = bytearray()
        self.ended = False

    def read_some(self, seconds, most=65536):
        """Reads what is ready, waiting up to seconds for it; False when
        nothing came in that time."""
        ready, _, _ = select.select([self.fd], [], [], max(seconds, 0))
        if not ready:
            return False
        chunk = os.read(self.fd, most)
        self.ended = not chunk
        self.data += chunk
        return True

    def wait_for_lines(self, count, seconds):
        deadline = time.monotonic() + seconds
        while self.data.count(b"\n") < count and not self.ended:
            if not self.read_some(deadline - time.monotonic()):
                break
        return self.data.count(b"\n") >= count

    def wait_for_end(self, seconds):
        deadline = time.monotonic() + seconds
        while not self.ended:
            if not self.read_some(deadline - time.monotonic()):
                return False
        return True


# --- prompt -------------------------------------------------------------------

# A step gives the next row of one input ("row") or ends that input ("end"), and
# says how many output rows it makes due.
Step = collections.namedtuple("Step", "action input rows")
# inputs: fixtures; stream_join is given them as FIFOs named by its arguments
# ("{0}", "{1}"), the other programs read the one input on standard input.
PromptCase = collections.namedtuple("PromptCase", "name program args inputs steps")

PROMPT_CASES = [
    # Clock fixture: seconds 50, 100, 150, 200, 250; the window passes the middle three.
    PromptCase("epoch_clip passes each row in the window at once", "epoch_clip", ["100", "200"],
               ["filters/clock.qba"],
               [Step("row", 0, n) for n in (0, 1, 1, 1, 0)] + [Step("end", 0, 0)]),
    PromptCase("column_pick passes each row at once", "column_pick",
               ["m_depth", "m_present_time"], ["filters/clock.qba"],
               [Step("row", 0, 1) for _ in range(5)] + [Step("end", 0, 0)]),
    # Vehicle times 10, 20, 30, 40; science times 15.5, 20, 35.  A merged row is
    # made once both sides have a row to compare or a side has ended; the
    # earlier goes out, the later waits for the next row of the other side.
    PromptCase("stream_join writes each merged row once it can be made", "stream_join",
               ["{0}", "{1}"], ["stream_join/gld.qba", "stream_join/sci.qba"],
               [Step("row", 0, 0),   # 10 waits for a science row
                Step("row", 1, 1),   # 10
                Step("row", 0, 1),   # 15.5
                Step("row", 1, 1),   # 20, from both
                Step("row", 0, 0),   # 30 waits for a science row
                Step("row", 1, 1),   # 30
                Step("row", 0, 1),   # 35
                Step("end", 1, 1),   # 40, the science side has ended
                Step("end", 0, 0)]),
]


def start_fed_run(case, command_for, workdir):
    """Starts the case's program on inputs it is fed through; returns the run
    and the descriptors to feed each input on."""
    if "{0}" not in case.args:
        read_end, feed = os.pipe()
        try:
            run = subprocess.Popen(command_for(case.args), stdin=read_end,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        finally:
            os.close(read_end)
        return run, [feed]
    fifos = [os.path.join(workdir, "input%d" % i) for i in range(len(case.inputs))]
    feeds = []
    for fifo in fifos:
        os.mkfifo(fifo)
        # Opened for reading and writing, a FIFO on Linux needs no reader yet,
        # so a run that fails before it opens its inputs cannot hang the test.
        feeds.append(os.open(fifo, os.O_RDWR))
    args = [arg.format(*fifos) for arg in case.args]
    run = subprocess.Popen(command_for(args), stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return run, feeds


def check_prompt_case(case, bin_dir, workdir):
    """Returns what went wrong, or None."""
    command_for = lambda args: [os.path.join(bin_dir, case.program)] + args
    paths = [os.path.join(FIXTURES, name) for name in case.inputs]
    if "{0}" in case.args:
        expected = whole_output(command_for([arg.format(*paths) for arg in case.args]), None)
    else:
        expected = whole_output(command_for(case.args), paths[0])
    inputs = []
    for path in paths:
        with open(path, "rb") as f:
            inputs.append(split_rows(f.read()))
    header_lines = header_line_count(expected)

    run, feeds = start_fed_run(case, command_for, workdir)
    output = OutputPipe(run.stdout.fileno())
    next_row = [0] * len(inputs)
    rows_due = 0
    try:
        for feed, (header, _) in zip(feeds, inputs):
            os.write(feed, header)
        for step in case.steps:
            name = os.path.basename(case.inputs[step.input])
            if step.action == "row":
                os.write(feeds[step.input], inputs[step.input][1][next_row[step.input]])
                next_row[step.input] += 1
                given = "row %d of %s" % (next_row[step.input], name)
            else:
                os.close(feeds[step.input])
                feeds[step.input] = None
                given = "the end of %s" % name
            rows_due += step.rows
            # A header is read up to the first character of its first row.
            headers_read = all(rows > 0 or feed is None for rows, feed in zip(next_row, feeds))
            shown_lines = rows_due + (header_lines if headers_read else 0)
            if not output.wait_for_lines(shown_lines, ROW_WAIT_SECONDS):
                return "after %s, %d of the %d lines due were out within %d s" % (
                    given, output.data.count(b"\n"), shown_lines, ROW_WAIT_SECONDS)
            if bytes(output.data) != first_lines(expected, shown_lines):
                return "after %s, the output is not the first %d lines of the whole output:\n%s" % (
                    given, shown_lines, output.data.decode("utf-8", "replace"))
        if not output.wait_for_end(END_WAIT_SECONDS):
            return "the output did not end once all input had ended"
        status = run.wait(END_WAIT_SECONDS)
        if status != 0 or bytes(output.data) != expected:
            return "status %d, output:\n%s%s" % (status, output.data.decode("utf-8", "replace"),
                                                 run.stderr.read().decode("utf-8", "replace"))
        return None
    finally:
        for feed in feeds:
            if feed is not None:
                os.close(feed)
        if run.poll() is None:
            run.kill()
        run.wait()
        run.stdout.close()
        run.stderr.close()


def check_prompt(bin_dir):
    failed = 0
    for case in PROMPT_CASES:
        workdir = tempfile.mkdtemp(prefix="row-delivery-")
        try:
            fault = check_prompt_case(case, bin_dir, workdir)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        if fault:
            failed += 1
            print("FAIL %s\n  %s" % (case.name, fault))
        else:
            print("ok   %s" % case.name)
    return failed


# --- killed -------------------------------------------------------------------

def data_file_header(name, extension, columns):
    keys = [
        ("qbd_label:", "QBD_ASC(quendle_binary_data_ascii)file"),
        ("encoding_ver:", "2"),
        ("num_ascii_tags:", "14"),
        ("all_sensors:", "0"),
        ("filename:", name),
        ("the8x3_filename:", "u1230000"),
        ("filename_extension:", extension),
        ("filename_label:", name + "-" + extension + "(u1230000)"),
        ("mission_name:", "killed.mi"),
        ("fileopen_time:", "Tue_May__4_10:11:12_2004"),
        ("sensors_per_cycle:", str(len(columns))),
        ("num_label_lines:", "3"),
        ("num_segments:", "1"),
        ("segment_filename_0:", name),
    ]
    lines = [key + " " + value + "\n" for key, value in keys]
    lines.append("".join(column + " " for column in columns) + "\n")
    lines.append("x " * len(columns) + "\n")
    lines.append("".join("8 " if i < 2 else "4 " for i in range(len(columns))) + "\n")
    return "".join(lines)


def write_long_file(path, clocks, sensors, rows, step, rng):
    """A data file of rows of varied lengths, the clock columns rising by step."""
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, "w") as out:
        out.write(data_file_header(name + "-2004-123-0-0", "qbd", clocks + sensors))
        for i in range(rows):
            values = ("NaN" if rng.random() < 0.3 else "%.*g" % (rng.randrange(1, 10),
                                                                 rng.uniform(-1e4, 1e4))
                      for _ in sensors)
            out.write("%d %d %s \n" % (1600000000 + i * step, i * step, " ".join(values)))


KillCase = collections.namedtuple("KillCase", "program args stdin")


def long_kill_cases(workdir, rng):
    vehicle = os.path.join(workdir, "vehicle.qba")
    science = os.path.join(workdir, "science.qba")
    sensors = ["m_sensor_%02d" % i for i in range(20)]
    write_long_file(vehicle, ["m_present_time", "m_present_secs_into_mission"], sensors,
                    15000, 2, rng)
    write_long_file(science, ["sci_m_present_time", "sci_m_present_secs_into_mission"],
                    ["sci_sensor_%02d" % i for i in range(10)], 15000, 3, rng)
    return [
        KillCase("epoch_clip", ["0", "1e12"], vehicle),
        KillCase("column_pick", ["m_present_time"] + sensors[1:], vehicle),
        KillCase("stream_join", [vehicle, science], None),
    ]


def cut_fault(output, whole):
    """What is wrong with an output cut short, or None."""
    if not whole.startswith(output):
        return "it is not a prefix of the whole output"
    if output and not output.endswith(b"\n"):
        row_tokens = len(whole.splitlines()[-1].split())
        last_line = output[output.rfind(b"\n") + 1:]
        return "it ends inside a row, at byte %d, with %d of its %d tokens: ...%r" % (
            len(output), len(last_line.split()), row_tokens, last_line[-60:])
    return None


def check_killed_runs(label, case, command, whole, kill_one):
    """Kills runs until PART_WAY_KILLS of them ended part-way; kill_one(rng)
    runs one and returns its status and output.  Returns the failures."""
    rng = random.Random("%d %s %s" % (SEED, label, case.program))
    header = header_size(whole)
    part_way = 0
    for attempt in range(3 * PART_WAY_KILLS):
        status, output = kill_one(rng)
        if status not in (0, -signal.SIGTERM):
            fault = "status %d" % status
        else:
            fault = cut_fault(output, whole)
        if fault:
            print("FAIL %s: %s, run %d: %s" % (case.program, label, attempt + 1, fault))
            return 1
        if status == -signal.SIGTERM and header < len(output) < len(whole):
            part_way += 1
            if part_way == PART_WAY_KILLS:
                print("ok   %s: %s, %d of %d runs killed part-way" % (
                    case.program, label, part_way, attempt + 1))
                return 0
    print("FAIL %s: %s, only %d of %d runs ended part-way" % (
        case.program, label, part_way, attempt + 1))
    return 1


def kill_writing_file(case, command, whole_seconds, out_path):
    def kill_one(rng):
        with open(case.stdin or os.devnull, "rb") as stdin, open(out_path, "wb") as out:
            run = subprocess.Popen(command, stdin=stdin, stdout=out, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(*KILL_SPAN) * whole_seconds)
            run.send_signal(signal.SIGTERM)
            status = run.wait(END_WAIT_SECONDS)
        with open(out_path, "rb") as out:
            return status, out.read()
    return kill_one


def kill_writing_pipe(case, command, whole):
    def kill_one(rng):
        # Killed once the reader has taken this much, with more than a pipe
        # holds still to come.
        cut = rng.randrange(header_size(whole), len(whole) - 4 * 65536)
        with open(case.stdin or os.devnull, "rb") as stdin:
            run = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        output = OutputPipe(run.stdout.fileno())
        try:
            # Slower than the run writes, so that it mostly waits for room.
            while len(output.data) < cut and not output.ended:
                if not output.read_some(END_WAIT_SECONDS, rng.randint(1, SLOW_READ_BYTES)):
                    break
                time.sleep(SLOW_READ_PAUSE_SECONDS)
            run.send_signal(signal.SIGTERM)
            output.wait_for_end(END_WAIT_SECONDS)
            return run.wait(END_WAIT_SECONDS), bytes(output.data)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
            run.stdout.close()
    return kill_one


def bytes_in_pipe(fd):
    count = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, count)
    return count[0]


def process_state(pid):
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def check_stalled_pipe(case, command, whole):
    """A run whose output pipe is full and never read ends at once on SIGTERM."""
    with open(case.stdin or os.devnull, "rb") as stdin:
        run = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    fd = run.stdout.fileno()
    try:
        # Full, and the run asleep: it waits for room to write.  Nothing
        # signals that moment, so it is looked for every millisecond.
        capacity = fcntl.fcntl(fd, fcntl.F_GETPIPE_SZ)
        deadline = time.monotonic() + END_WAIT_SECONDS
        while not (bytes_in_pipe(fd) >= capacity // 2 and process_state(run.pid) == "S"):
            if time.monotonic() > deadline or run.poll() is not None:
                print("FAIL %s: stalled pipe, the run did not wait on its full pipe" %
                      case.program)
                return 1
            time.sleep(0.001)
        run.send_signal(signal.SIGTERM)
        killed = time.monotonic()
        try:
            status = run.wait(STALLED_END_SECONDS)
        except subprocess.TimeoutExpired:
            print("FAIL %s: stalled pipe, still running %d s after SIGTERM" % (
                case.program, STALLED_END_SECONDS))
            return 1
        output = OutputPipe(fd)
        output.wait_for_end(END_WAIT_SECONDS)
        fault = "status %d" % status if status != -signal.SIGTERM else cut_fault(
            bytes(output.data), whole)
        if fault:
            print("FAIL %s: stalled pipe: %s" % (case.program, fault))
            return 1
        print("ok   %s: stalled pipe, ended %.3f s after SIGTERM" % (
            case.program, time.monotonic() - killed))
        return 0
    finally:
        if run.poll() is None:
            run.kill()
            run.wait()
        run.stdout.close()


def check_killed(bin_dir):
    workdir = tempfile.mkdtemp(prefix="row-delivery-")
    try:
        failed = 0
        for case in long_kill_cases(workdir, random.Random(SEED)):
            command = [os.path.join(bin_dir, case.program)] + case.args
            out_path = os.path.join(workdir, "out.qba")
            whole_seconds = min(run_whole_to(command, case.stdin, out_path) for _ in range(3))
            with open(out_path, "rb") as out:
                whole = out.read()
            failed += check_killed_runs("to a file", case, command, whole,
                                        kill_writing_file(case, command, whole_seconds,
                                                          out_path))
            failed += check_killed_runs("to a slow pipe", case, command, whole,
                                        kill_writing_pipe(case, command, whole))
            failed += check_stalled_pipe(case, command, whole)
        return failed
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def missing_support(what):
    if what == "prompt":
        probe = tempfile.mkdtemp(prefix="row-delivery-")
        try:
            os.mkfifo(os.path.join(probe, "fifo"))
        except (AttributeError, OSError) as err:
            return "no FIFOs here (%s)" % err
        finally:
            shutil.rmtree(probe, ignore_errors=True)
        return None
    if not hasattr(signal, "SIGTERM") or not hasattr(os, "kill"):
        return "no signals here"
    if not os.path.exists("/proc/self/stat") or not hasattr(fcntl, "F_GETPIPE_SZ"):
        return "no /proc process states or pipe sizes here"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="directory of the built programs")
    parser.add_argument("what", choices=["prompt", "killed"])
    options = parser.parse_args()
    reason = missing_support(options.what)
    if reason:
        print("skip: " + reason)
        return SKIPPED_STATUS
    # The runs must die of SIGTERM even where this test was started with it ignored.
    signal.signal(signal.SIGTERM, signal.SIG_DFL)
    check = check_prompt if options.what == "prompt" else check_killed
    failed = check(os.path.abspath(options.bin))
    if failed:
        print("%d checks failed" % failed)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
