#!/usr/bin/env python3
"""The changed line ranges GNU diff finds between OLD and NEW.

diff_ranges.py OLD NEW [diff options...] prints one line per change,
"old_first-old_last/new_first-new_last" (0-0 for an empty side), in order.
"""
import re
import subprocess
import sys

out = subprocess.run(["diff"] + sys.argv[3:] + [sys.argv[1], sys.argv[2]], capture_output=True, text=True,
                     encoding="latin-1").stdout
for line in out.splitlines():
    m = re.match(r"^(\d+)(?:,(\d+))?([acd])(\d+)(?:,(\d+))?$", line)
    if not m:
        continue
    a1, a2, op, b1, b2 = m.groups()
    a2 = a2 or a1
    b2 = b2 or b1
    old = "0-0" if op == "a" else "%s-%s" % (a1, a2)
    new = "0-0" if op == "d" else "%s-%s" % (b1, b2)
    print("%s/%s" % (old, new))
