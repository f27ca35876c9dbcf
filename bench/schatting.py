#!/usr/bin/env python3
# schatting.py: how well brasmolint-reeks estimates the time a series has left.
#
# Runs the command given on a pseudo-terminal of its own (so that the series shows its progress
# as on a terminal), stamps each showing of "nog ongeveer H:MM:SS" with the time since the start,
# and prints the real total beside the total that each of the first showings put it at, and the
# worst ratio of any showing. For instance, in an empty folder:
#   python3 ../bench/schatting.py ../build/brasmolint-reeks --kans 0-60 --niveaus 0-100:10 1772366400 3
import os
import pty
import re
import sys
import time

ESTIMATE = re.compile(rb"nog ongeveer (\d+):(\d\d):(\d\d)")


def main(argv):
    if not argv:
        sys.exit("gebruik: schatting.py OPDRACHT [ARGUMENT...]")
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    shown = []  # (seconds since the start, seconds left as estimated)
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal's other end is gone
            break
        if not chunk:
            break
        now = time.monotonic() - start
        for m in ESTIMATE.finditer(chunk):
            h, mi, s = (int(g) for g in m.groups())
            shown.append((now, h * 3600 + mi * 60 + s))
    _, status = os.waitpid(pid, 0)
    total = time.monotonic() - start
    print("total %.1f s, exit status %d" % (total, os.waitstatus_to_exitcode(status)))
    for now, left in shown[:3]:
        print("at %.1f s: %d s left, a total of %.1f s, %.2f of the real one"
              % (now, left, now + left, (now + left) / total))
    if shown:
        worst = max(max((n + l) / total, total / (n + l)) for n, l in shown if n + l > 0)
        print("worst showing: %.2f times off" % worst)


main(sys.argv[1:])
