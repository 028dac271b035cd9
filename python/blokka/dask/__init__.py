"""Batches on Dask: every file under a source tree reformatted into the same tree elsewhere.

A file's paragraphs depend on each other, files do not: each file is one task, read and written
by the worker that runs it, on shared storage or any filesystem fsspec knows. Outputs are
named by the blokka command's rule and written under a temporary name, renamed on success.
"""

from __future__ import annotations

import os
import posixpath
import re
from dataclasses import dataclass, field
from typing import List, Tuple

import fsspec
from fsspec.implementations.local import LocalFileSystem

import blokka

__all__ = ["reformat_tree", "reformat_one", "plan_tree", "Summary"]


@dataclass
class Summary:
    """The end of a batch: files done, their input bytes, and each failure as (input, the
    command's message, its exit status). ``status`` is the command's exit status: that of the
    first failing file in name order, else 0."""

    done: int = 0
    bytes: int = 0
    failures: List[Tuple[str, str, int]] = field(default_factory=list)

    @property
    def status(self) -> int:
        return self.failures[0][2] if self.failures else 0


def _join(fs, root: str, relative: str) -> str:
    return fs.unstrip_protocol(posixpath.join(root, relative)) if relative else root


def plan_tree(src: str, dst: str) -> List[Tuple[str, str]]:
    """The (input URL, output URL) pairs of a batch: every entry under src that is not a
    folder, in name order, each to the command's output name at the same place under dst."""
    fs, root = fsspec.core.url_to_fs(src)
    dst_fs, dst_root = fsspec.core.url_to_fs(dst)
    pairs = []
    for path in sorted(fs.find(root, withdirs=False)):
        relative = posixpath.relpath(path, root)
        output = posixpath.join(dst_root, blokka.output_name(relative))
        pairs.append((fs.unstrip_protocol(path), dst_fs.unstrip_protocol(output)))
    return pairs


def _named_as_given(src: str, url: str) -> str:
    # Messages name a file as the user wrote its tree, not as fsspec spells it.
    fs, root = fsspec.core.url_to_fs(src)
    _, path = fsspec.core.url_to_fs(url)
    return posixpath.join(src, posixpath.relpath(path, root))


def reformat_one(src: str, dst: str, force: bool = False, **options) -> Tuple[str, int, str, int]:
    """Reformats one file, on whichever worker runs it: (src, exit status, message, input
    bytes). A failure is returned, not raised, so that one file does not end a batch."""
    fs, src_path = fsspec.core.url_to_fs(src)
    dst_fs, dst_path = fsspec.core.url_to_fs(dst)
    try:
        dst_fs.makedirs(posixpath.dirname(dst_path), exist_ok=True)
        if isinstance(fs, LocalFileSystem) and isinstance(dst_fs, LocalFileSystem):
            # Streams through the engine: memory stays small whatever the file's size.
            done = blokka.reformat_file(src_path, dst_path, force=force, **options)
            return src, 0, done.message, os.stat(src_path).st_size
        return (src, 0, _reformat_remote(fs, src_path, dst_fs, dst_path, force, options)) + (
            fs.size(src_path),)
    except blokka.Error as error:
        return src, error.status, error.message, 0
    except OSError as error:
        return src, 1, f"Cannot open input file ({error.strerror or error}).", 0


def _reformat_remote(fs, src_path, dst_fs, dst_path, force, options) -> str:
    # A store without renames in place still gets the temporary: an object appears whole.
    try:
        with fs.open(src_path, "rb") as source:
            data = source.read()
    except OSError as error:
        raise blokka.CannotOpenInput(blokka._blokka.CANT_OPEN_INPUT,
                                     f"Cannot open input file ({error.strerror or error}).")
    if not force and dst_fs.exists(dst_path):
        raise blokka.CannotOpenOutput(blokka._blokka.CANT_OPEN_OUTPUT,
                                      "Output file exists; use -f to overwrite.")
    output = blokka.reformat(data, **options)
    folder, name = posixpath.split(dst_path)
    temporary = posixpath.join(folder, f".{name}.{os.urandom(8).hex()}")
    with dst_fs.open(temporary, "wb") as sink:
        sink.write(output)
    dst_fs.mv(temporary, dst_path)
    return "Reformatting finished."


def _remove_lost_temporaries(pairs) -> None:
    # A worker killed while writing leaves its temporary (".NAME.<16 hex digits>") behind; the
    # task ran again elsewhere, so only the leftover goes.
    for _, dst in pairs:
        fs, path = fsspec.core.url_to_fs(dst)
        folder, name = posixpath.split(path)
        pattern = re.compile(re.escape(f".{name}.") + "[0-9a-f]{16}$")
        try:
            entries = fs.ls(folder, detail=False)
        except FileNotFoundError:
            continue
        for entry in entries:
            if pattern.match(posixpath.basename(entry)):
                fs.rm(entry)


def reformat_tree(client, src: str, dst: str, *, force: bool = False, progress: bool = False,
                  **options) -> Summary:
    """Reformats every file under src into the same tree under dst on the Dask client's
    cluster, and returns the ``Summary``. options are those of ``blokka.reformat_file``
    (short, keep_long, join_hyphens, unix). With progress, Dask's bar shows on the terminal."""
    pairs = plan_tree(src, dst)
    # A task may run twice when its worker dies after writing: the refusal of an existing
    # output is decided here, once, so that the second run overwrites the first one's output.
    dst_fs, _ = fsspec.core.url_to_fs(dst)
    futures = [client.submit(reformat_one, s, d, force or not dst_fs.exists(d), pure=False,
                             **options) for s, d in pairs]
    if progress and futures:
        from distributed import progress as show_progress
        show_progress(futures)
    results = client.gather(futures)
    _remove_lost_temporaries(pairs)
    summary = Summary()
    for src_url, status, message, size in results:
        if status == 0:
            summary.done += 1
            summary.bytes += size
        else:
            summary.failures.append((_named_as_given(src, src_url), message, status))
    return summary
