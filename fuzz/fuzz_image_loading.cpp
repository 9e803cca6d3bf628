// The engine's image decoding on arbitrary bytes: the header's size check
// comes before any pixel is decoded, so no input may make the decoder take
// more than the largest texture's worth of memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A small limit keeps each input cheap; the check is the same at 4096.
    static const bool limited = (engine::setImageSideLimit(512), true);
    (void)limited;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::DecodedImage image;
    std::string error;
    if (engine::decodeImage(bytes, image, error) && (image.width > 512 || image.height > 512 || !image.data()))
        __builtin_trap();
    return 0;
}
