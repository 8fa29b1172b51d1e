#!/usr/bin/env python3
"""What a bracketed paste costs okupad: the time from the first pasted byte
to the last byte drawn, and the peak memory it adds, for a 1 MB paste of
lines into a full 1500-line lesson and for one long line without blanks.

    python3 bench/paste_cost.py [--okupad build/okupad]
"""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402


def peak_kb(session):
    with open(f"/proc/{session.pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(okupad, lesson, data, until):
    work = bench.tempfile.mkdtemp(prefix="okupaste-")
    if lesson:
        bench.write_lesson(os.path.join(work, "LESSON.OKU"), lesson)
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(TERM=bench.TERM, LANG="C.UTF-8", HOME=work, OKUPAD_TEMPO="0")
    session = bench.Session([okupad] + (["LESSON.OKU"] if lesson else []), work, env)
    session.settle(0.2, wait_first=10.0, limit=10.0)
    before = peak_kb(session)
    drawn, took = session.burst(b"\x1b[200~" + data + b"\x1b[201~", 0.2, until, limit=150.0)
    after = peak_kb(session)
    session.close()
    shutil.rmtree(work, ignore_errors=True)
    return took, before, after


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--okupad", default=os.path.join(bench.ROOT, "build", "okupad"))
    args = parser.parse_args()
    okupad = os.path.abspath(args.okupad)
    left_out = lambda s: s.contains("Lines not pasted")  # noqa: E731

    lesson, _ = bench.make_lesson(1500)
    lines = bench.burst_lines(1 << 20)
    took, before, after = measure(okupad, lesson, "\r".join(lines).encode("ascii"), left_out)
    print("1 MB of lines into a 1500-line lesson: %s ms, peak %.1f MB -> %.1f MB (+%.2f MB)"
          % ("n/a" if took is None else "%.1f" % (took * 1000), before / 1024, after / 1024, (after - before) / 1024))
    for megabytes in (0.78, 1.56, 3.1, 10):
        data = b"abcdefghij" * int(megabytes * 1e6 / 10)
        took, before, after = measure(okupad, None, data, left_out)
        print("one line of %.2f MB without blanks: %s ms, peak +%.1f MB"
              % (megabytes, "n/a" if took is None else "%.1f" % (took * 1000), (after - before) / 1024))


if __name__ == "__main__":
    main()
