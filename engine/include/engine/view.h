// View: the platform's window, as the director sees it: a frame size in
// pixels and the design resolution laid over it.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

enum class ResolutionPolicy;

class View : public Ref {
public:
    /// Frame size in pixels.
    virtual Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    /// Fixed width: design width stays `width`, height = ceil(frameH * width / frameW).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size in effect (W x H in design units).
    Size getDesignResolutionSize() const;
    /// Pixels per design unit.
    float getScale() const;
    const std::string& getTitle() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    /// Shows the frame just drawn (the desktop swaps buffers; headless does nothing).
    virtual void present() {}

private:
    Size frameSize_{640, 1136};
    Size requestedDesign_{320, 568};
    std::string title_;
};

/// Creates the platform's view with a title; the shell installs the maker.
/// Without one, a plain View of 640 x 1136 pixels is made.
View* createView(const std::string& title);
void setViewMaker(std::function<View*(const std::string& title)> maker);

}  // namespace engine
