/*
 * Copies pixels out of frames about to be shown and saves them as PNG files. File names queue up
 * in `shots_`, and the view's hook, run at the swap, reads the frame once and writes it under each
 * queued name. A frame that may be the run's last is kept in memory instead, and `writeLast` saves
 * it when the loop is over.
 */
#include "frame_capture.h"

#include "engine/log.h"
#include "png_writer.h"
#include "render/gles/gles_graphics_device.h"
#include "sdl_view.h"

namespace engine {

namespace {

const char* kTag = "desktop";

// The window's alpha is whatever blending left there; a screenshot shows it opaque.
void forceOpaque(std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace

// `keepEvery_` tests the member because the parameter has been moved from; this relies on
// `lastFile_` being declared before it.
FrameCapture::FrameCapture(SdlView& view, GlesGraphicsDevice& device, std::string lastFile, bool keepEvery)
    : view_(view), device_(device), lastFile_(std::move(lastFile)), keepEvery_(keepEvery && !lastFile_.empty()) {
    view_.setBeforeSwap([this] { beforeSwap(); });
}

// The hook holds `this`, so it must be gone before the object is.
FrameCapture::~FrameCapture() { view_.setBeforeSwap(nullptr); }

void FrameCapture::want(const std::vector<std::string>& files) {
    shots_.insert(shots_.end(), files.begin(), files.end());
}

void FrameCapture::beforeSwap() {
    const bool keep = keepEvery_ || (lastWanted_ && !lastFile_.empty());
    if (shots_.empty() && !keep) return;
    Size px = view_.getFrameSize();
    const int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
    std::vector<uint8_t> rgba;
    if (!device_.readPixels(w, h, rgba)) {
        ENGINE_LOGE(kTag, "the frame cannot be read back");
        // Counts as a failure only if a named shot was waiting.
        failed_ = failed_ || !shots_.empty();
        shots_.clear();
        return;
    }
    forceOpaque(rgba);
    for (const auto& f : shots_) {
        if (writePng(f, w, h, rgba))  // writePng names the file it could not write
            ENGINE_LOGI(kTag, "screenshot saved to %s", f.c_str());
        else
            failed_ = true;
    }
    // Emptied even after a failed write, so `pending()` means only that no swap came.
    shots_.clear();
    if (keep) {
        last_ = std::move(rgba);
        lastW_ = w;
        lastH_ = h;
    }
}

bool FrameCapture::writeLast() {
    if (lastFile_.empty()) return true;
    if (last_.empty()) {
        ENGINE_LOGE(kTag, "no frame was drawn for \"%s\"", lastFile_.c_str());
        return false;
    }
    if (!writePng(lastFile_, lastW_, lastH_, last_)) return false;  // writePng names the file
    ENGINE_LOGI(kTag, "screenshot saved to %s", lastFile_.c_str());
    return true;
}

}  // namespace engine
