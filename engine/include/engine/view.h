// View: the platform's window, as the director sees it: a frame size in
// pixels and the design resolution laid over it.
//
// The game is laid out for portrait phones: the design height follows the
// frame's shape (fixed width), but only for shapes between 3:4 and 9:21
// (with width 320: 427 to 747 units). It is fixed when the design
// resolution is set; the view then fills the largest rectangle of that
// shape in the frame, centred, and a resized frame rescales it.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

enum class ResolutionPolicy;

/// The engine's own design size (a portrait phone, in design units) until a
/// game sets its own; shells and engine tests start from it.
inline constexpr Size kDefaultDesignSize{320, 568};
/// A view's frame before a shell sizes it: the default design at scale 2, in pixels.
inline constexpr Size kDefaultFrameSize{640, 1136};

class View : public Ref {
public:
    /// Frame size in pixels.
    virtual Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    /// Fixed width: design width stays `width`; height = ceil(frameH * width / frameW),
    /// kept between width * 4 / 3 and width * 21 / 9 (rounded up), fixed from now on.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size in effect (W x H in design units).
    Size getDesignResolutionSize() const;
    /// Pixels per design unit.
    float getScale() const;
    /// Where the design area is drawn, in frame pixels from the top left (whole pixels).
    Rect getViewportRect() const;
    /// Frame pixels (origin top left) to design units (origin bottom left).
    Vec2 convertToDesign(const Vec2& pixelTopLeft) const;
    /// Whether a point in frame pixels (origin top left) lies in the viewport.
    bool isInViewport(const Vec2& pixelTopLeft) const;
    /// The nearest point of the viewport to a point in frame pixels.
    Vec2 clampToViewport(const Vec2& pixelTopLeft) const;
    const std::string& getTitle() const { return title_; }
    /// A window shows its new title (the desktop's window, the page's).
    virtual void setTitle(const std::string& title) { title_ = title; }
    /// Shows the frame just drawn (the desktop swaps buffers; headless does nothing).
    virtual void present() {}

private:
    Size designFor(const Size& frame) const;
    Size frameSize_ = kDefaultFrameSize;
    Size requestedDesign_ = kDefaultDesignSize;
    bool designFixed_ = false;
    Size fixedDesign_;
    std::string title_;
};

/// Creates the platform's view with a title; the shell installs the maker.
/// Without one, a plain View of kDefaultFrameSize is made.
View* createView(const std::string& title);
void setViewMaker(std::function<View*(const std::string& title)> maker);

}  // namespace engine
