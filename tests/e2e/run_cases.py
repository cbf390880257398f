#!/usr/bin/env python3
"""Runs the cases of one case table against the built programs.

A table is a text file of cases.  A case starts with a line "### <name>" and
is made of sections, each starting with a line "=== <kind> [words...]"; the
lines up to the next section or case are its content.  Trailing empty lines of
a section are dropped, every other line ends with a line feed.  Modifiers
after the kind:
  noeol  the content has no line feed at its end
  raw    keep the trailing empty lines
  esc    the content holds escapes: \\n (line feed), \\t (tab), \\r (carriage
         return), \\0 (null byte), \\\\ (backslash) and \\xNN (the byte of two
         hexadecimal digits); a backslash before anything else stays as it is
  re     (stdout, stderr, file) every expected line is a regular expression
         that must match the whole line; the line counts must be equal

Kinds:
  program NAME       the program to run (default: the table's file name up to
                     its first dot, so epoch_clip.errors.cases runs epoch_clip)
  args               the arguments, shell-quoted, over any number of lines
  shell              a bash command line run instead of the program, with the
                     programs' directory first on PATH
  stdin              the text on standard input (default: empty)
  stdin-from PATH    standard input from a fixture (PATH relative to the table)
  given NAME         a file put into the working directory before the run
  given-from NAME PATH   the same, copied from a fixture
  env NAME=VALUE     an environment variable for the run
  stdout / stderr    the exact expected text (default: empty)
  stdout-from PATH   the expected standard output from a fixture
  status N           the expected exit status (default 0)
  file NAME          a file the run must leave with exactly this content
  file-from NAME PATH    the same, compared with a fixture
  absent NAME        a file that must not exist after the run
  ignore GLOB        files the run may leave whose content is not checked
  requires WHAT      a bash script run before the case, with the programs'
                     directory first on PATH; when it fails, the case is
                     skipped (for a tool the machine may not allow) with the
                     line "skip <case> (needs WHAT)". WHAT, the words after
                     the kind, is required and takes no modifiers: it names
                     what the case needs, as in
                     "=== requires strace tracing with fault injection"
  check              a bash script run in the working directory after the
                     run, with errexit and pipefail set; it must exit 0

The content of a "-from" section is the fixture followed by the section's own
lines, if any, so text that many cases share (a banner, a header) stands once
in a fixture and each case adds what is its own.  With re, the fixture's
lines are matched literally and only the section's own lines are patterns.

Every case runs in a fresh empty working directory.  Files that the run leaves
there and that no file, given or ignore section names are an error.

Exit status: 0 when every case passed, 1 when a case failed, 77 when none
failed but a case was skipped (the tests' SKIP_RETURN_CODE).
"""

import argparse
import fnmatch
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 120
SKIPPED_STATUS = 77


class Case:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.program = None
        self.args = []
        self.shell = None
        self.stdin = b""
        self.given = {}
        self.env = {}
        self.stdout = (b"", False)
        self.stderr = (b"", False)
        self.status = 0
        self.files = {}
        self.absent = []
        self.ignore = []
        self.checks = []
        self.requires = []


def unescape(text):
    out = bytearray()
    i = 0
    simple = {"n": b"\n", "t": b"\t", "r": b"\r", "\\": b"\\", "0": b"\0"}
    while i < len(text):
        ch = text[i]
        if ch == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt == "x" and re.fullmatch(r"[0-9A-Fa-f]{2}", text[i + 2:i + 4]):
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            if nxt in simple:
                out += simple[nxt]
                i += 2
                continue
        out += ch.encode("utf-8")
        i += 1
    return bytes(out)


def section_bytes(lines, modifiers):
    if "raw" not in modifiers:
        while lines and lines[-1] == "":
            lines = lines[:-1]
    text = "".join(line + "\n" for line in lines)
    if "noeol" in modifiers and text.endswith("\n"):
        text = text[:-1]
    if "esc" in modifiers:
        return unescape(text)
    return text.encode("utf-8")


def read_fixture(table_dir, path):
    with open(os.path.join(table_dir, path), "rb") as f:
        return f.read()


def fixture_then(table_dir, path, content, is_re):
    """The fixture's bytes followed by a section's own content; under re the
    fixture's lines become patterns that match them literally."""
    head = read_fixture(table_dir, path)
    if is_re:
        lines = head.decode("utf-8").split("\n")
        head = "\n".join(re.escape(line) for line in lines).encode("utf-8")
    return head + content


def apply_section(case, kind, words, lines, table_dir):
    if kind == "requires":
        if not words:
            raise ValueError("requires must name what the case needs")
        case.requires.append((" ".join(words), section_bytes(lines, []).decode("utf-8")))
        return
    modifiers = [w for w in words if w in ("noeol", "raw", "esc", "re")]
    params = [w for w in words if w not in modifiers]
    content = section_bytes(lines, modifiers)
    is_re = "re" in modifiers
    if kind == "program":
        case.program = params[0]
    elif kind == "args":
        case.args += shlex.split(content.decode("utf-8"))
    elif kind == "shell":
        case.shell = content.decode("utf-8")
    elif kind == "stdin":
        case.stdin = content
    elif kind == "stdin-from":
        case.stdin = fixture_then(table_dir, params[0], content, False)
    elif kind == "given":
        case.given[params[0]] = content
    elif kind == "given-from":
        case.given[params[0]] = fixture_then(table_dir, params[1], content, False)
    elif kind == "env":
        name, _, value = params[0].partition("=")
        case.env[name] = value
    elif kind == "stdout":
        case.stdout = (content, is_re)
    elif kind == "stdout-from":
        case.stdout = (fixture_then(table_dir, params[0], content, is_re), is_re)
    elif kind == "stderr":
        case.stderr = (content, is_re)
    elif kind == "status":
        case.status = int(content.decode().strip())
    elif kind == "file":
        case.files[params[0]] = (content, is_re)
    elif kind == "file-from":
        case.files[params[0]] = (fixture_then(table_dir, params[1], content, is_re), is_re)
    elif kind == "absent":
        case.absent.append(params[0])
    elif kind == "ignore":
        case.ignore.append(params[0])
    elif kind == "check":
        case.checks.append(content.decode("utf-8"))
    else:
        raise ValueError("unknown section kind: " + kind)


def parse_table(path):
    table_dir = os.path.dirname(os.path.abspath(path))
    with open(path, encoding="utf-8") as f:
        all_lines = f.read().split("\n")
    if all_lines and all_lines[-1] == "":
        all_lines.pop()
    cases = []
    case = None
    section = None

    def close_section():
        if section is not None:
            kind, words, lines, line_no = section
            try:
                apply_section(case, kind, words, lines, table_dir)
            except (ValueError, IndexError, OSError) as err:
                raise SystemExit("%s:%d: %s" % (path, line_no, err))

    for number, line in enumerate(all_lines, 1):
        if line.startswith("### "):
            close_section()
            section = None
            case = Case(line[4:].strip(), number)
            cases.append(case)
        elif line.startswith("=== "):
            if case is None:
                raise SystemExit("%s:%d: section before the first case" % (path, number))
            close_section()
            words = line[4:].split()
            section = (words[0], words[1:], [], number)
        elif section is not None:
            section[2].append(line)
        elif line.strip() and case is not None:
            raise SystemExit("%s:%d: text outside a section" % (path, number))
    close_section()
    return cases


def matches(expected, is_re, actual):
    if not is_re:
        return expected == actual
    exp_lines = expected.decode("utf-8").split("\n")
    act_lines = actual.decode("utf-8", "replace").split("\n")
    if len(exp_lines) != len(act_lines):
        return False
    return all(re.fullmatch(e, a) for e, a in zip(exp_lines, act_lines))


def show(label, expected, actual):
    return "  %s differs\n    expected: %r\n    actual:   %r\n" % (label, expected, actual)


def files_left(workdir):
    found = []
    for root, _, names in os.walk(workdir):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), workdir))
    return sorted(found)


def case_environment(case, bin_dir):
    env = dict(os.environ)
    env["PATH"] = bin_dir + os.pathsep + env.get("PATH", "")
    env.update(case.env)
    return env


def unmet_requirement(case, bin_dir):
    """What the case needs and this machine does not give, else None."""
    for need, script in case.requires:
        probe = subprocess.run(["bash", "-c", script], env=case_environment(case, bin_dir),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=TIMEOUT_SECONDS)
        if probe.returncode != 0:
            return need
    return None


def run_case(case, bin_dir, default_program):
    workdir = tempfile.mkdtemp(prefix="e2e-")
    try:
        for name, content in case.given.items():
            target = os.path.join(workdir, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(content)
        env = case_environment(case, bin_dir)
        if case.shell is not None:
            command = ["bash", "-c", case.shell]
        else:
            command = [os.path.join(bin_dir, case.program or default_program)] + case.args
        try:
            proc = subprocess.run(command, input=case.stdin, cwd=workdir, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return "  timed out after %d s\n" % TIMEOUT_SECONDS
        report = ""
        if proc.returncode != case.status:
            report += "  exit status %d, expected %d\n" % (proc.returncode, case.status)
        if not matches(case.stdout[0], case.stdout[1], proc.stdout):
            report += show("stdout", case.stdout[0], proc.stdout)
        if not matches(case.stderr[0], case.stderr[1], proc.stderr):
            report += show("stderr", case.stderr[0], proc.stderr)
        for name, (expected, is_re) in case.files.items():
            path = os.path.join(workdir, name)
            if not os.path.isfile(path):
                report += "  file %s was not written\n" % name
                continue
            with open(path, "rb") as f:
                actual = f.read()
            if not matches(expected, is_re, actual):
                report += show("file " + name, expected, actual)
        for name in case.absent:
            if os.path.lexists(os.path.join(workdir, name)):
                report += "  file %s should not exist\n" % name
        allowed = set(case.files) | set(case.given)
        for name in files_left(workdir):
            if name not in allowed and not any(fnmatch.fnmatch(name, g) for g in case.ignore):
                report += "  unexpected file left: %s\n" % name
        for script in case.checks:
            check = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], cwd=workdir, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   timeout=TIMEOUT_SECONDS)
            if check.returncode != 0:
                report += "  check failed (status %d):\n%s" % (
                    check.returncode, check.stdout.decode("utf-8", "replace"))
        return report
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="directory of the built programs")
    parser.add_argument("--only", help="run only the cases whose name contains this text")
    parser.add_argument("table")
    options = parser.parse_args()
    bin_dir = os.path.abspath(options.bin)
    default_program = os.path.basename(options.table).split(".")[0]
    cases = parse_table(options.table)
    if not cases:
        print("no cases in " + options.table)
        return 1
    failed = 0
    skipped = 0
    for case in cases:
        if options.only and options.only not in case.name:
            continue
        need = unmet_requirement(case, bin_dir)
        if need is not None:
            skipped += 1
            print("skip %s (needs %s)" % (case.name, need))
            continue
        report = run_case(case, bin_dir, default_program)
        if report:
            failed += 1
            print("FAIL %s (line %d)\n%s" % (case.name, case.line, report), end="")
        else:
            print("ok   %s" % case.name)
    if failed:
        print("%d of %d cases failed" % (failed, len(cases)))
        return 1
    if skipped:
        print("%d of %d cases skipped" % (skipped, len(cases)))
        return SKIPPED_STATUS
    print("all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
