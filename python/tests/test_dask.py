"""python3 -m blokka.dask over a generated tree on a local cluster: the command's outputs and
status, also while a worker process is killed."""

import errno
import os
import pathlib
import posixpath
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

import pytest

from conftest import COMMAND, document, run_command

FILES = 300


def make_tree(root: pathlib.Path) -> list:
    """FILES inputs in nested folders: some empty, some with lines too long, and one that
    cannot be opened even by root (a link to nothing); two empty folders."""
    rng = random.Random(3)
    names = []
    for i in range(FILES - 1):
        folder = root / f"part{i % 4}" / f"ch.{i % 7}"
        folder.mkdir(parents=True, exist_ok=True)
        name = folder / f"file{i}.txt"
        if i % 25 == 0:
            name.write_bytes(b"")
        else:
            name.write_bytes(document(i, utf8=True, long_lines=rng.random() < 0.1) * 20)
        names.append(name)
    unreadable = root / "part1" / "gone.txt"
    unreadable.symlink_to(root / "nowhere")
    names.append(unreadable)
    (root / "empty" / "deeper").mkdir(parents=True)
    return sorted(str(n.relative_to(root)) for n in names)


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    """The inputs, and what the command makes of them in a copy: outputs, messages, status;
    and in another copy the lines it prints with -v."""
    base = tmp_path_factory.mktemp("dask")
    src = base / "src"
    names = make_tree(src)
    expected = base / "expected"
    shutil.copytree(src, expected, symlinks=True)
    done = subprocess.run([COMMAND, "-q", *names], cwd=expected, capture_output=True, text=True)
    listed = base / "listed"
    shutil.copytree(src, listed, symlinks=True)
    verbose = subprocess.run([COMMAND, "-q", "-v", *names], cwd=listed, capture_output=True,
                             text=True)
    assert verbose.returncode == done.returncode
    return src, expected, names, done, verbose.stderr


def outputs_of(root: pathlib.Path) -> dict:
    return {str(p.relative_to(root)): p.read_bytes() for p in root.rglob("*.blk")}


def check_batch(tree, dst, status, stderr, src_arg, verbose):
    """The batch's outputs and status are the command's, and it prints the command's lines (each
    file's with -v, else the failures'), in the same order, its files named under src_arg, then
    the summary."""
    src, expected, names, done, listing = tree
    expected_outputs = outputs_of(expected)
    assert len(expected_outputs) > FILES * 3 // 4
    assert outputs_of(dst) == expected_outputs
    assert status == done.returncode != 0
    lines = (listing if verbose else done.stderr).splitlines()
    failed = len(done.stderr.splitlines())
    assert 0 < failed < len(lines) if verbose else failed > 0
    summary = f"blokka: {FILES - failed} files done ("
    assert stderr.splitlines()[:-1] == [
        line.replace("blokka: ", f"blokka: {src_arg}/", 1) for line in lines]
    assert stderr.splitlines()[-1].startswith(summary)
    assert stderr.splitlines()[-1].endswith(f"), {failed} failed.")
    assert [p for p in dst.rglob(".*")] == []


def run_batch(src, dst, *flags):
    return subprocess.run([sys.executable, "-m", "blokka.dask", "-j", "2", "-q", *flags,
                           str(src), str(dst)], capture_output=True, text=True, timeout=120)


def test_batch_gives_the_commands_outputs_status_and_listing(tree, tmp_path):
    batch = run_batch(tree[0], tmp_path / "out", "-v")
    check_batch(tree, tmp_path / "out", batch.returncode, batch.stderr, tree[0], verbose=True)


def test_batch_through_file_urls(tree, tmp_path):
    src = f"file://{tree[0]}"
    batch = run_batch(src, f"file://{tmp_path}/out")
    check_batch(tree, tmp_path / "out", batch.returncode, batch.stderr, src, verbose=False)


def test_batch_survives_a_killed_worker(tree, tmp_path):
    from distributed import Client, LocalCluster

    from blokka.dask import reformat_tree

    src, expected, _, done, _ = tree
    dst = tmp_path / "out"
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        victim = next(iter(client.run(os.getpid).values()))
        result = {}
        batch = threading.Thread(target=lambda: result.update(
            summary=reformat_tree(client, str(src), str(dst), keep_long=False)))
        batch.start()
        deadline = time.monotonic() + 60
        while len(list(dst.rglob("*.blk"))) < 20 and time.monotonic() < deadline:
            time.sleep(0.01)
        os.kill(victim, signal.SIGKILL)
        written_at_kill = len(list(dst.rglob("*.blk")))
        batch.join(timeout=120)
        assert not batch.is_alive()
        assert victim not in client.run(os.getpid).values()
    summary = result["summary"]
    assert 20 <= written_at_kill < len(outputs_of(expected))
    assert outputs_of(dst) == outputs_of(expected)
    assert summary.status == done.returncode
    assert summary.done == FILES - len(done.stderr.splitlines())
    assert [p for p in dst.rglob(".*")] == []


@pytest.fixture(scope="module")
def threads_client():
    """A cluster inside this process, whose workers see its fsspec memory filesystem."""
    from distributed import Client, LocalCluster

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=False,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


@pytest.mark.parametrize("dst_kind", ["memory", "local"])
def test_tree_on_a_filesystem_other_than_local(threads_client, tmp_path, dst_kind):
    """Inputs on fsspec's memory filesystem (to a memory or a local tree): read and written
    through fsspec, the command's outputs and messages, an existing output kept without force
    and replaced with it, no temporary left."""
    import fsspec

    from blokka.dask import reformat_tree

    memory = fsspec.filesystem("memory")
    base = f"/blokka-{dst_kind}-{os.getpid()}"
    inputs = {"a/one.txt": document(1, long_lines=False), "a/b/empty": b"",
              "a/b/two.txt": document(2, long_lines=False),
              "ch.1.txt": document(4, long_lines=False),
              "long.txt": b"x" * 2000 + b"\n" + document(3)}
    local = tmp_path / "local"
    for name, data in inputs.items():
        memory.pipe(f"{base}/src/{name}", data)
        (local / name).parent.mkdir(parents=True, exist_ok=True)
        (local / name).write_bytes(data)
    names = sorted(inputs)
    done = subprocess.run([COMMAND, "-q", *names], cwd=local, capture_output=True, text=True)
    expected = {str(p.relative_to(local)): p.read_bytes() for p in local.rglob("*.blk")}
    assert len(expected) == len(inputs) - 1 and done.returncode == 3

    if dst_kind == "memory":
        dst_fs, dst_root, dst = memory, f"{base}/dst", f"memory://{base}/dst"
    else:
        dst_root = str(tmp_path / "dst")
        dst_fs, dst = fsspec.filesystem("file"), dst_root
    dst_fs.makedirs(f"{dst_root}/a", exist_ok=True)
    dst_fs.pipe(f"{dst_root}/a/one.blk", b"before")

    src = f"memory://{base}/src"
    kept = reformat_tree(threads_client, src, dst, keep_long=False)
    assert dst_fs.cat(f"{dst_root}/a/one.blk") == b"before"
    assert kept.failures == [
        (f"{src}/a/one.txt", "Output file exists; use -f to overwrite.", 2),
        (f"{src}/long.txt", done.stderr.split(": ", 2)[2].rstrip("\n"), 3)]
    assert kept.status == 2 and kept.done == len(inputs) - 2

    forced = reformat_tree(threads_client, src, dst, force=True)
    written = {posixpath.relpath(p, dst_root): dst_fs.cat(p)
               for p in dst_fs.find(dst_root, withdirs=False)}
    assert written == expected
    assert [f"blokka: {name[len(src) + 1:]}: {message}"
            for name, message, _ in forced.failures] == done.stderr.splitlines()
    assert forced.status == done.returncode
    assert forced.bytes == sum(len(inputs[n]) for n in names if n != "long.txt")
    memory.rm(base, recursive=True)


def lay_out(fs, root: str, files: dict) -> None:
    for name, data in files.items():
        if data is None:
            fs.makedirs(f"{root}/{name}", exist_ok=True)
        else:
            fs.makedirs(posixpath.dirname(f"{root}/{name}"), exist_ok=True)
            fs.pipe(f"{root}/{name}", data)


# Files before the run (None: a folder), the input and the output under one root, and force.
REFUSALS = [
    pytest.param({"in/x.txt": b"x\n"}, "in/gone.txt", "out/gone.blk", False, id="input_missing"),
    pytest.param({"in/folder": None}, "in/folder", "out/folder.blk", False, id="input_is_a_folder"),
    pytest.param({"in/x.txt": b"new\n", "out/x.blk": b"old"}, "in/x.txt", "out/x.blk", False,
                 id="output_exists"),
    pytest.param({"in/x.txt": b"new\n", "out/x.blk": None}, "in/x.txt", "out/x.blk", False,
                 id="output_is_a_folder"),
    pytest.param({"in/x.txt": b"new\n", "out/x.blk": None}, "in/x.txt", "out/x.blk", True,
                 id="output_is_a_folder_forced"),
    pytest.param({"in/x.txt": b"new\n", "out": b"a file"}, "in/x.txt", "out/x.blk", False,
                 id="output_folder_is_a_file"),
    pytest.param({"in/x.txt": b"new\n", "out": b"a file"}, "in/x.txt", "out/sub/x.blk", False,
                 id="output_folder_below_a_file"),
    pytest.param({"in/gone": None, "out": b"a file"}, "in/gone.txt", "out/sub/x.blk", False,
                 id="input_missing_and_output_folder_below_a_file"),
]


@pytest.mark.parametrize("kind", ["local", "memory", "memory_to_local"])
@pytest.mark.parametrize("files, src, dst, force", REFUSALS)
def test_refusals_give_the_commands_message_and_status(tmp_path, kind, files, src, dst, force):
    """A file the workers cannot read or write, on local paths (through the engine) and on
    fsspec's memory filesystem (through fsspec): the command's message for the same files,
    with the system's reason, and its status; nothing written, no temporary left."""
    import fsspec

    from blokka.dask import reformat_one

    local = fsspec.filesystem("file")
    lay_out(local, str(tmp_path / "command"), files)
    done = run_command(*["-f"] * force, "-o", dst, src, cwd=tmp_path / "command")
    assert done.returncode != 0

    memory = fsspec.filesystem("memory")
    memory_root = f"/blokka-refusal-{os.getpid()}-{tmp_path.name}"
    src_fs, src_root = (local, str(tmp_path / "batch")) if kind == "local" else (memory,
                                                                                 memory_root)
    dst_fs, dst_root = (memory, memory_root) if kind == "memory" else (local,
                                                                       str(tmp_path / "batch"))
    for fs, root in {(src_fs, src_root), (dst_fs, dst_root)}:
        lay_out(fs, root, files)
    try:
        _, status, message, size = reformat_one(src_fs.unstrip_protocol(f"{src_root}/{src}"),
                                                dst_fs.unstrip_protocol(f"{dst_root}/{dst}"),
                                                force)
        left = {posixpath.relpath(p, dst_root): dst_fs.cat(p)
                for p in dst_fs.find(dst_root, withdirs=False)}
    finally:
        if memory.exists(memory_root):
            memory.rm(memory_root, recursive=True)
    assert (status, message, size) == (done.returncode,
                                       done.stderr.decode().rstrip("\n").split(": ", 2)[2], 0)
    assert left == {name: data for name, data in files.items() if data is not None}


@pytest.mark.parametrize("error, reason", [
    pytest.param(OSError(errno.EACCES, "words of the filesystem"), os.strerror(errno.EACCES),
                 id="errno_over_words"),
    pytest.param(PermissionError("/a/path"), os.strerror(errno.EACCES), id="class_without_errno"),
    pytest.param(FileExistsError("/a/path"), os.strerror(errno.EEXIST), id="subclass_of_a_kind"),
    pytest.param(OSError("Forbidden"), "Forbidden", id="words_without_errno"),
    pytest.param(OSError(), None, id="nothing"),
])
def test_filesystem_errors_give_the_commands_text(error, reason):
    """An error a filesystem raises, with or without an errno: the command's text, with the
    system's reason for the errno, else the filesystem's words, else none."""
    from blokka import _blokka
    from blokka.dask import _failure

    missing = _blokka.outcome_text(_blokka.CANT_OPEN_INPUT, errno.ENOENT, _blokka.OUTPUT_KEPT)
    expected = (missing.replace(f" ({os.strerror(errno.ENOENT)})", "") if reason is None else
                missing.replace(os.strerror(errno.ENOENT), reason))
    assert _failure(_blokka.CANT_OPEN_INPUT, error) == (1, expected)


def test_readme_bag_example_names_outputs_as_the_command(tmp_path):
    """The dask.bag example of the README, run as it stands: each output under the command's
    name for its input, with the command's bytes."""
    readme = pathlib.Path(__file__).resolve().parents[2] / "README.md"
    text = readme.read_text(encoding="utf-8")
    start = text.index("```python\n", text.index("map the engine over a bag")) + len("```python\n")
    (tmp_path / "example.py").write_text(text[start:text.index("```", start)], encoding="utf-8")
    books = tmp_path / "books"
    books.mkdir()
    inputs = {"notes.txt": document(5, long_lines=False), "ch.1.txt": document(6),
              "empty.txt": b""}
    for name, data in inputs.items():
        (books / name).write_bytes(data)
    shutil.copytree(books, tmp_path / "expected")
    names = sorted(str(tmp_path / "expected" / name) for name in inputs)
    assert run_command("-f", "--keep-long", "-u", *names).returncode == 0
    subprocess.run([sys.executable, "example.py"], cwd=tmp_path, check=True, timeout=120,
                   capture_output=True)
    assert outputs_of(tmp_path / "blocks") == outputs_of(tmp_path / "expected")
    assert sorted(outputs_of(tmp_path / "blocks")) == ["ch.1.blk", "empty.blk", "notes.blk"]


@pytest.mark.parametrize("sizes, groups, most", [
    pytest.param([1 << 20] * 300, 8, 38, id="equal_files"),
    pytest.param([0] * 10, 4, 3, id="empty_files_still_spread"),
    pytest.param([100 << 20] + [1 << 10] * 40, 8, 40, id="one_big_file_alone"),
    pytest.param([5, 7], 8, 1, id="fewer_files_than_groups"),
    pytest.param([1 << 20], 1, 1, id="one_group"),
])
def test_groups_are_runs_of_about_equal_cost(sizes, groups, most):
    """Files go to tasks as runs in name order: every file once, no run empty, at most the
    groups asked for, none longer than most files."""
    from blokka.dask import _group

    runs = _group(sizes, min(len(sizes), groups))
    assert [i for run in runs for i in run] == list(range(len(sizes)))
    assert all(runs) and len(runs) <= groups
    assert max(len(run) for run in runs) <= most
