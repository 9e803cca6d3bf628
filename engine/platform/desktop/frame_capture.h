// Screenshots of the desktop window: the frames a script asks for, and the
// last frame for --screenshot. Pixels are read while the frame is still in
// the back buffer (the view's before-swap hook).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GlesGraphicsDevice;
class SdlView;

class FrameCapture {
public:
    /// `lastFile`: where the run's last frame goes ("" for none); `keepEvery`:
    /// keep each frame as the last one (no frame count is known).
    FrameCapture(SdlView& view, GlesGraphicsDevice& device, std::string lastFile, bool keepEvery);
    ~FrameCapture();

    /// Files wanted of the next presented frame.
    void want(const std::vector<std::string>& files);
    /// The next presented frame is the run's last one.
    void wantLast() { lastWanted_ = true; }
    /// Files still waiting (the frame was not drawn).
    bool pending() const { return !shots_.empty(); }
    /// True once after a frame's screenshot could not be written (logged, naming the file).
    bool takeFailed() { return std::exchange(failed_, false); }
    /// Writes the last frame to `lastFile`; false (logged) when none was drawn or the file cannot be written.
    bool writeLast();

private:
    void beforeSwap();
    SdlView& view_;
    GlesGraphicsDevice& device_;
    std::string lastFile_;
    bool keepEvery_;
    bool lastWanted_ = false;
    bool failed_ = false;
    std::vector<std::string> shots_;
    std::vector<uint8_t> last_;
    int lastW_ = 0, lastH_ = 0;
};

}  // namespace engine
