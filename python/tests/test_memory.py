"""A gigabyte through reformat_file streams: the process's peak memory stays far below it."""

import subprocess
import sys

from conftest import document

GIGABYTE = 1 << 30
PEAK_BOUND_KB = 64 * 1024

# The peak of this process image alone: getrusage's ru_maxrss would also count the forking
# parent's memory, which Linux carries over the exec, while VmHWM starts anew with it.
MEASURE = """
import sys
import blokka
done = blokka.reformat_file(sys.argv[1], sys.argv[2], keep_long=True, unix=True)
peak = next(l for l in open("/proc/self/status") if l.startswith("VmHWM:")).split()[1]
print(done.code, peak)
"""


def test_a_gigabyte_streams_through_reformat_file(tmp_path):
    src = tmp_path / "big.txt"
    dst = tmp_path / "big.blk"
    chunk = (document(5, long_lines=False) * 2000)[: 1 << 20]
    chunk = chunk[: chunk.rindex(b"\n") + 1]
    try:
        with open(src, "wb") as out:
            while out.tell() < GIGABYTE:
                out.write(chunk)
        done = subprocess.run([sys.executable, "-c", MEASURE, str(src), str(dst)],
                              capture_output=True, text=True, check=True)
        code, peak_kb = map(int, done.stdout.split())
        assert code > 0
        # All of it went through: joining lines only drops their line ends.
        assert dst.stat().st_size > GIGABYTE * 9 // 10
        assert peak_kb < PEAK_BOUND_KB, f"peak {peak_kb} KB"
    finally:
        src.unlink(missing_ok=True)
        dst.unlink(missing_ok=True)
