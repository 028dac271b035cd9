"""What the tests share: the blokka command to compare with, and generated documents."""

import os
import random
import subprocess

import pytest

COMMAND = os.environ.get("BLOKKA_COMMAND", "blokka")
if os.sep in COMMAND:
    COMMAND = os.path.abspath(COMMAND)  # some tests run it in another folder

# Letters of one to four bytes, and byte runs that are no well-formed UTF-8 sequence (cut,
# overlong, surrogate, past U+10FFFF, stray bytes), each counted as characters by its bytes.
LETTERS = ["ж", "ä", "日", "€", "😀", "\U0010ffff"]
MALFORMED = [b"\xd0", b"\xe6\x97", b"\xc0\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xff",
             b"\x80"]
HYPHEN_ENDS = [b"-", b"a-", b"\xc3\xa9-", b"--", b"9-", b"a- "]
LINE_STARTS = [b"ated", b"Ated", b"\xc3\xa9t\xc3\xa9", b"\xd0\xb6\xd0\xb0", b"(and", b"9th"]


def words(rng: random.Random, length: int, utf8: bool) -> bytes:
    """Words of about length characters: letters, blanks, tabs, sometimes a CR inside."""
    out = bytearray()
    count = 0
    while count < length:
        if count:
            out += rng.choice([b" ", b" ", b" ", b"  ", b"\t", b"\r"])
            count += 1
        for _ in range(1 + rng.randrange(9)):
            if utf8 and rng.random() < 0.3:
                out += rng.choice(LETTERS).encode() if rng.random() < 0.9 else rng.choice(MALFORMED)
            else:
                out.append(rng.randrange(ord("a"), ord("z") + 1))
            count += 1
    return bytes(out)


def document(seed: int, utf8: bool = True, long_lines: bool = True) -> bytes:
    """A hard-wrapped document whose lines fall around every length the engine tells apart:
    short (49, 50), too long (923, 924), pieces (1023, 1024); indented, blank, hyphenated
    lines; CR LF ends, and now and then a Ctrl-Z."""
    rng = random.Random(seed)
    lengths = [0, 1, 10, 40, 48, 49, 50, 51, 60, 70, 75]
    if long_lines:
        lengths += [922, 923, 924, 1022, 1023, 1024, 2100]
    lines = []
    for _ in range(rng.randrange(1, 60)):
        line = words(rng, rng.choice(lengths), utf8)
        roll = rng.random()
        if roll < 0.1:
            line = b"  " + line
        elif roll < 0.2:
            line = rng.choice(HYPHEN_ENDS)
            line = words(rng, 55, utf8) + b" " + line
        elif roll < 0.25:
            line = rng.choice(LINE_STARTS) + b" " + line
        elif roll < 0.3:
            line = b" " * rng.randrange(4)
        lines.append(line)
    end = b"\r\n" if rng.random() < 0.3 else b"\n"
    text = end.join(lines)
    if rng.random() < 0.7:
        text += end
    if rng.random() < 0.05:
        text += b"\x1aafter the end\n"
    return text


# The option sets each comparison runs under: the keyword arguments and the command's flags.
OPTION_SETS = [
    pytest.param({}, [], id="defaults"),
    pytest.param({"short": 60}, ["--short=60"], id="short_60"),
    pytest.param({"short": 1}, ["--short=1"], id="short_1"),
    pytest.param({"short": 900}, ["--short=900"], id="short_900"),
    pytest.param({"keep_long": True}, ["--keep-long"], id="keep_long"),
    pytest.param({"join_hyphens": True}, ["--join-hyphens"], id="join_hyphens"),
    pytest.param({"unix": True}, ["-u"], id="unix"),
    pytest.param({"keep_long": True, "join_hyphens": True, "unix": True, "short": 70},
                 ["--keep-long", "--join-hyphens", "-u", "--short=70"], id="all"),
]


def run_command(*args, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run([COMMAND, "-q", *args], capture_output=True, **kwargs)


def command_outputs(folder, names, flags):
    """Runs the command once over the files names in folder; returns {name: output bytes or
    the message it printed} and the status."""
    for name in names:
        # An output of an earlier run would stand for one this run refused to write.
        (folder / (os.path.splitext(name)[0] + ".blk")).unlink(missing_ok=True)
    done = run_command("-f", *flags, *[str(folder / n) for n in names])
    messages = {}
    for line in done.stderr.decode("utf-8", "surrogateescape").splitlines():
        path, _, text = line[len("blokka: "):].partition(": ")
        messages[os.path.basename(path)] = text
    outputs = {}
    for name in names:
        blk = folder / (os.path.splitext(name)[0] + ".blk")
        outputs[name] = blk.read_bytes() if blk.exists() else messages[name]
    return outputs, done.returncode
