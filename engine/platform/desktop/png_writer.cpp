/*
 * Encodes pixels with stb_image_write, sending its output through a callback to a file opened
 * here, so that write errors can be noticed and a broken file removed.
 */
#include "png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

struct Output {
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write
};

// stbi_write_png itself never learns that a write failed (a full disk, a file-size limit).
void writeBytes(void* context, void* data, int size) {
    // After the first error the remaining chunks are skipped, which keeps the original cause for
    // the log.
    auto* out = static_cast<Output*>(context);
    if (out->error == 0 && std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
        out->error = errno ? errno : EIO;
}

}  // namespace

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // Four bytes a pixel: 320 x 568 needs 727040 bytes. The cast makes the product `size_t`, so it
    // can't overflow an `int`.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        ENGINE_LOGE("desktop", "image \"%s\" has no pixels", file.c_str());
        return false;
    }
    Output out;
    out.file = std::fopen(file.c_str(), "wb");
    if (!out.file) {
        ENGINE_LOGE("desktop", "cannot write \"%s\": %s", file.c_str(), std::strerror(errno));
        return false;
    }
    // Cleared so that a leftover value isn't reported as the cause of a failed write; EIO stands
    // in when none is set.
    errno = 0;
    const bool encoded = stbi_write_png_to_func(writeBytes, &out, width, height, 4, rgba.data(), width * 4) != 0;
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno ? errno : EIO;
    if (!encoded || out.error != 0) {
        ENGINE_LOGE("desktop", "cannot write \"%s\": %s", file.c_str(),
                    out.error ? std::strerror(out.error) : "the image could not be encoded");
        std::remove(file.c_str());  // no half a picture left under that name
        return false;
    }
    return true;
}

}  // namespace engine
