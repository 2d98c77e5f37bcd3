#include "platform/curses/curses_session.h"

#include "platform/devices/message_text.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string_view>
#include <langinfo.h>
#include <poll.h>
#include <map>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tvk {

namespace {

// Set when the program goes on after being stopped (SIGTSTP, then SIGCONT).
volatile sig_atomic_t g_continued = 0;

void OnContinue(int) {
    g_continued = 1;
    WakeUp();
}

// curses notes a resize in its own handler; ours calls it, then wakes the
// wait for a key, which then reads the resize from curses.
struct sigaction g_curses_resize {};

void OnResize(int sig, siginfo_t* info, void* context) {
    if (g_curses_resize.sa_flags & SA_SIGINFO) {
        if (g_curses_resize.sa_sigaction) g_curses_resize.sa_sigaction(sig, info, context);
    } else if (g_curses_resize.sa_handler != SIG_DFL && g_curses_resize.sa_handler != SIG_IGN) {
        g_curses_resize.sa_handler(sig);
    }
    WakeUp();
}

void WakeOnResize() {
    struct sigaction old {};
    if (sigaction(SIGWINCH, nullptr, &old) != 0) return;
    if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction == OnResize) return;  // already ours
    g_curses_resize = old;
    struct sigaction sa {};
    sa.sa_sigaction = OnResize;
    sa.sa_mask = old.sa_mask;
    sa.sa_flags = (old.sa_flags & ~int(SA_RESETHAND)) | SA_SIGINFO;
    sigaction(SIGWINCH, &sa, nullptr);
}

const char* const kTooSmall = "Finestra troppo piccola: servono almeno 80 colonne e 25 righe.";

// Whether the terminal's description can move the cursor to a place.
bool HasCursorAddressing() {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

}  // namespace

void CursesSession::SelectUtf8Locale() {
    const char* loc = std::setlocale(LC_ALL, "");
    const char* codeset = loc ? nl_langinfo(CODESET) : "";
    if (!loc || std::strcmp(codeset, "UTF-8") != 0) {
        if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "C.utf8");
    }
}

namespace {
void KeepFlowControlOff(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_iflag &= ~tcflag_t(IXON);
    if (tcsetattr(fd, TCSANOW, &t) == 0) def_prog_mode();
}
}  // namespace

CursesSession::CursesSession(FILE* out, FILE* in, const char* term) : out_(out), in_fd_(fileno(in)) {
    // The screens are drawn by placing the cursor and the keys read one by
    // one from a terminal: anything less would run blind.
    if (!isatty(fileno(in))) {
        error_ = "standard input is not a terminal; run the program in a terminal";
        return;
    }
    const char* type = term ? term : getenv("TERM");
    const std::string shown = "TERM=" + EscapeControls(type ? type : "");
    if (!type || !*type || std::strcmp(type, "dumb") == 0) {
        error_ = "the terminal type " + shown + " cannot show the screens; set TERM to the terminal's type";
        return;
    }
    screen_ = newterm(term, out, in);
    if (!screen_) {
        error_ = "cannot open the terminal (" + shown + ")";
        return;
    }
    if (!HasCursorAddressing()) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        error_ = "the terminal type " + shown + " cannot place the cursor; set TERM to the terminal's type";
        return;
    }
    set_term(screen_);
    set_escdelay(25);
    // Keys one at a time, but Ctrl-C, Ctrl-\ and Ctrl-Z keep their meaning
    // as signals, so that a program can always be stopped from its keyboard;
    // only the output flow control (Ctrl-S, Ctrl-Q) is taken off, so that
    // Ctrl-S never freezes the screen.
    cbreak();
    KeepFlowControlOff(in_fd_);
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        many_colours_ = COLORS >= 16;
    }
    // curses clears the window once; from then on the cells are written by
    // the screen writer, and curses only reads the keys.
    refresh();
    writer_ = std::make_unique<ScreenWriter>(has_colors(), many_colours_);
    shadow_valid_ = false;
    // curses draws its own screen again when the program goes on after a
    // stop; the text screen or the picture shown then must be drawn again
    // over it.
    struct sigaction sa {};
    sa.sa_handler = OnContinue;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &sa, nullptr);
    wake_fd_ = OpenWakeUps();
    WakeOnResize();
}

CursesSession::~CursesSession() {
    Restore();
    if (screen_) delscreen(screen_);
}

void CursesSession::Restore() {
    if (!screen_ || restored_) return;
    set_term(screen_);
    if (writer_) {
        std::string out;
        writer_->Reset(out);
        Emit(out);
    }
    curs_set(1);
    endwin();
    restored_ = true;
}

void CursesSession::Resume() {
    if (!screen_ || !restored_) return;
    set_term(screen_);
    reset_prog_mode();
    // curses takes the screen again (and clears it); the cells follow.
    clearok(curscr, TRUE);
    refresh();
    ForgetTerminal();
    restored_ = false;
}

void CursesSession::Beep() {
    if (screen_) beep();
}

int CursesSession::Lines() const { return LINES; }
int CursesSession::Columns() const { return COLS; }

void CursesSession::CellPixels(int& width, int& height) const {
    width = height = 0;
    struct winsize ws {};
    if (ioctl(fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row && ws.ws_xpixel && ws.ws_ypixel) {
        width = ws.ws_xpixel / ws.ws_col;
        height = ws.ws_ypixel / ws.ws_row;
    }
}

void CursesSession::WriteRaw(std::string_view bytes) {
    Emit(bytes);
    if (writer_) writer_->Forget();
}

void CursesSession::SetPictureMode(std::function<void()> redraw) {
    picture_redraw_ = std::move(redraw);
    if (picture_redraw_) {
        untouchwin(stdscr);
        curs_set(0);  // no cursor over the picture
    }
    if (!picture_redraw_ && model_) {
        shadow_valid_ = false;
        Draw(true);
    }
}

void CursesSession::Present(const ScreenModel& model) {
    model_ = &model;
    if (picture_redraw_) return;
    Draw(false);
}

void CursesSession::ShowTooSmall() {
    std::string out;
    writer_->Clear(out, LINES, COLS);
    const std::string_view notice(kTooSmall);
    const int room = COLS > 1 ? COLS - 1 : 1;
    for (int c = 0; c < int(notice.size()) && c < room; ++c)
        writer_->Put(out, 0, c, Cell{uint8_t(notice[size_t(c)]), kNormal}, COLS);
    Emit(out);
    shadow_valid_ = false;
}

// The cells that differ from what the terminal shows are written, in
// reading order, then the cursor goes to its place.  A full draw clears the
// window first (white on black, the room beyond 80x25 included).
void CursesSession::Draw(bool full) {
    if (!screen_ || !model_) return;
    if (LINES < kRows || COLS < kCols) {
        too_small_ = true;
        ShowTooSmall();
        return;
    }
    if (too_small_) {
        too_small_ = false;
        full = true;
    }
    std::string out;
    const bool all = full || !shadow_valid_;
    if (all) writer_->Clear(out, LINES, COLS);
    const ScreenModel& m = *model_;
    for (int r = 1; r <= kRows; ++r) DrawRow(out, r, all);
    const int row = m.row < 1 ? 1 : (m.row > kRows ? kRows : m.row);
    const int col = m.col < 1 ? 1 : (m.col > kCols ? kCols : m.col);
    writer_->MoveTo(out, row - 1, col - 1);
    shadow_valid_ = true;
    Emit(out);
    curs_set(m.cursor_visible ? 1 : 0);
}

// One row's changed cells (all of them after a clear, blanks included, so
// that every cell has its colours set), runs of equal cells together.
void CursesSession::DrawRow(std::string& out, int r, bool all) {
    const ScreenModel& m = *model_;
    const int end = r == kRows ? kCols - 1 : kCols;  // the last cell is never written
    for (int c = 1; c <= end;) {
        const Cell& cell = m.At(r, c);
        if (!all && shadow_.At(r, c) == cell) {
            ++c;
            continue;
        }
        int run = 1;
        while (c + run <= end && m.At(r, c + run) == cell && (all || !(shadow_.At(r, c + run) == cell))) ++run;
        for (int i = 0; i < run; ++i) shadow_.Put(r, c + i, cell.ch, cell.attr);
        writer_->Put(out, r - 1, c - 1, cell, COLS, run);
        c += run;
    }
}

void CursesSession::Emit(std::string_view bytes) {
    fflush(out_);
    const int fd = fileno(out_);
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        bytes.remove_prefix(size_t(n));
    }
}

// curses has drawn its own idea of the screen (after a resize, a continue
// or a return from another program): the terminal's colours and cursor are
// no longer known and its cells are all to be written again.
void CursesSession::ForgetTerminal() {
    if (writer_) writer_->Forget();
    shadow_valid_ = false;
}

void CursesSession::HandleResize() {
    if (picture_redraw_) {
        picture_redraw_();
        // The resize marked the whole text screen as changed; the next read
        // of a key would paint it over the picture.
        untouchwin(stdscr);
        return;
    }
    // curses repaints its own (empty) screen for the new size first, so
    // that it has nothing left to paint over the cells written next.
    refresh();
    ForgetTerminal();
    Draw(true);
}

std::optional<Key> CursesSession::Translate(int status, unsigned int ch) {
    if (reply_tail_.open()) {
        if (status == KEY_CODE_YES) {
            if (reply_tail_.End()) {
                ungetch(int(ch));
                return Char(kEsc);
            }
        } else {
            const bool attributes = reply_tail_.kind() == OpenReply::Attributes;
            switch (reply_tail_.Take(ch)) {
                case ReplyTail::Taken::Part:
                    // The device attributes reply was the last one asked for.
                    if (attributes && !reply_tail_.open()) late_reply_ = false;
                    return std::nullopt;
                case ReplyTail::Taken::EscAndKey:
                    unget_wch(wchar_t(ch));
                    return Char(kEsc);
                case ReplyTail::Taken::Key:
                    break;
            }
        }
    }
    if (status == KEY_CODE_YES) {
        switch (ch) {
            case KEY_UP: return Scan(kScanUp);
            case KEY_DOWN: return Scan(kScanDown);
            case KEY_LEFT: return Scan(kScanLeft);
            case KEY_RIGHT: return Scan(kScanRight);
            case KEY_IC: return Scan(kScanInsert);
            case KEY_DC: return Scan(kScanDelete);
            case KEY_HOME: return Scan(71);
            case KEY_END: return Scan(79);
            case KEY_PPAGE: return Scan(73);
            case KEY_NPAGE: return Scan(81);
            case KEY_BACKSPACE: return Char(kBackspace);
            case KEY_ENTER: return Char(kEnter);
            case KEY_BTAB: return Scan(15);
            case KEY_RESIZE: HandleResize(); return std::nullopt;
            default:
                if (ch >= unsigned(KEY_F(1)) && ch <= unsigned(KEY_F(10))) return Scan(59 + int(ch - KEY_F(1)));
                if (ch == unsigned(KEY_F(11))) return Scan(133);
                if (ch == unsigned(KEY_F(12))) return Scan(134);
                return Scan(0);  // a special key the programs do not know: refused
        }
    }
    if (ch == 27 && late_reply_ && SwallowLateReply()) return std::nullopt;
    if (ch == 10 || ch == 13) return Char(kEnter);
    if (ch == 127 || ch == 8) return Char(kBackspace);
    if (ch < 128) return Char(int(ch));
    // A typed character is a printable one: the glyphs of the control codes
    // are not keys.
    if (const std::optional<uint8_t> code = Cp437CodeOf(char32_t(ch)); code && *code >= 32) return Char(*code);
    return Scan(0);  // a character outside code page 437: a key the programs refuse
}

// Keys typed while the window is too small for the screen are held, not
// acted on blind: they come out in their order once it is big enough.
std::optional<Key> CursesSession::Deliver(std::optional<Key> typed) {
    constexpr size_t kMostHeld = 256;
    if (typed && held_.size() < kMostHeld) held_.push_back(*typed);
    if (held_.empty() || LINES < kRows || COLS < kCols) return std::nullopt;
    const Key k = held_.front();
    held_.pop_front();
    return k;
}

void CursesSession::AfterContinue() {
    if (!g_continued) return;
    g_continued = 0;
    // curses has painted its own empty screen over the window.
    ForgetTerminal();
    if (picture_redraw_) {
        picture_redraw_();
        untouchwin(stdscr);
    } else {
        Draw(true);
    }
}

std::optional<Key> CursesSession::Poll() {
    if (!screen_) return std::nullopt;
    if (g_stop_signal) throw StopRequested{g_stop_signal};
    AfterContinue();
    if (auto k = Deliver(std::nullopt)) return k;
    timeout(0);
    wint_t ch = 0;
    int status = get_wch(&ch);
    if (status == ERR) return std::nullopt;
    return Deliver(Translate(status, ch));
}

// The wait for a key takes what curses already holds, then sleeps in poll
// on the terminal and the wake-up pipe with no timeout: a program at rest
// never wakes until a key, a resize, a continue or a stop signal comes.
Key CursesSession::Wait() {
    for (;;) {
        if (g_stop_signal) throw StopRequested{g_stop_signal};
        if (!screen_) throw StopRequested{0};
        AfterContinue();
        if (auto k = Deliver(std::nullopt)) return *k;
        timeout(0);
        wint_t ch = 0;
        const int status = get_wch(&ch);
        if (status != ERR) {
            empty_reads_ = 0;
            if (auto k = Deliver(Translate(status, ch))) return *k;
            continue;
        }
        if (!SleepUntilInput()) throw StopRequested{0};
    }
}

// False when the terminal is gone: closed, or ready again and again with
// nothing to read.
bool CursesSession::SleepUntilInput() {
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const int ready = poll(fds, wake_fd_ >= 0 ? 2 : 1, -1);
    if (ready < 0) return errno == EINTR || errno == EAGAIN;
    if (wake_fd_ >= 0 && fds[1].revents) ClearWakeUps();
    if (fds[0].revents & POLLNVAL) return false;
    return !fds[0].revents || ++empty_reads_ <= 1000;
}

}  // namespace tvk
