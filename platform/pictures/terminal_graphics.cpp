// The graphics screen of the terminal.  The picture is drawn over the whole
// window, on the alternate screen that curses holds, in one of three ways:
// sixel or kitty images where the terminal shows them, and otherwise
// braille characters of our own mapping (which keep the plot's one-pixel
// lines; generic symbol conversion loses them).  Each kept picture is also
// written as a PNG file.  An image is made once for a picture and a window
// size: a redraw at the same size sends the same bytes again.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pictures/braille_render.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/file_identity.h"
#include "platform/pictures/kitty_image.h"
#include "platform/pictures/picture_area.h"
#include "platform/pictures/png_writer.h"
#include "platform/pictures/sixel_image.h"
#include "platform/devices/terminal_reply.h"
#include "platform/devices/terminal_session.h"

#include <chafa.h>
extern char** environ;

namespace tvk {
namespace {

enum class PictureKind { Symbols, Sixel, Kitty };

// White on black, cursor home, screen cleared in that colour.
constexpr std::string_view kBeginPicture = "\x1b[0;37;40m\x1b[H\x1b[2J";
constexpr std::string_view kEndPicture = "\x1b[0m";
// Removes every kitty image from the screen.
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d\x1b\\";
// How long the terminal has to answer the question about its pictures.
constexpr int kQueryTimeoutMs = 250;

// The terminal's capabilities from chafa's database of terminals.  A
// picture kind forced by the settings gets the sequences it needs even when
// the database does not list them for this terminal.
class ChafaEncoder {
public:
    explicit ChafaEncoder(bool force) {
        ChafaTermDb* db = chafa_term_db_get_default();
        info_ = chafa_term_db_detect(db, environ);
        if (force) {
            ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
            chafa_term_info_supplement(info_, fallback);
            chafa_term_info_unref(fallback);
        }
        rgba_.resize(size_t(kPicWidth) * kPicHeight * 4);
    }
    ~ChafaEncoder() { chafa_term_info_unref(info_); }
    ChafaEncoder(const ChafaEncoder&) = delete;
    ChafaEncoder& operator=(const ChafaEncoder&) = delete;

    bool HasKitty() const { return chafa_term_info_have_seq(info_, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1); }
    bool HasSixel() const { return chafa_term_info_have_seq(info_, CHAFA_TERM_SEQ_BEGIN_SIXELS); }

    // The picture scaled to a sixel image of the area in the foreground and
    // background colours; empty when chafa produced nothing.
    std::string Sixel(const Picture& pic, const PictureArea& area) {
        for (int y = 0; y < kPicHeight; ++y)
            for (int x = 0; x < kPicWidth; ++x) {
                uint8_t v = pic.Get(x, y) ? 0xFF : 0x00;
                uint8_t* p = &rgba_[(size_t(y) * kPicWidth + x) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 0xFF;
            }
        ChafaCanvasConfig* config = chafa_canvas_config_new();
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
        chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
        chafa_canvas_config_set_geometry(config, area.cols, area.rows);
        chafa_canvas_config_set_cell_geometry(config, area.cell_width, area.cell_height);
        chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
        chafa_canvas_config_set_bg_color(config, 0x000000);
        ChafaCanvas* canvas = chafa_canvas_new(config);
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), kPicWidth, kPicHeight,
                                     kPicWidth * 4);
        GString* printed = chafa_canvas_print(canvas, info_);
        std::string bytes = printed ? std::string(printed->str, printed->len) : std::string();
        if (printed) g_string_free(printed, TRUE);
        chafa_canvas_unref(canvas);
        chafa_canvas_config_unref(config);
        return bytes;
    }

private:
    ChafaTermInfo* info_ = nullptr;
    std::vector<uint8_t> rgba_;
};

class TerminalGraphics : public Graphics {
public:
    TerminalGraphics(TerminalSession& session, const Settings& s, std::string png_path,
                     std::vector<std::string>* notices)
        : session_(session), png_path_(std::move(png_path)), archive_(s.archive_path), notices_(notices) {
        kind_ = ChooseKind(s.graphics);
    }

    void Enter() override {
        if (ask_terminal_) AskTerminal();
        showing_ = false;
        session_.SetPictureMode([this] { Draw(); });
        Draw();
    }

    void Show(const Picture& pic) override {
        picture_ = pic;
        image_.clear();
        png_.clear();
        showing_ = true;
        Draw();
    }

    // A PNG that cannot be written costs only the copy outside the program;
    // the graph on the screen and in the store is unaffected.  A picture
    // file that is the archive itself is never written: the user is told
    // when the program ends.
    void Keep(const Picture& pic) override {
        if (SameFile(png_path_, archive_)) {
            if (notices_ && !told_) notices_->push_back("grafico non salvato: " + png_path_ + " è l'archivio");
            told_ = true;
            return;
        }
        WritePicturePng(pic, png_path_);
    }

    void Leave() override {
        if (kind_ == PictureKind::Kitty) session_.WriteRaw(kKittyDeleteAll);
        showing_ = false;
        session_.SetPictureMode({});
    }

private:
    PictureKind ChooseKind(const std::string& wanted) {
        if (wanted == "symbols") return PictureKind::Symbols;
        bool forced = wanted == "sixel" || wanted == "kitty";
        chafa_ = std::make_unique<ChafaEncoder>(forced);
        if (wanted == "sixel") return PictureKind::Sixel;
        if (wanted == "kitty") return PictureKind::Kitty;
        // tmux passes neither sixel nor kitty images through.
        if (std::getenv("TMUX")) return PictureKind::Symbols;
        if (chafa_->HasKitty()) return PictureKind::Kitty;
        if (chafa_->HasSixel()) return PictureKind::Sixel;
        // The database does not know this terminal's pictures: the terminal
        // is asked when the first graph is shown.  The Linux console shows
        // neither, and would print the kitty query as text.
        const char* term = std::getenv("TERM");
        ask_terminal_ = !(term && std::string_view(term) == "linux");
        return PictureKind::Symbols;
    }

    void AskTerminal() {
        ask_terminal_ = false;
        const GraphicsSupport support = ReadGraphicsSupport(session_.AskTerminal(kGraphicsQuery, kQueryTimeoutMs));
        if (!support.kitty && !support.sixel) return;
        if (!support.kitty) chafa_ = std::make_unique<ChafaEncoder>(true);
        kind_ = support.kitty ? PictureKind::Kitty : PictureKind::Sixel;
    }

    // The blank graphics screen, or the picture last shown, over the whole
    // window as it is now.
    void Draw() {
        int cols = session_.Columns(), rows = session_.Lines();
        std::string bytes(kBeginPicture);
        if (showing_) bytes += Encode(cols, rows);
        bytes += kEndPicture;
        session_.WriteRaw(bytes);
    }

    std::string Encode(int cols, int rows) {
        if (kind_ != PictureKind::Symbols) {
            int cell_w = 0, cell_h = 0;
            session_.CellPixels(cell_w, cell_h);
            // One row is left free so that the image never scrolls the screen.
            const PictureArea area = ImageArea(cols, rows > 1 ? rows - 1 : 1, cell_w, cell_h);
            if (image_.empty() || !(area == image_area_)) {
                image_ = Image(area);
                image_area_ = area;
            }
            if (!image_.empty()) return image_;
        }
        const PictureArea symbols = SymbolArea(cols, rows);
        return RenderBraille(picture_, symbols.cols, symbols.rows);
    }

    // The picture as an image over the area: kitty's a PNG of its own
    // pixels, which the terminal scales; sixel's scaled by chafa, then
    // written with run lengths, its lit pixels only.
    std::string Image(const PictureArea& area) {
        if (kind_ == PictureKind::Kitty) {
            if (png_.empty()) png_ = PicturePng(picture_);
            return png_.empty() ? std::string() : KittyPngImage(png_, area.cols, area.rows);
        }
        if (!chafa_) return {};
        std::string scaled = chafa_->Sixel(picture_, area);
        if (const std::optional<Bitmap> pixels = ReadSixel(scaled)) return WriteSixel(*pixels);
        return scaled;
    }

    TerminalSession& session_;
    std::string png_path_;
    std::string archive_;
    std::vector<std::string>* notices_;
    bool told_ = false;
    PictureKind kind_ = PictureKind::Symbols;
    bool ask_terminal_ = false;
    std::unique_ptr<ChafaEncoder> chafa_;
    Picture picture_;
    bool showing_ = false;
    std::string image_;  // the picture as last sent, for image_area_
    PictureArea image_area_;
    std::string png_;  // the picture as a PNG, for kitty
};

}  // namespace

std::unique_ptr<Graphics> MakeTerminalGraphics(TerminalSession& session, const Settings& s,
                                               const std::string& png_path, std::vector<std::string>* notices) {
    return std::make_unique<TerminalGraphics>(session, s, png_path, notices);
}

}  // namespace tvk
