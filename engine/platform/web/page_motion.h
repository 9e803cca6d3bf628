// The browser's own "reduce motion" setting (prefers-reduced-motion), which
// is how a player asks a page for less motion: read once when the game
// starts and handed to engine/motion.h.
#pragma once

namespace engine::web {

/// Whether the browser asks for reduced motion (false where it cannot say).
bool pageAsksLessMotion();

}  // namespace engine::web
