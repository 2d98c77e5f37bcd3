/*
 * Edits one field in a loop that waits for a key and hands it to HandleScan or HandleChar until
 * one of them reports the end. The handlers share the text, the cursor position and the moved
 * flag, which decides whether typing replaces the old text or changes it in place. A refused key
 * beeps and leaves the text as it was.
 */
#include "toolkit/field_editor.h"

namespace tvk {

namespace {

// The editor's working state for one call.
struct Editor {
    Platform& p;
    int row, column, width, kind;
    std::string text;
    // Counts from 1; width + 1 means that the cursor stands past the last cell of the field.
    int position = 1;
    // Set by CursorMoveStep and cleared again when Backspace meets an empty text.
    bool moved = false;
    char fill = '_';
    uint8_t video = kBright;

    Console& con() { return p.console; }

    void Redisplay() {
        con().ShowCursor(false);
        con().Locate(row, column);
        // A number may arrive with a blank in its sign place, as NumText writes it; without this,
        // position 1 would be that blank.
        if (kind != kText && !text.empty() && text[0] == ' ') text.erase(0, 1);
        if (int(text.size()) > width) {
            // The excess is dropped from the text itself, not just from the screen: with width 4,
            // "123456" becomes "1234", stands in reverse until the next redraw and is returned
            // that way if left unedited.
            text.resize(width);
            con().SetAttr(kReverse);
            con().Print(text);
            video = kBright;
            con().SetAttr(video);
            return;
        }
        con().SetAttr(video);
        con().Print(text + std::string(width - text.size(), fill));
    }

    void ShowCursorAt(int col) {
        con().Locate(row, col);
        con().ShowCursor(true);
    }

    void CursorMoveStep() {
        moved = true;
        ShowCursorAt(column + position - 1);
    }

    void Refuse() { con().Beep(); }

    void Accept(char c) {
        // The first character typed in an untouched field replaces the old text: "12.5" and then 7
        // gives "7". After one Right, the 7 overwrites the second character and gives "17.5".
        if (position == 1 && !moved) text.clear();
        if (int(text.size()) < position || !moved) {
            text += c;
            Redisplay();
            // position still counts the cell just filled, so the cursor goes one column beyond it.
            ShowCursorAt(column + position);
        } else {
            text[position - 1] = c;
            con().SetAttr(video);
            con().Print(std::string(1, c));
        }
        ++position;
    }

    // Returns true when the key finishes the editing (exit code in `exit`).
    bool HandleChar(int c, int& exit) {
        if (c == kBackspace) {
            if (text.empty()) {
                ShowCursorAt(column);
                position = 1;
                moved = false;
            } else {
                // Takes the last character of the text wherever the cursor stands, then moves the
                // cursor to the new end.
                text.pop_back();
                Redisplay();
                position = int(text.size()) + 1;
                ShowCursorAt(column + position - 1);
            }
            return false;
        }
        if (c == kEnter) {
            exit = kExitEnter;
            return true;
        }
        if (c == kEsc) {
            // Esc is refused while the cursor is past the end of a full field. The width test
            // keeps Esc working at width 0, where position 1 already equals width + 1.
            if (position == width + 1 && width >= 1) {
                Refuse();
                return false;
            }
            exit = kExitEsc;
            return true;
        }
        if (position == width + 1 || c < 32 || c > 126) {
            Refuse();
            return false;
        }
        if (kind == kText) {
            Accept(char(c));
        } else if (c == '-' || c == '+') {
            if (position == 1) Accept(char(c));
            else Refuse();
        } else if (kind != kInteger && c == '.') {
            if (text.find('.') != std::string::npos) Refuse();
            else Accept(char(c));
        } else if (c < '0' || c > '9') {
            Refuse();
        } else {
            Accept(char(c));
        }
        return false;
    }

    bool HandleScan(int s, int& exit) {
        switch (s) {
            case kScanRight:
                if (position <= width && position <= int(text.size())) {
                    ++position;
                    CursorMoveStep();
                } else {
                    Refuse();
                }
                return false;
            case kScanLeft:
                if (position > 1) {
                    --position;
                    CursorMoveStep();
                } else {
                    Refuse();
                }
                return false;
            case kScanDelete:
                if (position > int(text.size())) {
                    con().Beep();
                } else {
                    text.erase(position - 1, 1);
                    Redisplay();
                }
                CursorMoveStep();
                return false;
            case kScanInsert:
                if (int(text.size()) == width) {
                    Refuse();
                    return false;
                }
                // Opens a blank at the cursor for the next character to overwrite: with "125" in a
                // wider field and the cursor at position 3, Insert gives "12 5", and a point then
                // gives "12.5".
                text.insert(std::min<size_t>(position - 1, text.size()), 1, ' ');
                Redisplay();
                CursorMoveStep();
                return false;
            case kScanDown:
                exit = kExitDown;
                return true;
            case kScanUp:
                exit = kExitUp;
                return true;
            default:
                Refuse();
                return false;
        }
    }
};

}  // namespace

EditResult EditField(Platform& p, int row, int column, int width, int kind, std::string text) {
    // A negative width would reach resize in Redisplay as a huge unsigned length.
    if (width < 0) width = 0;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    Editor e{p, row, column, width, kind, std::move(text)};
    e.video = kBright;
    e.fill = '_';
    e.Redisplay();
    e.ShowCursorAt(column);
    int exit = kExitEnter;
    for (;;) {
        Key k = p.WaitKey();
        bool done = k.extended ? e.HandleScan(k.code, exit) : e.HandleChar(k.code, exit);
        if (done) break;
    }
    // The last redraw replaces the underscores with blanks and leaves the cursor hidden. The
    // edited text is returned after Esc too, so the caller must look at exit to tell the cases
    // apart.
    e.video = kNormal;
    e.fill = ' ';
    e.Redisplay();
    p.console.SetAttr(kNormal);
    return EditResult{e.text, exit};
}

}  // namespace tvk
