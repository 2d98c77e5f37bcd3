// Scripted keyboard for tests.  A script is text in which every character is
// a key, except the names in braces: {Enter} {Esc} {Bksp} {Up} {Down} {Left}
// {Right} {Ins} {Del} {F1}...{F10} {Home} {End} {PgUp} {PgDn} {Nul} and
// {#n} for the character of code n.  A program that asks for a key after the
// script ran out is stopped with KeysExhausted, never left hanging.
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tvk {

struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("the key script ran out") {}
};

std::vector<Key> ParseKeys(std::string_view script);

class ScriptedKeyboard : public Keyboard {
public:
    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::string_view script) { Add(script); }
    void Add(std::string_view script);
    void Add(Key k) { keys_.push_back(k); }
    std::optional<Key> Poll() override { return Next(); }
    Key Wait() override { return Next(); }
    size_t Remaining() const { return keys_.size(); }
    // Called before each key is delivered (tests use it to look at the
    // screen while the program waits).
    std::function<void(size_t delivered)> on_wait;

private:
    Key Next();
    std::deque<Key> keys_;
    size_t delivered_ = 0;
};

}  // namespace tvk
