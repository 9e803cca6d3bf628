// View: fixed-width design resolution maths and the platform's view maker.
#include "engine/view.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The static lives inside the function so that it is built on first use, even when a maker is set
// during static initialisation elsewhere.
std::function<View*(const std::string&)>& viewMaker() {
    static std::function<View*(const std::string&)> maker;
    return maker;
}

// The epsilon keeps exact ratios (640 x 1136 -> 568) from rounding up.
double ceilUnits(double units) { return std::ceil(units - 1e-6); }

}  // namespace

// The policy argument is ignored. The design size is worked out once from the present frame and
// then held, so a later change of frame moves the viewport and not the layout.
void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    requestedDesign_ = Size(width, height);
    designFixed_ = false;
    fixedDesign_ = designFor(getFrameSize());
    designFixed_ = true;
}

// Width stays and height follows the frame's shape within 4:3 to 21:9. For width 320, a 640 x 1136
// frame gives 568, and the limits are 427 and 747.
Size View::designFor(const Size& frame) const {
    const double width = requestedDesign_.width;
    if (frame.width <= 0 || frame.height <= 0 || width <= 0) return requestedDesign_;
    const double shortest = ceilUnits(width * 4 / 3), tallest = ceilUnits(width * 21 / 9);
    const double height =
        std::clamp(ceilUnits(static_cast<double>(frame.height) * width / frame.width), shortest, tallest);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

Size View::getDesignResolutionSize() const { return designFixed_ ? fixedDesign_ : designFor(getFrameSize()); }

Rect View::getViewportRect() const {
    const Size frame = getFrameSize();
    const Size design = getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0) return Rect(0, 0, frame.width, frame.height);
    // A frame whose shape gives this design height is filled, as the fixed-width rule scales it.
    if (frame.width > 0 && ceilUnits(static_cast<double>(frame.height) * design.width / frame.width) == design.height)
        return Rect(0, 0, frame.width, frame.height);
    // The smaller ratio fits the whole design in, leaving bars. Design 320 x 568 in a 768 x 1024
    // frame: scale 1.803, w 577, h 1024, x 95, y 0.
    const double scale =
        std::min(static_cast<double>(frame.width) / design.width, static_cast<double>(frame.height) / design.height);
    const double w = std::min<double>(frame.width, std::round(design.width * scale));
    const double h = std::min<double>(frame.height, std::round(design.height * scale));
    const double x = std::floor((frame.width - w) / 2), y = std::floor((frame.height - h) / 2);
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

float View::getScale() const {
    const Size design = getDesignResolutionSize();
    return design.width > 0 ? getViewportRect().size.width / design.width : 1.0f;
}

// Frame points count y from the top, design points from the bottom. In the case of 577 x 1024 at x
// 95, the point (95, 0) becomes (0, 568).
Vec2 View::convertToDesign(const Vec2& p) const {
    const Size design = getDesignResolutionSize();
    const Rect view = getViewportRect();
    // The axes are scaled apart because rounding the viewport to whole pixels can make the two
    // ratios differ slightly.
    const float sx = view.size.width > 0 ? design.width / view.size.width : 1;
    const float sy = view.size.height > 0 ? design.height / view.size.height : 1;
    return {(p.x - view.origin.x) * sx, design.height - (p.y - view.origin.y) * sy};
}

bool View::isInViewport(const Vec2& p) const {
    const Rect view = getViewportRect();
    return p.x >= view.getMinX() && p.x <= view.getMaxX() && p.y >= view.getMinY() && p.y <= view.getMaxY();
}

Vec2 View::clampToViewport(const Vec2& p) const {
    const Rect view = getViewportRect();
    return {std::clamp(p.x, view.getMinX(), view.getMaxX()), std::clamp(p.y, view.getMinY(), view.getMaxY())};
}

View* createView(const std::string& title) {
    if (auto& maker = viewMaker()) return maker(title);
    // Without a maker a plain View is returned. It is autoreleased, so a caller that wants to keep
    // it must retain it.
    auto* view = new View();
    view->setTitle(title);
    view->autorelease();
    return view;
}

// Passing an empty function brings back the plain View of createView.
void setViewMaker(std::function<View*(const std::string& title)> maker) { viewMaker() = std::move(maker); }

}  // namespace engine
