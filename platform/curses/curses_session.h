// The terminal through ncursesw: console backend, keyboard and the session
// that the graphics screen draws on.  Works on any pair of terminal streams,
// so a benchmark or test can run it on a pseudo-terminal.
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/curses/screen_writer.h"
#include "platform/devices/stop_signal.h"
#include "platform/devices/terminal_reply.h"
#include "platform/devices/terminal_session.h"

typedef struct screen SCREEN;

namespace tvk {

class CursesSession : public ConsoleBackend, public Keyboard, public TerminalSession {
public:
    // Picks a UTF-8 locale (the environment's, else C.UTF-8).
    static void SelectUtf8Locale();

    // Opens curses on the streams; `ok()` is false when the terminal cannot
    // be opened (the reason is in error()).
    CursesSession(FILE* out, FILE* in, const char* term = nullptr);
    ~CursesSession() override;
    bool ok() const { return screen_ != nullptr; }
    const std::string& error() const { return error_; }
    // Gives the terminal back as it was (idempotent).
    void Restore();
    // Takes the terminal again after Restore; the next present draws the
    // whole screen.
    void Resume();

    // ConsoleBackend
    void Present(const ScreenModel& model) override;
    void Beep() override;
    // Keyboard
    std::optional<Key> Poll() override;
    Key Wait() override;
    // TerminalSession
    int Lines() const override;
    int Columns() const override;
    void CellPixels(int& width, int& height) const override;
    void WriteRaw(std::string_view bytes) override;
    void SetPictureMode(std::function<void()> redraw) override;
    std::string AskTerminal(std::string_view query, int timeout_ms) override;

private:
    void Draw(bool full);
    void DrawRow(std::string& out, int row, bool all);
    void Emit(std::string_view bytes);
    void ForgetTerminal();
    void ShowTooSmall();
    void HandleResize();
    // After a stop and a continue, draws the picture again if one is shown.
    void AfterContinue();
    std::optional<Key> Translate(int status, unsigned int ch);
    std::optional<Key> Deliver(std::optional<Key> typed);
    bool SwallowLateReply();
    bool SleepUntilInput();

    SCREEN* screen_ = nullptr;
    FILE* out_;
    std::string error_;
    const ScreenModel* model_ = nullptr;
    std::unique_ptr<ScreenWriter> writer_;
    ScreenModel shadow_;          // what the terminal shows
    bool shadow_valid_ = false;
    bool too_small_ = false;
    bool restored_ = false;
    bool many_colours_ = false;
    std::function<void()> picture_redraw_;
    int empty_reads_ = 0;
    std::deque<Key> held_;  // keys typed while the window was too small
    int in_fd_ = -1;
    int wake_fd_ = -1;  // the signal handlers' wake-up pipe
    bool late_reply_ = false;  // a device attributes reply is still on its way
    ReplyTail reply_tail_;     // the rest of a reply that had begun in time
};

}  // namespace tvk
