#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into one directory per target.

Seeds come from the test fixtures, the examples and the inputs of the
end-to-end case tables, put into the form each target reads.

    make_seeds.py SOURCE_DIR OUTPUT_DIR
"""

import glob
import os
import re
import shlex
import sys

PART_SEPARATOR = b"\n=====\n"

# The targets that read their text in pieces take the sizes from a first
# byte (fuzz_support.h, piece_sizes): every seed of theirs is given read one
# character at a time with no get area, in pieces of 65 and 7 characters,
# in pieces of 8 KiB with one character without a get area between them,
# and whole.  A seed with a long word, slow to read a character at a time,
# is given only in pieces of 65 and 7 and whole.
PIECED_TARGETS = ["asc_header", "merge", "waypoints"]
PIECE_CHOICES = [0x00, 0x49, 0xD0, 0xFF]
LONG_WORD_PIECE_CHOICES = [0x49, 0xFF]

# The longest word the readers take; one more character is too long.
WORD_BOUND = 65536
# The size the four bits 14 choose.
FIRST_PIECE = 65537

# The option parser target picks its table by the first byte.
OPTION_TABLES = ["epoch_clip", "longname_fix", "route_file_maker", "column_pick",
                 "stream_join"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def unescape(text):
    return re.sub(r"\\(x[0-9a-fA-F]{2}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                  else {"n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)),
                  text)


def as_bytes(text):
    """The text's bytes: escapes such as \\xff stand for single bytes."""
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError:
        return text.encode("utf-8")


def sections_with_words(table):
    """(program, words of the section line, content) of every section of a
    case table."""
    program = os.path.basename(table).split(".")[0]
    sections = []
    kind = None
    lines = []

    def close():
        if kind is not None:
            words = kind.split()
            content = "".join(line + "\n" for line in lines).rstrip("\n") + "\n"
            if "noeol" in words[1:]:
                content = content[:-1]
            if "esc" in words[1:]:
                content = unescape(content)
            sections.append((program, words, content))

    with open(table, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("### ") or line.startswith("=== "):
                close()
                kind = line[4:] if line.startswith("=== ") else None
                lines = []
            elif kind is not None:
                lines.append(line)
    close()
    return sections


def case_sections(table):
    """(program, kind, content) of every section of a case table."""
    return [(program, words[0], content) for program, words, content in sections_with_words(table)]


def long_name_seeds(tables):
    """The name of every file a longname_fix case gives, with the short and
    the full name inside it, as the long-name target reads them."""
    seeds = []
    for table in tables:
        for program, words, content in sections_with_words(table):
            if program != "longname_fix" or words[0] not in ("given", "given-from"):
                continue
            text = as_bytes(content)
            if words[0] == "given-from":
                text = read(os.path.join(os.path.dirname(table), words[2]))
            short = re.search(rb"the8x3_filename: *(\S*)", text)
            full = re.search(rb"full_filename: *(\S*)", text)
            if short and full:
                seeds.append(PART_SEPARATOR.join([words[1].encode(), short.group(1),
                                                  full.group(1)]))
    return list(dict.fromkeys(seeds))


def data_rows(text):
    """The rows after the header of an ASCII data file's text that hold a
    digit; a file whose header is not whole may give a line of it."""
    lines = text.split(b"\n")
    header_lines = 0
    for line in lines:
        key, _, value = line.partition(b":")
        if key in (b"num_ascii_tags", b"num_label_lines") and value.strip().isdigit():
            header_lines += int(value)
    return [line for line in lines[header_lines:]
            if re.search(rb"[0-9]", line) and b":" not in line]


def pieced(inputs, choices):
    """Each input led by each byte that chooses its pieces."""
    return [bytes([choice]) + data for data in inputs for choice in choices]


def replace_once(text, old, new):
    assert old in text, old
    return text.replace(old, new, 1)


def padded(number, length):
    """The number's text with leading zeros up to length characters."""
    return b"0" * (length - len(number)) + number


def long_word_seeds(fixtures):
    """Seeds with words at the readers' bound and one character beyond it: in
    the rows, the header's words and numbers, a column name, the waypoints
    and an item file."""
    clock = read(os.path.join(fixtures, "filters", "clock.qba"))
    vehicle = read(os.path.join(fixtures, "stream_join", "gld.qba"))
    science = read(os.path.join(fixtures, "stream_join", "sci.qba"))
    rows = replace_once(clock, b"1050 100 2.0", b"1050 100 " + padded(b"2.0", WORD_BOUND))
    rows = replace_once(rows, b"1150 200 3.25", b"1150 200 " + padded(b"3.25", WORD_BOUND + 1))
    mission = b"mission_name: test.mi"
    long_row = replace_once(vehicle, b"1239364820 20 2.25",
                            b"1239364820 20 " + padded(b"2.25", WORD_BOUND + 1))
    return {
        "asc_header": [
            rows,
            replace_once(clock, mission, b"mission_name: " + b"m" * WORD_BOUND),
            replace_once(clock, mission, b"mission_name: " + b"m" * (WORD_BOUND + 1)),
            replace_once(clock, b"sensors_per_cycle: 3",
                         b"sensors_per_cycle: " + padded(b"3", WORD_BOUND + 2)),
            replace_once(clock, b"\nm_present_time ", b"\n" + b"x" * (WORD_BOUND + 1) + b" "),
        ],
        "merge": [long_row + PART_SEPARATOR + science],
        "waypoints": [b"-" + padded(b"12.5", WORD_BOUND + 2) + b" 45.5\n",
                      b"1" * WORD_BOUND + b" 2\n", b"1" * (WORD_BOUND + 1) + b" 2\n"],
        "name_key": [b"m_depth " + b"a" * WORD_BOUND + b"\n", b"a" * (WORD_BOUND + 1) + b"\n"],
    }


def token_after_a_piece(fixtures, choice, length):
    """An ASCII data file read in the pieces the byte choice chooses, the
    first of 65537 characters, which ends in the white space before a token
    of length characters: the token reader must ask for more and finds the
    whole token in the next piece."""
    clock = read(os.path.join(fixtures, "filters", "clock.qba"))
    header = clock[:clock.index(b"8 4 4 \n") + len(b"8 4 4 \n")]
    before = header + b"1100 50 1.5 \n1170 270"
    before += b" " * (FIRST_PIECE - len(before))
    return bytes([choice]) + before + padded(b"3.25", length) + b" \n"


def main():
    source, output = sys.argv[1], sys.argv[2]
    fixtures = os.path.join(source, "tests", "fixtures")
    examples = os.path.join(source, "examples")
    tables = sorted(glob.glob(os.path.join(source, "tests", "e2e", "*.cases")))
    sections = [s for table in tables for s in case_sections(table)]
    seeds = {name: [] for name in ["asc_header", "merge", "qbd_reader", "header_collection",
                                   "options", "satmsg", "waypoints", "name_key",
                                   "number_text", "long_name"]}

    ascii_files = sorted(glob.glob(os.path.join(fixtures, "*", "*.qba")) +
                         glob.glob(os.path.join(examples, "*.qba")))
    seeds["asc_header"] = [read(p) for p in ascii_files]
    seeds["merge"] = [read(p) for p in ascii_files]
    ascii_texts = seeds["asc_header"] + [as_bytes(content) for _, kind, content in sections
                                         if kind == "stdin" and content.startswith("qbd_label:")]
    seeds["converters"] = ascii_texts
    # One row of numbers a seed, each row once.
    seeds["number_text"] = list(dict.fromkeys(row for text in ascii_texts
                                              for row in data_rows(text)))
    for vehicle, science in [("stream_join/gld.qba", "stream_join/sci.qba"),
                             ("stream_join/gld_norows.qba", "stream_join/sci_norows.qba")]:
        seeds["merge"].append(read(os.path.join(fixtures, vehicle)) + PART_SEPARATOR +
                              read(os.path.join(fixtures, science)))
    seeds["merge"].append(read(os.path.join(examples, "vehicle.qba")) + PART_SEPARATOR +
                          read(os.path.join(examples, "science.qba")))

    binary_files = [read(p) for p in sorted(glob.glob(os.path.join(fixtures, "*", "*.QBD")))]
    seeds["qbd_reader"] = binary_files
    seeds["header_collection"] = binary_files + [PART_SEPARATOR.join(binary_files)]

    seeds["name_key"] = [read(p) for p in sorted(glob.glob(os.path.join(fixtures, "datafile",
                                                                        "*.txt")))]
    for program, kind, content in sections:
        text = as_bytes(content)
        if kind == "stdin" and program in ("satmsg31", "satmsg32"):
            seeds["satmsg"].append(text)
        elif kind == "stdin" and program == "route_file_maker":
            seeds["waypoints"].append(text)
        elif kind == "given" and b"filename:" in text:
            seeds["name_key"].append(text)
        elif kind == "args" and program in OPTION_TABLES:
            try:
                words = shlex.split(content)
            except ValueError:
                continue
            table = bytes([OPTION_TABLES.index(program)])
            seeds["options"].append(table + "".join(w + "\n" for w in words).encode())
        if kind == "stdin" and program == "longname_fix":
            seeds["options"].append(bytes([OPTION_TABLES.index("longname_fix")]) + text)

    seeds["satmsg"] += [read(os.path.join(examples, name))
                        for name in ("message31.txt", "message32.txt")]
    seeds["long_name"] = long_name_seeds(tables)

    # A file whose last token ends the input, no white space after it.
    seeds["asc_header"].append(read(os.path.join(fixtures, "filters", "clock.qba")).rstrip())

    for name in PIECED_TARGETS:
        seeds[name] = pieced(seeds[name], PIECE_CHOICES)
    for name, inputs in long_word_seeds(fixtures).items():
        seeds[name] += pieced(inputs, LONG_WORD_PIECE_CHOICES) if name in PIECED_TARGETS else inputs
    # A token at the bound in a piece of its own size and the white space
    # after it (0xee: pieces of 65537), one beyond it in a piece of 1 MiB
    # (0xfe).
    seeds["asc_header"] += [token_after_a_piece(fixtures, 0xEE, WORD_BOUND),
                            token_after_a_piece(fixtures, 0xFE, WORD_BOUND + 1)]

    for name, inputs in seeds.items():
        directory = os.path.join(output, name)
        os.makedirs(directory, exist_ok=True)
        for old in os.listdir(directory):
            os.remove(os.path.join(directory, old))
        for number, data in enumerate(inputs):
            with open(os.path.join(directory, "seed-%03d" % number), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
