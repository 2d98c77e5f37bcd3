"""The programs' raw terminal output replayed in an emulator, cell by cell.

A program runs on a pseudo-terminal of our own, at a chosen window size and
TERM, through a fixed road of screens; after each step the bytes it wrote
are fed to a strict emulator and every cell's character, colours and bold
are taken down.  The emulator is the plainest one a user may meet: it knows
no repeat-character sequence (a repeat is lost, and the row reads short),
it shows a bright foreground as bold and keeps that bold until an explicit
reset of it, and it erases with the current background only when the
terminal description says it does (back-colour erase).

The reference screens are taken with the same emulator, but with a bright
foreground kept apart from bold and shown as bold in its own cells alone:
what the screen is meant to look like on the plain emulator.  (Taken the
plain way, a build whose colour changes leave the bold of a bright field
on would leave the same fault in its reference.)
"""
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import termios
import time

import pyte

# The windows and terminal types the screens are checked on: the screen's
# own size and a larger window, whose room beyond the frame must be painted.
TERMS = ("xterm-256color", "screen")
SIZES = ((80, 25), (100, 30))

# The road through the screens: (step name, keys typed, text awaited).  The
# start screen, the menu, a digit in the menu's bright field, the closed-box
# designer's first form and a digit in its bright field.
ROAD = (
    ("start", "", "premi un tasto per continuare"),
    ("menu", " ", "scelta lavoro :"),
    ("menu-digit", "2", "scelta lavoro : 2"),
    ("form", "\r", " CASSA CHIUSA "),
    ("form-digit", "1", "CODICE  = 1"),
)

QUIET_S = 0.5     # no output for this long: the program waits for a key
AWAIT_S = 10.0    # the longest wait for a screen's text


BRIGHT = "bright "  # a bright foreground kept apart: "bright white"


class PlainScreen(pyte.Screen):
    """pyte's screen with erasing as the terminal description has it, and,
    with `bright_apart`, a bright foreground marked in its colour's name in
    place of turning bold on."""

    def __init__(self, columns, lines, back_colour_erase, bright_apart=False):
        super().__init__(columns, lines)
        self.back_colour_erase = back_colour_erase
        self.bright_apart = bright_apart

    def select_graphic_rendition(self, *attrs):
        if not self.bright_apart:
            return super().select_graphic_rendition(*attrs)
        bright = False
        i = 0
        while i < len(attrs):
            a = attrs[i]
            if a in (0, 38, 39) or 30 <= a <= 37 or 90 <= a <= 97:
                bright = 90 <= a <= 97
            if a in (38, 48):  # an indexed or direct colour's own numbers follow
                i += 2 if i + 1 < len(attrs) and attrs[i + 1] == 5 else 4
            i += 1
        super().select_graphic_rendition(*[a - 60 if 90 <= a <= 97 else a for a in attrs])
        if bright:
            self.cursor.attrs = self.cursor.attrs._replace(fg=BRIGHT + self.cursor.attrs.fg)

    def _blank(self):
        if self.back_colour_erase:
            fg = self.cursor.attrs.fg
            return self.default_char._replace(fg=fg[len(BRIGHT):] if fg.startswith(BRIGHT) else fg,
                                              bg=self.cursor.attrs.bg)
        return self.default_char

    def _erase(self, rows, columns):
        blank = self._blank()
        for y in rows:
            self.dirty.add(y)
            line = self.buffer[y]
            for x in columns:
                line[x] = blank

    def erase_in_display(self, how=0, *args, **kwargs):
        y, x = self.cursor.y, self.cursor.x
        everything = range(self.columns)
        if how == 0:
            self._erase([y], range(x, self.columns))
            self._erase(range(y + 1, self.lines), everything)
        elif how == 1:
            self._erase(range(y), everything)
            self._erase([y], range(x + 1))
        elif how in (2, 3):
            self._erase(range(self.lines), everything)

    def erase_in_line(self, how=0, *args, **kwargs):
        x = self.cursor.x
        columns = {0: range(x, self.columns), 1: range(x + 1), 2: range(self.columns)}.get(how, ())
        self._erase([self.cursor.y], columns)

    def erase_characters(self, count=None):
        x = self.cursor.x
        self._erase([self.cursor.y], range(x, min(x + (count or 1), self.columns)))


def back_colour_erase(term):
    """Whether the terminal description says it erases in the current colours."""
    return subprocess.run(["tput", "-T", term, "bce"], stdout=subprocess.DEVNULL).returncode == 0


class Run:
    """One program on a pseudo-terminal, its output fed to a PlainScreen."""

    def __init__(self, program, folder, term, columns, lines, bright_apart=False):
        self.screen = PlainScreen(columns, lines, back_colour_erase(term), bright_apart)
        self.stream = pyte.ByteStream(self.screen)
        env = dict(os.environ, TERM=term, TARVEK_ARCHIVE=os.path.join(folder, "ALTOP"))
        for name in ("LINES", "COLUMNS", "TMUX", "STY"):
            env.pop(name, None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
            os.chdir(folder)
            os.execve(program, [program], env)
        self.raw = bytearray()

    def read(self, seconds):
        """Feeds what the program writes within `seconds`; False at its end."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.raw += data
        self.stream.feed(data)
        return True

    def text(self):
        return "\n".join(self.screen.display)

    def settle(self, awaited=None):
        """Reads until `awaited` is shown (or the wait ends), then until quiet."""
        deadline = time.monotonic() + AWAIT_S
        while awaited and awaited not in self.text() and time.monotonic() < deadline:
            if not self.read(0.05):
                return
        last = len(self.raw)
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < QUIET_S and time.monotonic() < deadline + QUIET_S:
            if not self.read(0.05):
                return
            if len(self.raw) != last:
                last, quiet_since = len(self.raw), time.monotonic()

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def cells(self):
        """Each row's cells as (character, foreground, background, bold), a
        bright foreground kept apart shown as bold."""
        b = self.screen.buffer
        return [[shown(b[y][x]) for x in range(self.screen.columns)] for y in range(self.screen.lines)]

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def shown(char):
    if char.fg.startswith(BRIGHT):
        return (char.data, char.fg[len(BRIGHT):], char.bg, True)
    return (char.data, char.fg, char.bg, char.bold)


def walk(bin_dir, folder, term, columns, lines, bright_apart=False):
    """The cells of every step of the road, as {step: cells}."""
    run = Run(os.path.join(bin_dir, "TARVEK"), folder, term, columns, lines, bright_apart)
    shown = {}
    try:
        for step, keys, awaited in ROAD:
            if keys:
                run.type(keys)
            run.settle(awaited)
            shown[step] = run.cells()
    finally:
        run.close()
    return shown


def render(cells):
    """The cells as a fixture's text: the characters, then each cell's
    attributes as a letter, with the letters' legend."""
    legend = {}
    attr_rows = []
    for row in cells:
        letters = ""
        for _, fg, bg, bold in row:
            key = (fg, bg, bold)
            if key not in legend:
                legend[key] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[len(legend)]
            letters += legend[key]
        attr_rows.append(letters)
    out = ["characters:"]
    out += ["|" + "".join(c[0] or " " for c in row) + "|" for row in cells]
    out.append("attributes:")
    out += ["|" + letters + "|" for letters in attr_rows]
    out.append("legend:")
    out += ["%s = %s on %s%s" % (letter, fg, bg, " bold" if bold else "")
            for (fg, bg, bold), letter in legend.items()]
    return "\n".join(out) + "\n"


def parse(text):
    """The cells of a fixture's text, as cells() gives them."""
    lines = text.splitlines()
    a, b, c = lines.index("characters:"), lines.index("attributes:"), lines.index("legend:")
    legend = {}
    for entry in lines[c + 1:]:
        letter, colours = entry.split(" = ")
        words = colours.split()
        legend[letter] = (words[0], words[2], words[-1] == "bold")
    chars = [row[1:-1] for row in lines[a + 1:b]]
    attrs = [row[1:-1] for row in lines[b + 1:c]]
    return [[(ch,) + legend[letter] for ch, letter in zip(crow, arow)] for crow, arow in zip(chars, attrs)]


def describe(cell):
    ch, fg, bg, bold = cell
    return "%r %s on %s%s" % (ch, fg, bg, " bold" if bold else "")


def differences(expected, shown, most=8):
    """The first cells where the two differ, told in words."""
    told = []
    if len(expected) != len(shown) or len(expected[0]) != len(shown[0]):
        return ["the window is %dx%d, not %dx%d" % (len(shown[0]), len(shown), len(expected[0]), len(expected))]
    for y, (want_row, got_row) in enumerate(zip(expected, shown)):
        for x, (want, got) in enumerate(zip(want_row, got_row)):
            if want != got:
                told.append("row %d, column %d: %s where %s was shown before" % (y + 1, x + 1, describe(got),
                                                                                 describe(want)))
    if len(told) > most:
        told = told[:most] + ["... %d cells in all" % len(told)]
    return told


def cases():
    """Every (terminal type, columns, lines) the screens are checked on."""
    return [(term, columns, lines) for term in TERMS for columns, lines in SIZES]


def fixture_name(term, columns, lines, step):
    return "%s-%dx%d-%s.txt" % (term, columns, lines, step)
