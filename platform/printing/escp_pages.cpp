#include "platform/printing/escp_pages.h"

#include <cstdint>

#include "platform/screen_model.h"
#include "core/utf8.h"

namespace tvk {

namespace {

class Layout {
public:
    void Byte(unsigned char b) {
        if (pending_ != 0) return Escape(b);
        switch (b) {
            case 27: pending_ = 27; return;
            case 13: column_ = 0; return;
            case 10: LineFeed(); return;
            case 12: FormFeed(); return;
            default: break;
        }
        if (b < 32 || b == 127) return;  // other control bytes do nothing
        Put(PrintedChar{Cp437ToUnicode(b), wide_, bold_});
    }

    // Pages ended so far, and the one being printed if it has begun.
    size_t Begun() const { return pages_.size() + (page_started_ ? 1 : 0); }

    std::vector<PrintedPage> Finish() {
        if (page_started_) EndPage();
        return std::move(pages_);
    }

private:
    void Escape(unsigned char b) {
        if (pending_ == 27) {
            switch (b) {
                case '@': Reset(); pending_ = 0; return;
                case 'G': bold_ = true; pending_ = 0; return;
                case 'H': bold_ = false; pending_ = 0; return;
                case 'W': case 'C': pending_ = b; return;
                default: pending_ = 0; return;  // an unknown code: ignored
            }
        }
        if (pending_ == 'W') {
            wide_ = (b == 1 || b == '1');
            pending_ = 0;
            return;
        }
        if (pending_ == 'C') {
            if (b == 0) {  // ESC C 0 n: the length in inches; kept as it was
                pending_ = 'c';
                return;
            }
            page_length_ = b;
            pending_ = 0;
            return;
        }
        pending_ = 0;  // the inches byte of ESC C 0 n
    }

    void Reset() {
        wide_ = bold_ = false;
        page_length_ = 66;
    }

    PrintedLine& Current() {
        page_started_ = true;
        if (page_.lines.size() <= size_t(line_)) page_.lines.resize(size_t(line_) + 1);
        return page_.lines[size_t(line_)];
    }

    void Put(const PrintedChar& c) {
        // A line is never broken: what goes past the last column stays on
        // its line, and each printer shows it whole.
        int width = c.wide ? 2 : 1;
        PrintedLine& l = Current();
        // A character printed over another replaces it (as a carriage return
        // without line feed would overprint).
        if (l.size() < size_t(column_ + width)) l.resize(size_t(column_ + width));
        l[size_t(column_)] = c;
        if (c.wide) l[size_t(column_) + 1] = PrintedChar{0, true, c.bold};  // the right half
        column_ += width;
    }

    void LineFeed() {
        page_started_ = true;
        ++line_;
        if (line_ >= page_length_) EndPage();
    }

    void FormFeed() {
        page_started_ = true;
        EndPage();
    }

    void EndPage() {
        while (!page_.lines.empty() && page_.lines.back().empty()) page_.lines.pop_back();
        pages_.push_back(std::move(page_));
        page_ = PrintedPage{};
        line_ = 0;
        column_ = 0;
        page_started_ = false;
    }

    std::vector<PrintedPage> pages_;
    PrintedPage page_;
    int line_ = 0, column_ = 0, page_length_ = 66;
    bool wide_ = false, bold_ = false, page_started_ = false;
    unsigned char pending_ = 0;
};


}  // namespace

std::vector<PrintedPage> LayOutPages(std::string_view job) { return LayOutPages(job, SIZE_MAX); }

std::vector<PrintedPage> LayOutPages(std::string_view job, size_t most) {
    Layout l;
    for (size_t i = 0; i < job.size() && l.Begun() <= most; ++i) l.Byte(static_cast<unsigned char>(job[i]));
    return l.Finish();
}

std::string LineText(const PrintedLine& line) {
    std::string s;
    for (const PrintedChar& c : line) {
        if (c.glyph == 0) {
            s += ' ';  // right half of a double-width character
            continue;
        }
        AppendUtf8(s, c.glyph);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace tvk
