// Pointer and key events of the page, turned into the engine's touches (in
// design units) and back key.
#pragma once

#include "view_placement.h"

namespace engine::web {

/// Registers the mouse, touch and key callbacks. `viewRect` is read at each
/// event: the view's place on the page, in CSS pixels.
void installInput(const PageRect* viewRect);

}  // namespace engine::web
