#include "qrencode_encoder.h"

#include <qrencode.h>

#include "engine/log.h"

namespace engine {

bool QrencodeEncoder::encode(const std::string& text, QrModules& out) {
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code) {
        ENGINE_LOGE("shell", "no QR code for a text of %zu bytes", text.size());
        return false;
    }
    out.size = code->width;
    out.dark.assign(static_cast<size_t>(code->width) * code->width, false);
    // Bit 0 of each byte is the module's colour; the others say what part of the symbol it is.
    for (size_t i = 0; i < out.dark.size(); ++i) out.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return true;
}

}  // namespace engine
