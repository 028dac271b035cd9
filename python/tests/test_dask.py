"""python3 -m blokka.dask over a generated tree on a local cluster: the command's outputs and
status, also while a worker process is killed."""

import os
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

import pytest

from conftest import COMMAND, document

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
    """The inputs, and what the command makes of them in a copy: outputs, messages, status."""
    base = tmp_path_factory.mktemp("dask")
    src = base / "src"
    names = make_tree(src)
    expected = base / "expected"
    shutil.copytree(src, expected, symlinks=True)
    done = subprocess.run([COMMAND, "-q", *names], cwd=expected, capture_output=True, text=True)
    return src, expected, names, done


def outputs_of(root: pathlib.Path) -> dict:
    return {str(p.relative_to(root)): p.read_bytes() for p in root.rglob("*.blk")}


def check_batch(tree, dst, status, stderr):
    src, expected, names, done = tree
    expected_outputs = outputs_of(expected)
    assert len(expected_outputs) > FILES * 3 // 4
    assert outputs_of(dst) == expected_outputs
    assert status == done.returncode != 0
    for line in done.stderr.splitlines():
        assert line.replace("blokka: ", f"blokka: {src}/", 1) in stderr
    failed = len(done.stderr.splitlines())
    assert f"{FILES - failed} files done" in stderr and f"{failed} failed." in stderr
    assert [p for p in dst.rglob(".*")] == []


def run_batch(src, dst, env=None):
    return subprocess.Popen([sys.executable, "-m", "blokka.dask", "-j", "2", "-q", str(src),
                             str(dst)], stderr=subprocess.PIPE, text=True, env=env)


def test_batch_gives_the_commands_outputs_and_status(tree, tmp_path):
    src = tree[0]
    batch = run_batch(src, tmp_path / "out")
    _, stderr = batch.communicate(timeout=120)
    check_batch(tree, tmp_path / "out", batch.returncode, stderr)


def test_batch_through_file_urls(tree, tmp_path):
    src = tree[0]
    batch = subprocess.run([sys.executable, "-m", "blokka.dask", "-j", "2", "-q",
                            f"file://{src}", f"file://{tmp_path}/out"], capture_output=True,
                           text=True, timeout=120)
    expected = outputs_of(tree[1])
    assert outputs_of(tmp_path / "out") == expected
    assert batch.returncode == tree[3].returncode


def test_batch_survives_a_killed_worker(tree, tmp_path):
    from distributed import Client, LocalCluster

    from blokka.dask import reformat_tree

    src, expected, _, done = tree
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
