/*
 * Finds a PNG from the program's own path, decodes it and passes its pixels to SDL as the window's
 * icon. One error string runs through lookup, open, read and decode, so the first failure skips
 * the later steps and ends in one debug line.
 */
#include "window_icon.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "asset_location.h"
#include "assets/image_decode.h"
#include "assets/regular_file.h"
#include "engine/log.h"

namespace engine {

std::string windowIconFile(const std::string& binary, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(binary).parent_path();
    const std::filesystem::path icon = std::filesystem::path("hicolor/64x64/apps") / (name + ".png");
    for (const std::filesystem::path& candidate : {folder / "../share/icons" / icon, folder / "icons" / icon}) {
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code error;
        // Purely textual: /usr/games/../share becomes /usr/share, without resolving links.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return "";
}

void setWindowIcon(SDL_Window* window, const std::string& name) {
    const std::string file = windowIconFile(programPath(), name);
    // Stands when the lookup gave no path; otherwise open() replaces it, empty meaning success.
    std::string bytes, error = "not found";
    DecodedImage image;
    RegularFile icon;
    if (!file.empty()) error = icon.open(file);
    if (error.empty()) error = icon.readAll(bytes);
    if (!error.empty() || !decodeImage(bytes, image, error)) {
        ENGINE_LOGD("desktop", "no window icon %s: %s", file.empty() ? name.c_str() : file.c_str(), error.c_str());
        return;
    }
    // The surface borrows the pixels, so `image` must outlive it. Rows are 4 bytes a pixel: 64
    // wide gives a pitch of 256.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.get(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
    SDL_FreeSurface(surface);
}

}  // namespace engine
