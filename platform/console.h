// The text console: the operations the programs use on the screen model,
// presented through a backend (a terminal, or memory in tests).
#pragma once
#include <string_view>

#include "platform/screen_model.h"

namespace tvk {

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Make the visible screen equal to the model.
    virtual void Present(const ScreenModel& model) = 0;
    virtual void Beep() = 0;
};

class Console {
public:
    explicit Console(ConsoleBackend& backend) : backend_(backend) {}

    void Cls() { model_.Clear(); }
    void Locate(int row, int col) { model_.row = row; model_.col = col; }
    void SetAttr(uint8_t attr) { model_.attr = attr; }
    void Print(std::string_view cp437) { model_.Write(cp437); }
    // Locate, then print.
    void PrintAt(int row, int col, std::string_view cp437) { Locate(row, col); Print(cp437); }
    void ShowCursor(bool visible) { model_.cursor_visible = visible; }
    // The screen is brought up to date first, so the beep sounds with what
    // it answers.
    void Beep() {
        backend_.Present(model_);
        backend_.Beep();
    }
    // Bring the visible screen up to date; called before every wait for a key.
    void Present() { backend_.Present(model_); }

    ScreenModel& model() { return model_; }
    const ScreenModel& model() const { return model_; }

private:
    ConsoleBackend& backend_;
    ScreenModel model_;
};

}  // namespace tvk
