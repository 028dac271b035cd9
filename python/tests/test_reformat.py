"""reformat against the blokka command: the same bytes, the same failures, the same texts."""

import pathlib
import threading

import pytest

import blokka
from conftest import OPTION_SETS, command_outputs, document, run_command

SAMPLES = pathlib.Path(__file__).resolve().parents[2] / "samples"
CORPUS_SIZE = 60


@pytest.fixture(scope="module")
def corpus(tmp_path_factory):
    """Generated documents (UTF-8 with malformed bytes, 8-bit ASCII-only, without long lines),
    the samples, and the edge inputs: empty, only a Ctrl-Z, one line without its end."""
    folder = tmp_path_factory.mktemp("corpus")
    texts = {f"doc{seed}.txt": document(seed, utf8=seed % 3 != 0, long_lines=seed % 2 == 0)
             for seed in range(CORPUS_SIZE)}
    texts.update({p.name: p.read_bytes() for p in SAMPLES.glob("*.txt")})
    texts.update({"empty.txt": b"", "ctrlz.txt": b"\x1a", "no_end.txt": b"one line",
                  "blank.txt": b"\n\n\n"})
    for name, text in texts.items():
        (folder / name).write_bytes(text)
    return folder, texts


@pytest.mark.parametrize("options, flags", OPTION_SETS)
def test_reformat_gives_the_commands_output(corpus, options, flags):
    folder, texts = corpus
    expected, _ = command_outputs(folder, sorted(texts), flags)
    failures = 0
    for name, text in texts.items():
        if isinstance(expected[name], bytes):
            assert blokka.reformat(text, **options) == expected[name], name
        else:
            failures += 1
            with pytest.raises(blokka.LinesTooLong) as raised:
                blokka.reformat(text, **options)
            assert raised.value.message == expected[name], name
    # The corpus must reach both outcomes where an option set allows long lines to fail.
    assert failures > 0 or options.get("keep_long")


@pytest.mark.parametrize("options, flags", OPTION_SETS)
def test_str_round_trips_any_bytes(corpus, options, flags):
    _, texts = corpus
    options = dict(options, keep_long=True)
    for name, text in texts.items():
        as_str = text.decode("utf-8", "surrogateescape")
        output = blokka.reformat(as_str, **options)
        assert isinstance(output, str)
        assert output.encode("utf-8", "surrogateescape") == blokka.reformat(text, **options), name


def test_bytes_like_inputs_give_bytes():
    text = b"first line of it\nsecond\n"
    expected = blokka.reformat(text)
    assert blokka.reformat(bytearray(text)) == expected
    assert blokka.reformat(memoryview(text)) == expected
    assert isinstance(blokka.reformat(bytearray(text)), bytes)


@pytest.mark.parametrize("call, error, words", [
    pytest.param(lambda: blokka.reformat(42), TypeError, "str or bytes", id="text_int"),
    pytest.param(lambda: blokka.reformat(["a"]), TypeError, "str or bytes", id="text_list"),
    pytest.param(lambda: blokka.reformat("a", short=0), ValueError, "1 to 900", id="short_0"),
    pytest.param(lambda: blokka.reformat("a", short=901), ValueError, "1 to 900", id="short_901"),
    pytest.param(lambda: blokka.reformat("a", short=-1), ValueError, "1 to 900", id="short_neg"),
    pytest.param(lambda: blokka.reformat("a", short=49.0), TypeError, "int", id="short_float"),
    pytest.param(lambda: blokka.reformat("a", short=True), TypeError, "int", id="short_bool"),
    pytest.param(lambda: blokka.reformat("a", unix=1), TypeError, "bool", id="unix_int"),
    pytest.param(lambda: blokka.reformat("a", keep_long="yes"), TypeError, "bool", id="keep_str"),
    pytest.param(lambda: blokka.reformat("a", join_hyphens=None), TypeError, "bool",
                 id="join_none"),
    pytest.param(lambda: blokka.reformat("a", 60), TypeError, "positional", id="positional"),
    pytest.param(lambda: blokka.reformat_file("a", force=1), TypeError, "bool", id="force_int"),
    pytest.param(lambda: blokka.reformat_file(3.5), TypeError, "float", id="path_float"),
])
def test_bad_arguments_are_refused_clearly(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_every_failure_is_its_own_error():
    assert {blokka.LinesTooLong, blokka.ReadError, blokka.WriteError, blokka.CannotOpenInput,
            blokka.CannotOpenOutput} == set(blokka.Error.__subclasses__())


def _file_cases(tmp_path):
    text = tmp_path / "notes.txt"
    text.write_bytes(b"a line\nanother\n")
    long = tmp_path / "long.txt"
    long.write_bytes(b"word " * 200 + b"\nnext\n")
    exists = tmp_path / "exists.blk"
    exists.write_bytes(b"keep me")
    link = tmp_path / "link.txt"
    link.symlink_to(text)
    return [
        ("missing", tmp_path / "missing.txt", tmp_path / "m.blk", blokka.CannotOpenInput, False),
        ("folder", tmp_path, tmp_path / "f.blk", blokka.CannotOpenInput, False),
        ("unreadable", pathlib.Path("/proc/self/mem"), tmp_path / "r.blk", blokka.ReadError, True),
        ("too_long", long, tmp_path / "l.blk", blokka.LinesTooLong, False),
        ("exists", text, exists, blokka.CannotOpenOutput, False),
        ("same_file", text, text, blokka.CannotOpenOutput, True),
        ("same_by_link", link, text, blokka.CannotOpenOutput, True),
        ("no_folder", text, tmp_path / "none" / "n.blk", blokka.CannotOpenOutput, False),
        ("disk_full", text, pathlib.Path("/dev/full"), blokka.WriteError, True),
    ]


def test_file_failures_raise_the_commands_message_and_status(tmp_path):
    for name, src, dst, error, force in _file_cases(tmp_path):
        before = dst.read_bytes() if dst.is_file() else None
        with pytest.raises(error) as raised:
            blokka.reformat_file(src, dst, force=force)
        flags = ["-f"] if force else []
        done = run_command(*flags, "-o", str(dst), str(src))
        message = done.stderr.decode().strip()
        assert (raised.value.status, str(raised.value)) == (done.returncode, message[8:]), name
        assert isinstance(raised.value, blokka.Error)
        if before is not None:
            assert dst.read_bytes() == before, name
    leftovers = [p.name for p in tmp_path.iterdir() if p.name.startswith(".")]
    assert leftovers == []


def test_reformat_file_writes_the_commands_output_under_its_name(tmp_path):
    src = tmp_path / "ch.1.txt"
    src.write_bytes(document(7))
    expected = run_command("--keep-long", "-o", "-", str(src)).stdout
    done = blokka.reformat_file(str(src), keep_long=True)
    assert done.output == str(tmp_path / "ch.1.blk")
    assert done.message == "Reformatting finished."
    assert (tmp_path / "ch.1.blk").read_bytes() == expected
    as_bytes = blokka.reformat_file(bytes(src), force=True, keep_long=True)
    assert as_bytes.output == bytes(tmp_path / "ch.1.blk")


def test_forced_output_keeps_its_permission_bits(tmp_path):
    src = tmp_path / "a.txt"
    src.write_bytes(b"text\n")
    dst = tmp_path / "a.blk"
    dst.write_bytes(b"old")
    dst.chmod(0o640)
    blokka.reformat_file(src, force=True)
    assert (dst.stat().st_mode & 0o777, dst.read_bytes()) == (0o640, b"text\r\n")


def test_threads_at_once_give_the_bytes_of_one_by_one():
    texts = [document(100 + i) * 200 for i in range(8)]
    alone = [blokka.reformat(t, keep_long=True) for t in texts]
    together = [None] * len(texts)
    start = threading.Barrier(len(texts))

    def run(i):
        start.wait()
        for _ in range(3):
            output = blokka.reformat(texts[i], keep_long=True)
            if together[i] is not None and together[i] != output:
                together[i] = b"differs between runs"
                return
            together[i] = output

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(texts))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert together == alone


def test_version_is_the_commands():
    assert run_command("--version").stdout.decode().splitlines()[0].endswith(blokka.__version__)
