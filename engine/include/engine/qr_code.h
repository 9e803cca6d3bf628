// A QR code of a text, as a square of dark and light modules, so that a
// screen can draw a link for a phone's camera. Encoding is the platform's:
// the desktop shell installs one (libqrencode); where none is installed (a
// page, which shares its link itself, headless runs) there is no QR code and
// a screen shows the text alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The modules of one QR code, row by row from the top, without the quiet zone around it.
struct QrModules {
    /// Modules per side; 0 for none.
    int size = 0;
    /// size * size entries, true for a dark module.
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};

class QrEncoder {
public:
    virtual ~QrEncoder() = default;
    /// The installed encoder; null where the platform has none.
    static QrEncoder* getInstance();
    /// Installs `encoder` (owned from now on; null removes it).
    static void setInstance(std::unique_ptr<QrEncoder> encoder);

    /// The code of `text` (8-bit mode, error correction level M); false, logged, when it cannot be made.
    virtual bool encode(const std::string& text, QrModules& out) = 0;
};

}  // namespace engine
