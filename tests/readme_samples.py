#!/usr/bin/env python3
"""Runs the sample sessions of README.md and compares what each command prints
with what the README shows, so that the README cannot drift from the programs.

A sample is a console block right after a marker line:

    <!-- sample NAME [requires PROGRAM ...] -->
    ```console
    $ command
    what it prints
    ```

The blocks of one NAME form one session: they run in README order in one
scratch directory that starts with copies of the sample files of examples/
(every file there but the script run and the Python scripts).  A command
runs with sh, the programs' directory first on PATH, LC_ALL=C, no standard
input and standard error sent where standard output goes.  A block whose
programs are not all installed is skipped with its reason.

Compared are the lines of each command's output with their trailing blanks
removed (the README's code blocks keep none; every row of a data file ends
with a blank), less the empty lines at its end, and with the time that
route_file_maker writes into its comment line masked.

The session named "session" is the one examples/run prints: its commands
must also be, in order, the ones examples/run lists.

Exit status: 0 when every sample matched, 1 when one did not, 77 when none
failed but a block was skipped (the tests' SKIP_RETURN_CODE).
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED_STATUS = 77
TIMEOUT_SECONDS = 120
MARKER = re.compile(r"^<!-- sample (\S+)((?: requires \S+(?: \S+)*)?) -->$")
RUN_TIME = re.compile(r"GMT:\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}")
SESSION_OF_EXAMPLES_RUN = "session"


class Block:
    def __init__(self, name, required, line):
        self.name = name
        self.required = required
        self.line = line
        # (command, expected output lines, README line) in block order.
        self.commands = []


def parse_readme(path):
    with open(path, encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    blocks = []
    i = 0
    while i < len(lines):
        marker = MARKER.match(lines[i])
        i += 1
        if not marker:
            continue
        required = marker.group(2).split()[1:]
        block = Block(marker.group(1), required, i)
        if i >= len(lines) or lines[i] != "```console":
            sys.exit("%s:%d: a sample marker must stand right before a ```console block"
                     % (path, i))
        i += 1
        while i < len(lines) and lines[i] != "```":
            if lines[i].startswith("$ "):
                block.commands.append((lines[i][2:], [], i + 1))
            elif block.commands:
                block.commands[-1][1].append(lines[i])
            else:
                sys.exit("%s:%d: a sample block must begin with a command" % (path, i + 1))
            i += 1
        blocks.append(block)
    return blocks


def normalized(lines):
    lines = [RUN_TIME.sub("GMT:<time>", line.rstrip()) for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def copy_samples(examples, scratch):
    for name in sorted(os.listdir(examples)):
        path = os.path.join(examples, name)
        if os.path.isfile(path) and name != "run" and not name.endswith(".py"):
            shutil.copy(path, scratch)


def run_command(command, scratch, env):
    result = subprocess.run(["sh", "-c", command], cwd=scratch, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
    return result.stdout.decode("utf-8", "replace").split("\n")


def run_session(blocks, examples, env):
    """Runs the blocks of one session; returns (failures, skips) as texts."""
    failures, skips = [], []
    scratch = tempfile.mkdtemp(prefix="readme-sample-")
    try:
        copy_samples(examples, scratch)
        for block in blocks:
            missing = [p for p in block.required if shutil.which(p, path=env["PATH"]) is None]
            if missing:
                skips.append("skip sample %s at README.md line %d (needs %s)"
                             % (block.name, block.line, " ".join(missing)))
                continue
            for command, expected, line in block.commands:
                got = normalized(run_command(command, scratch, env))
                if got != normalized(expected):
                    diff = difflib.unified_diff(normalized(expected), got,
                                                "README.md", "fresh run", lineterm="")
                    failures.append("sample %s, README.md line %d: $ %s\n%s"
                                    % (block.name, line, command, "\n".join(diff)))
    finally:
        shutil.rmtree(scratch)
    return failures, skips


def examples_run_commands(path):
    """The commands of the here-document SESSION in examples/run."""
    with open(path, encoding="utf-8") as script:
        lines = script.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.endswith("<<'SESSION'"))
    end = lines.index("SESSION", start)
    return lines[start + 1:end]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="directory of the built programs")
    parser.add_argument("readme", help="README.md of the source tree")
    args = parser.parse_args()

    source = os.path.dirname(os.path.abspath(args.readme))
    examples = os.path.join(source, "examples")
    env = dict(os.environ, LC_ALL="C",
               PATH=os.path.abspath(args.bin) + os.pathsep + os.environ.get("PATH", ""))

    blocks = parse_readme(args.readme)
    sessions = {}
    for block in blocks:
        sessions.setdefault(block.name, []).append(block)

    failures, skips = [], []
    readme_session = [c[0] for b in sessions.get(SESSION_OF_EXAMPLES_RUN, []) for c in b.commands]
    run_session_commands = examples_run_commands(os.path.join(examples, "run"))
    if readme_session != run_session_commands:
        failures.append("the README's sample session and the commands of examples/run differ:\n"
                        + "\n".join(difflib.unified_diff(readme_session, run_session_commands,
                                                        "README.md", "examples/run",
                                                        lineterm="")))
    for session in sessions.values():
        session_failures, session_skips = run_session(session, examples, env)
        failures += session_failures
        skips += session_skips

    for text in skips + failures:
        print(text)
    commands = sum(len(b.commands) for b in blocks)
    print("%d sample commands in %d sessions: %d failed, %d blocks skipped"
          % (commands, len(sessions), len(failures), len(skips)))
    if failures:
        return 1
    return SKIPPED_STATUS if skips else 0


if __name__ == "__main__":
    sys.exit(main())
