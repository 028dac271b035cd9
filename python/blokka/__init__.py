"""The blokka engine in Python: hard-wrapped plain text in, block paragraphs out.

``reformat`` turns text in memory into the command's output, byte for byte; ``reformat_file``
does what ``blokka INPUT`` does for one file. Failures raise ``blokka.Error`` subclasses with
the command's message. Runs release the GIL, so Python threads reformat in parallel.
"""

from __future__ import annotations

import os
from dataclasses import dataclass
from typing import Union

from . import _blokka

__all__ = [
    "reformat", "reformat_file", "output_name", "Outcome", "Error", "LinesTooLong", "ReadError",
    "WriteError", "CannotOpenInput", "CannotOpenOutput", "__version__",
]

__version__: str = _blokka.version()

SHORT_LINE_MAX = 900


class Error(Exception):
    """A run that failed. ``code`` is the engine's result (negative), ``message`` the text the
    blokka command prints for it, ``path`` the file it names (None for text in memory),
    ``status`` the command's exit status for it."""

    def __init__(self, code: int, message: str, path=None):
        super().__init__(message if path is None else f"{os.fsdecode(path)}: {message}")
        self.code = code
        self.message = message
        self.path = path
        self.status = _blokka.exit_status(code)


class LinesTooLong(Error):
    """A line too long to reformat, and keep_long was not set."""


class ReadError(Error):
    """The input could not be read to its end."""


class WriteError(Error):
    """The output could not be written; its name is left as it was."""


class CannotOpenInput(Error):
    """The input is missing, unreadable or a folder."""


class CannotOpenOutput(Error):
    """The output cannot be written: the input's own file, an existing file without force, or
    a name that cannot be created."""


# The one table from the engine's failures to their exceptions.
_ERRORS = {
    _blokka.LINES_TOO_LONG: LinesTooLong,
    _blokka.READ_ERROR: ReadError,
    _blokka.WRITE_ERROR: WriteError,
    _blokka.CANT_OPEN_INPUT: CannotOpenInput,
    _blokka.CANT_OPEN_OUTPUT: CannotOpenOutput,
}

# Subjects of the message: which path a failure names, as the command does.
_NAMES_OUTPUT = {_blokka.CANT_OPEN_OUTPUT, _blokka.WRITE_ERROR}


@dataclass(frozen=True)
class Outcome:
    """What ``reformat_file`` did: the input, the output it wrote, the engine's result code
    (``DONE``, ``DONE_IN_RUN`` or ``EMPTY_INPUT``) and the command's verbose text for it."""

    input: Union[str, bytes]
    output: Union[str, bytes]
    code: int
    message: str


DONE_IN_RUN = _blokka.DONE_IN_RUN
DONE = _blokka.DONE
EMPTY_INPUT = _blokka.EMPTY_INPUT


def _options(short, keep_long, join_hyphens, unix):
    if isinstance(short, bool) or not isinstance(short, int):
        raise TypeError(f"short must be an int, not {type(short).__name__}")
    if not 1 <= short <= SHORT_LINE_MAX:
        raise ValueError(f"short must be from 1 to {SHORT_LINE_MAX}, not {short}")
    for name, value in (("keep_long", keep_long), ("join_hyphens", join_hyphens),
                        ("unix", unix)):
        if not isinstance(value, bool):
            raise TypeError(f"{name} must be a bool, not {type(value).__name__}")
    return short, keep_long, join_hyphens, unix


def _raise_for(outcome, input_path=None, output_path=None):
    code, system_error, fate, extra = outcome
    if code > 0:
        return
    if code == _blokka.INVALID_ARGUMENT:
        raise ValueError(_blokka.outcome_text(code, system_error, fate))
    message = extra or _blokka.outcome_text(code, system_error, fate)
    path = output_path if code in _NAMES_OUTPUT else input_path
    raise _ERRORS[code](code, message, path)


def reformat(text, *, short: int = 49, keep_long: bool = False, join_hyphens: bool = False,
             unix: bool = False):
    """Reformats text as ``blokka`` would, returning the output.

    ``bytes`` (or any bytes-like object) in, ``bytes`` out; ``str`` in, ``str`` out, encoded
    and decoded as UTF-8 with ``surrogateescape``, so that text read with that error handler
    comes back with its bytes unchanged. ``short``: a line of at most this many characters is
    short (1 to 900). ``keep_long``: a line too long to reformat goes out as it is instead of
    raising ``LinesTooLong``. ``join_hyphens``: a word hyphenated at a line end is joined again.
    ``unix``: LF line ends instead of CR LF, and a line end after the last line.
    """
    options = _options(short, keep_long, join_hyphens, unix)
    if isinstance(text, str):
        data = text.encode("utf-8", "surrogateescape")
    elif isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
    else:
        raise TypeError(f"text must be str or bytes, not {type(text).__name__}")
    outcome, output = _blokka.reformat_bytes(data, *options)
    _raise_for(outcome)
    return output.decode("utf-8", "surrogateescape") if isinstance(text, str) else output


def output_name(path):
    """The output path ``blokka`` derives from an input path: its last extension replaced by
    ``.blk``, in the same folder (``notes.txt`` -> ``notes.blk``, ``README`` -> ``README.blk``)."""
    name = _blokka.output_name(os.fsencode(path))
    return os.fsdecode(name) if isinstance(os.fspath(path), str) else name


def reformat_file(src, dst=None, *, force: bool = False, short: int = 49,
                  keep_long: bool = False, join_hyphens: bool = False,
                  unix: bool = False) -> Outcome:
    """Reformats the file src into dst as ``blokka [-f] -o DST SRC`` does, returning an
    ``Outcome``.

    Without dst the output is ``output_name(src)``. An existing output is refused
    (``CannotOpenOutput``) unless ``force``; the input's own file is always refused. The output
    is written under a temporary name in its folder and renamed into place only on success,
    keeping an existing file's permission bits; a device or FIFO is written directly. The
    input streams through: memory stays small whatever its size.
    """
    if not isinstance(force, bool):
        raise TypeError(f"force must be a bool, not {type(force).__name__}")
    options = _options(short, keep_long, join_hyphens, unix)
    src = os.fspath(src)
    dst = output_name(src) if dst is None else os.fspath(dst)
    return _reformat_path(src, dst, force, options, overlap=True)


def _reformat_path(src, dst, force, options, overlap):
    # overlap: the run reads and writes on a thread beside it where that pays. A batch whose
    # runs already take every processor turns it off, as the command's jobs do: the thread
    # would only take turns with the other runs.
    outcome = _blokka.reformat_path(os.fsencode(src), os.fsencode(dst), force, *options, overlap)
    _raise_for(outcome, src, dst)
    return Outcome(src, dst, outcome[0], _blokka.outcome_text(outcome[0], 0, 0))
