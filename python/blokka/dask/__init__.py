"""Batches on Dask: every file under a source tree reformatted into the same tree elsewhere.

A file's paragraphs depend on each other, files do not: files are spread over the workers in
groups of about equal size, a few groups per worker thread, each read and written by the
worker that runs it, on shared storage or any filesystem fsspec knows. Outputs are named by
the blokka command's rule and written under a temporary name, renamed on success.
"""

from __future__ import annotations

import contextlib
import errno
import os
import posixpath
import re
from dataclasses import dataclass, field
from typing import Dict, List, Sequence, Tuple

import fsspec
from fsspec.implementations.local import LocalFileSystem

import blokka

__all__ = ["reformat_tree", "reformat_one", "plan_tree", "Summary"]

# Groups per worker thread: enough that a fast worker takes over a slow one's share, and that a
# lost worker's groups run again elsewhere, few enough that scheduling stays small beside the
# files' own time.
GROUPS_PER_THREAD = 4
# What a file costs besides its bytes (opening, naming, renaming), in bytes of engine time:
# a tree of many small or empty files still spreads over the workers.
FILE_COST = 64 * 1024
_DEFAULTS = {"short": 49, "keep_long": False, "join_hyphens": False, "unix": False}


@dataclass
class Summary:
    """The end of a batch: files done, their input bytes, and each failure as (input, the
    command's message, its exit status). ``reports`` holds every file's (input, message,
    status) in name order, successes too, for a verbose listing. ``status`` is the command's
    exit status: that of the first failing file in name order, else 0."""

    done: int = 0
    bytes: int = 0
    failures: List[Tuple[str, str, int]] = field(default_factory=list)
    reports: List[Tuple[str, str, int]] = field(default_factory=list)

    @property
    def status(self) -> int:
        return self.failures[0][2] if self.failures else 0


@dataclass
class _Plan:
    # The batch's two trees and every entry under the first that is not a folder, in name
    # order, as (path relative to src, input bytes); paths are built from these by string
    # joins, since asking fsspec to parse a URL per file costs more than a small file's run.
    src_fs: object
    src_root: str
    dst_fs: object
    dst_root: str
    files: List[Tuple[str, int]]

    def input_path(self, relative: str) -> str:
        return posixpath.join(self.src_root, relative)

    def output_path(self, relative: str) -> str:
        return posixpath.join(self.dst_root, blokka.output_name(relative))


def _plan(src: str, dst: str) -> _Plan:
    src_fs, src_root = fsspec.core.url_to_fs(src)
    dst_fs, dst_root = fsspec.core.url_to_fs(dst)
    found = src_fs.find(src_root, withdirs=False, detail=True)
    files = [(posixpath.relpath(path, src_root), found[path].get("size") or 0)
             for path in sorted(found)]
    return _Plan(src_fs, src_root, dst_fs, dst_root, files)


def plan_tree(src: str, dst: str) -> List[Tuple[str, str]]:
    """The (input URL, output URL) pairs of a batch: every entry under src that is not a
    folder, in name order, each to the command's output name at the same place under dst."""
    plan = _plan(src, dst)
    return [(plan.src_fs.unstrip_protocol(plan.input_path(relative)),
             plan.dst_fs.unstrip_protocol(plan.output_path(relative)))
            for relative, _ in plan.files]


def _status(code: int) -> int:
    return blokka._blokka.exit_status(code)


# The errno of each OSError that a filesystem may raise without one (fsspec's memory filesystem
# raises FileNotFoundError(path)), so that the reason is the system's text, as the command's.
_ERRNO_OF = ((FileNotFoundError, errno.ENOENT), (PermissionError, errno.EACCES),
             (IsADirectoryError, errno.EISDIR), (NotADirectoryError, errno.ENOTDIR),
             (FileExistsError, errno.EEXIST))


def _failure(code: int, error: OSError) -> Tuple[int, str]:
    # (exit status, the command's message) for an engine result that error caused.
    number = error.errno or next((n for kind, n in _ERRNO_OF if isinstance(error, kind)), 0)
    if number:
        return _status(code), blokka._blokka.outcome_text(code, number, blokka._blokka.OUTPUT_KEPT)
    return _status(code), blokka._blokka.reason_text(code, str(error))


def _reformat_local(src: str, dst: str, force: bool, options) -> Tuple[int, str]:
    # Streams through the engine, which does the temporary and the rename itself: memory stays
    # small whatever the file's size, and no byte passes through Python. A cluster's worker
    # threads are as many as its processors, each running files, so a run takes no thread
    # beside it to read and write, as the command's jobs take none once they fill the
    # processors.
    settings = blokka._options(**{**_DEFAULTS, **options})
    try:
        done = blokka._reformat_path(src, dst, force, settings, overlap=False)
    except blokka.Error as error:
        return error.status, error.message
    return 0, done.message


def _reformat_remote(fs, src_path, dst_fs, dst_path, force, options) -> Tuple[int, str]:
    # A store without renames in place still gets the temporary: an object appears whole.
    try:
        with fs.open(src_path, "rb") as source:
            data = source.read()
    except OSError as error:
        return _failure(blokka._blokka.CANT_OPEN_INPUT, error)
    try:
        kind = dst_fs.info(dst_path)["type"]
    except OSError:
        kind = None
    # As the command: a folder cannot be opened for writing, forced or not, and only an
    # existing file waits for force; a rename would move the output into the folder instead.
    if kind == "directory":
        return _failure(blokka._blokka.CANT_OPEN_OUTPUT, IsADirectoryError())
    if kind is not None and not force:
        return _status(blokka._blokka.CANT_OPEN_OUTPUT), blokka._blokka.OUTPUT_EXISTS_TEXT
    settings = blokka._options(**{**_DEFAULTS, **options})
    run, output = blokka._blokka.reformat_bytes(data, *settings)
    try:
        blokka._raise_for(run)
    except blokka.Error as error:
        return error.status, error.message
    folder, name = posixpath.split(dst_path)
    temporary = posixpath.join(folder, f".{name}.{os.urandom(8).hex()}")
    try:
        dst_fs.makedirs(folder, exist_ok=True)
        sink = dst_fs.open(temporary, "wb")
    except FileExistsError:
        # The temporary's name is new, so what exists is a file where a folder of the output's
        # path should be: the system tells the command ENOTDIR when it opens such a path.
        return _failure(blokka._blokka.CANT_OPEN_OUTPUT, NotADirectoryError())
    except OSError as error:
        return _failure(blokka._blokka.CANT_OPEN_OUTPUT, error)
    try:
        with sink:
            sink.write(output)
        dst_fs.mv(temporary, dst_path)
    except OSError as error:
        return _failure(blokka._blokka.WRITE_ERROR, error)
    return 0, blokka._blokka.outcome_text(run[0], 0, blokka._blokka.OUTPUT_KEPT)


def _reformat_group(jobs: Sequence[Tuple[str, str, bool]], local: bool,
                    options) -> List[Tuple[int, str]]:
    # One task: the files of a group one after another, each (exit status, message). A failure
    # is returned, not raised, so that one file does not end a batch.
    results = []
    made = set()
    for src, dst, force in jobs:
        if local:
            folder = os.path.dirname(dst)
            if folder not in made:
                # A folder that cannot be made is found by the engine when it opens the output,
                # after the input, with the command's reason, as the command finds it.
                with contextlib.suppress(OSError):
                    os.makedirs(folder, exist_ok=True)
                    made.add(folder)
            results.append(_reformat_local(src, dst, force, options))
        else:
            fs, src_path = fsspec.core.url_to_fs(src)
            dst_fs, dst_path = fsspec.core.url_to_fs(dst)
            results.append(_reformat_remote(fs, src_path, dst_fs, dst_path, force, options))
    return results


def reformat_one(src: str, dst: str, force: bool = False, **options) -> Tuple[str, int, str, int]:
    """Reformats one file, given by path or URL, on whichever worker runs it: (src, exit
    status, message, input bytes). For a user's own graph; a failure is returned, not raised."""
    fs, src_path = fsspec.core.url_to_fs(src)
    dst_fs, dst_path = fsspec.core.url_to_fs(dst)
    local = isinstance(fs, LocalFileSystem) and isinstance(dst_fs, LocalFileSystem)
    job = (src_path, dst_path, force) if local else (src, dst, force)
    status, message = _reformat_group([job], local, options)[0]
    return src, status, message, fs.size(src_path) if status == 0 else 0


def _group(sizes: Sequence[int], groups: int) -> List[List[int]]:
    # Runs of files in name order, each of about the same cost: a file goes to the group in
    # whose share its middle falls, so that files of one size spread evenly and a file larger
    # than a share stands alone.
    costs = [size + FILE_COST for size in sizes]
    share = sum(costs) / groups
    runs: Dict[int, List[int]] = {}
    before = 0
    for index, cost in enumerate(costs):
        runs.setdefault(min(int((before + cost / 2) // share), groups - 1), []).append(index)
        before += cost
    return list(runs.values())


def _existing(plan: _Plan) -> set:
    # One listing of the outputs' tree instead of a question per file: on an object store a
    # question is a round trip.
    try:
        return set(plan.dst_fs.find(plan.dst_root, withdirs=False))
    except FileNotFoundError:
        return set()


_TEMPORARY = re.compile(r"\.(.+)\.[0-9a-f]{16}$", re.DOTALL)


def _remove_lost_temporaries(fs, outputs: Sequence[str]) -> None:
    # A worker killed while writing leaves its temporary (".NAME.<16 hex digits>") behind; its
    # group ran again elsewhere, so only the leftover goes. Each folder is listed once.
    folders: Dict[str, set] = {}
    for path in outputs:
        folder, name = posixpath.split(path)
        folders.setdefault(folder, set()).add(name)
    for folder, names in folders.items():
        try:
            entries = fs.ls(folder, detail=False)
        except FileNotFoundError:
            continue
        for entry in entries:
            lost = _TEMPORARY.match(posixpath.basename(entry))
            if lost and lost.group(1) in names:
                fs.rm(entry)


def reformat_tree(client, src: str, dst: str, *, force: bool = False, progress: bool = False,
                  **options) -> Summary:
    """Reformats every file under src into the same tree under dst on the Dask client's
    cluster, and returns the ``Summary``. options are those of ``blokka.reformat_file``
    (short, keep_long, join_hyphens, unix). With progress, Dask's bar shows on the terminal.

    On local paths (or ``file://``) the workers hand the paths to the engine; on any other
    filesystem fsspec knows, they read each file whole, reformat it in memory and write it
    under a temporary name that is then moved into place."""
    blokka._options(**{**_DEFAULTS, **options})
    plan = _plan(src, dst)
    local = isinstance(plan.src_fs, LocalFileSystem) and isinstance(plan.dst_fs, LocalFileSystem)
    outputs = [plan.output_path(relative) for relative, _ in plan.files]
    # A group may run twice when its worker dies after writing: the refusal of an existing
    # output is decided here, once, so that the second run overwrites the first one's output.
    existing = set() if force else _existing(plan)
    if local:
        jobs = [(plan.input_path(relative), output, force or output not in existing)
                for (relative, _), output in zip(plan.files, outputs)]
    else:
        jobs = [(plan.src_fs.unstrip_protocol(plan.input_path(relative)),
                 plan.dst_fs.unstrip_protocol(output), force or output not in existing)
                for (relative, _), output in zip(plan.files, outputs)]
    threads = sum(client.nthreads().values()) or 1
    groups = min(len(jobs), GROUPS_PER_THREAD * threads)
    runs = _group([size for _, size in plan.files], groups) if jobs else []
    futures = [client.submit(_reformat_group, [jobs[i] for i in run], local, options,
                             pure=False) for run in runs]
    if progress and futures:
        from distributed import progress as show_progress
        show_progress(futures)
    results = [result for group in client.gather(futures) for result in group]
    _remove_lost_temporaries(plan.dst_fs, outputs)
    summary = Summary()
    for (relative, size), (status, message) in zip(plan.files, results):
        # Messages name a file as the user wrote its tree, not as fsspec spells it.
        name = posixpath.join(src, relative)
        summary.reports.append((name, message, status))
        if status == 0:
            summary.done += 1
            summary.bytes += size
        else:
            summary.failures.append((name, message, status))
    return summary
