/*
 * Turns key scripts into keys and hands them out in order. A script is parsed whole before any of
 * it is queued, so a malformed one throws std::invalid_argument and leaves the queue as it was.
 * Poll and Wait both take their keys through Next, so a poll uses up a key just as a wait does.
 */
#include "tests/support/memory/memory_keyboard.h"

#include <cstdlib>
#include <map>
#include <string>

namespace tvk {

std::vector<Key> ParseKeys(std::string_view s) {
    static const std::map<std::string, Key> names = {
        {"Enter", Char(13)},   {"Esc", Char(27)},    {"Bksp", Char(8)},     {"Tab", Char(9)},
        {"Up", Scan(72)},      {"Down", Scan(80)},   {"Left", Scan(75)},    {"Right", Scan(77)},
        {"Ins", Scan(82)},     {"Del", Scan(83)},    {"Home", Scan(71)},    {"End", Scan(79)},
        {"PgUp", Scan(73)},    {"PgDn", Scan(81)},   {"F1", Scan(59)},      {"F2", Scan(60)},
        {"F3", Scan(61)},      {"F4", Scan(62)},     {"F5", Scan(63)},      {"F6", Scan(64)},
        {"F7", Scan(65)},      {"F8", Scan(66)},     {"F9", Scan(67)},      {"F10", Scan(68)},
        {"Nul", Char(0)},
    };
    std::vector<Key> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '{') {
            auto end = s.find('}', i);
            if (end == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
            std::string name(s.substr(i + 1, end - i - 1));
            if (!name.empty() && name[0] == '#') {
                // {#27} gives the same key as {Esc}.
                out.push_back(Char(std::atoi(name.c_str() + 1)));
            } else {
                auto it = names.find(name);
                if (it == names.end()) throw std::invalid_argument("unknown key name {" + name + "}");
                out.push_back(it->second);
            }
            // Stops on the closing brace and the loop steps past it: in a{Up}b, i goes from 1 to
            // 4, then 5.
            i = end;
        } else {
            // The cast keeps bytes above 127 from turning negative where char is signed.
            out.push_back(Char(static_cast<unsigned char>(s[i])));
        }
    }
    return out;
}

void ScriptedKeyboard::Add(std::string_view script) {
    for (const Key& k : ParseKeys(script)) keys_.push_back(k);
}

Key ScriptedKeyboard::Next() {
    // Runs before the empty check, so the hook also sees the request that finds no key, and may
    // still add one.
    if (on_wait) on_wait(delivered_);
    if (keys_.empty()) throw KeysExhausted();
    Key k = keys_.front();
    keys_.pop_front();
    ++delivered_;
    return k;
}

}  // namespace tvk
