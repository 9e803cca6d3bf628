// Full-window pictures (backgrounds, the done light): centred on the window
// and scaled by the larger of W / w and H / h, so they cover it whatever its
// height, cropping what overflows.
#pragma once

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"

/// Centres `picture` on the window and scales it uniformly to cover it; a
/// picture without a size is only centred.
inline void coverWindow(engine::Node* picture) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = picture->getContentSize();
    if (size.width > 0 && size.height > 0)
        picture->setScale(std::max(win.width / size.width, win.height / size.height));
    picture->setPosition(win.width / 2, win.height / 2);
}
