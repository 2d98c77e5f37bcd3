// A plain ncursesw program for comparison: draws one 80x25 frame read from
// a file (25 rows of UTF-8 text, then 25 rows of the cells' PC attributes
// as two hex digits each) in the same colours, then waits for a key.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::setlocale(LC_ALL, "");
    std::ifstream in(argv[1]);
    std::vector<std::string> text(25), attrs(25);
    for (auto& row : text) std::getline(in, row);
    for (auto& row : attrs) std::getline(in, row);
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    static const short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    short pair_of[256] = {};
    short next = 1;
    for (int r = 0; r < 25; ++r) {
        std::mbstate_t state{};
        const char* p = text[r].c_str();
        for (int c = 0; c < 80 && *p; ++c) {
            wchar_t wc = 0;
            const size_t n = std::mbrtowc(&wc, p, 4, &state);
            if (n == 0 || n > 4) break;
            p += n;
            const int attr = c * 2 + 1 < int(attrs[r].size()) ? std::stoi(attrs[r].substr(size_t(c) * 2, 2), nullptr, 16) : 7;
            if (!pair_of[attr]) {
                init_pair(next, kPcToAnsi[attr & 7], kPcToAnsi[(attr >> 4) & 7]);
                pair_of[attr] = next++;
            }
            wchar_t s[2] = {wc, 0};
            cchar_t cc;
            setcchar(&cc, s, (attr & 8) ? A_BOLD : A_NORMAL, pair_of[attr], nullptr);
            if (r < 24 || c < 79) mvadd_wch(r, c, &cc);
        }
    }
    refresh();
    getch();
    endwin();
    return 0;
}
