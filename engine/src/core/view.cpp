// View: fixed-width design resolution maths and the platform's view maker.
#include "engine/view.h"

#include <cmath>

namespace engine {
namespace {

std::function<View*(const std::string&)>& viewMaker() {
    static std::function<View*(const std::string&)> maker;
    return maker;
}

}  // namespace

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    requestedDesign_ = Size(width, height);
}

Size View::getDesignResolutionSize() const {
    const Size frame = getFrameSize();
    const double width = requestedDesign_.width;
    if (frame.width <= 0 || frame.height <= 0 || width <= 0) return requestedDesign_;
    // The epsilon keeps exact ratios (640 x 1136 -> 568) from rounding up.
    const double height = std::ceil(static_cast<double>(frame.height) * width / frame.width - 1e-6);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

float View::getScale() const {
    const Size design = getDesignResolutionSize();
    return design.width > 0 ? getFrameSize().width / design.width : 1.0f;
}

View* createView(const std::string& title) {
    if (auto& maker = viewMaker()) return maker(title);
    auto* view = new View();
    view->setTitle(title);
    view->autorelease();
    return view;
}

void setViewMaker(std::function<View*(const std::string& title)> maker) { viewMaker() = std::move(maker); }

}  // namespace engine
