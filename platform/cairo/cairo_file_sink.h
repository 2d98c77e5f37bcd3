// Where cairo's stream output (a PDF surface, a PNG stream) goes: a
// replacement file, with the first failure of its writes kept, so that a
// full disk is told as itself and not as cairo's bare write error.
#pragma once
#include <cairo.h>

#include <system_error>

#include "platform/files/replacement_file.h"

namespace tvk {

class CairoFileSink {
public:
    explicit CairoFileSink(ReplacementFile& file) : file_(&file) {}

    // Cairo's write function; the closure is the sink.  Once a write has
    // failed, nothing more is written.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<CairoFileSink*>(closure);
        if (!sink->error_) sink->error_ = sink->file_->Write(data, length);
        return sink->error_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }

    // The first failed write's error, or none.
    [[nodiscard]] std::error_code error() const { return error_; }

private:
    ReplacementFile* file_;
    std::error_code error_;
};

}  // namespace tvk
