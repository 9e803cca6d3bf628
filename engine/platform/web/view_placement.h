// Where the portrait view sits in a browser window: the largest rectangle
// whose aspect (width / height) lies between 9:21 and 3:4, centred, bars
// outside. After start-up the aspect of the design size is kept, so a resize
// rescales the view instead of changing the game's layout.
#pragma once

namespace engine::web {

/// A rectangle in CSS pixels, origin top left.
struct PageRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Narrowest and widest aspects (width / height) the game is laid out for.
constexpr float kNarrowestAspect = 9.0f / 21.0f;
constexpr float kWidestAspect = 3.0f / 4.0f;

/// The largest rectangle of aspect within [minAspect, maxAspect] inside a
/// `windowWidth` x `windowHeight` window, centred.
inline PageRect placeView(float windowWidth, float windowHeight, float minAspect = kNarrowestAspect,
                          float maxAspect = kWidestAspect) {
    PageRect r;
    if (windowWidth <= 0 || windowHeight <= 0) return r;
    const float aspect = windowWidth / windowHeight;
    r.width = windowWidth;
    r.height = windowHeight;
    if (aspect > maxAspect) r.width = windowHeight * maxAspect;        // bars left and right
    else if (aspect < minAspect) r.height = windowWidth / minAspect;   // bars top and bottom
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

}  // namespace engine::web
