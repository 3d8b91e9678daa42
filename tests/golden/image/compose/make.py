#!/usr/bin/env python3
"""Writes every scenario folder of tests/golden/image/ and checks that the
image generator accepts each image description."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import write_scenario
from data import HDR
import std_scenarios

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GEN = os.path.join(ROOT, "..", "..", "..", "tools", "fmimage_gen", "fmimage_gen.py")

scenarios = list(std_scenarios.SCENARIOS)
import ss_scenarios
import flag_scenarios

scenarios += ss_scenarios.SCENARIOS + flag_scenarios.SCENARIOS

for fn in scenarios:
    result = fn()
    name, image, request, lines, title = result[:5]
    message = result[5] if len(result) > 5 else ""
    write_scenario(ROOT, name, image, HDR, request, lines, title, message)
    with tempfile.TemporaryDirectory() as tmp:
        rc = subprocess.call([sys.executable, GEN, os.path.join(ROOT, name, "image.json"),
                              os.path.join(tmp, "image.bin")])
        if rc != 0:
            sys.exit("generator refused %s" % name)
    print("%-24s %4d lines" % (name, len(lines)))
