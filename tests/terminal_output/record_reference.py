#!/usr/bin/python3
"""Records the reference screens from a build of the programs whose terminal
output is the one to keep: every step of the road, on every terminal type
and window size, as the emulator shows it with a bright foreground kept
apart from bold (shown as bold in its own cells alone).

Usage: record_reference.py BIN_DIR [FIXTURE_DIR]
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy left in the source tree
import terminal_replay as replay  # noqa: E402


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    bin_dir = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "reference")
    os.makedirs(out, exist_ok=True)
    for term, columns, lines in replay.cases():
        with tempfile.TemporaryDirectory(prefix="tvk-reference-") as folder:
            shown = replay.walk(bin_dir, folder, term, columns, lines, bright_apart=True)
        for step, cells in shown.items():
            with open(os.path.join(out, replay.fixture_name(term, columns, lines, step)), "w") as f:
                f.write(replay.render(cells))


if __name__ == "__main__":
    main()
