#!/usr/bin/python3
"""The programs' screens, replayed from their raw terminal output in a plain
emulator, against the reference screens: every cell's character, colours
and bold, on each terminal type and window size, at each step of the road.
A repeat sequence (lost by the emulator), a bold that outlives its bright
field or a window left unpainted beyond the frame shows as cells that
differ.

Usage: terminal_output_test.py BIN_DIR
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
import terminal_replay as replay  # noqa: E402

REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    failures = 0
    for term, columns, lines in replay.cases():
        with tempfile.TemporaryDirectory(prefix="tvk-replay-") as folder:
            shown = replay.walk(sys.argv[1], folder, term, columns, lines)
        for step, cells in shown.items():
            name = replay.fixture_name(term, columns, lines, step)
            with open(os.path.join(REFERENCE, name)) as f:
                told = replay.differences(replay.parse(f.read()), cells)
            print("%s %s" % ("FAIL" if told else "ok  ", name))
            for line in told:
                print("    " + line)
            if told and not failures:
                print(replay.render(cells))  # the first failing screen whole
            failures += bool(told)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
