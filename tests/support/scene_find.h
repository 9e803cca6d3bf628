// Finding the game's screens in the running scene by their type, for tests
// that drive the game through the headless runner.
#pragma once

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace test_support {

/// The first child of `parent` of type T, or null.
template <class T>
T* findChild(engine::Node* parent) {
    return parent ? parent->getChildOfType<T>() : nullptr;
}

/// The first node of type T among the running scene's children, or null.
template <class T>
T* findInRunningScene() {
    return findChild<T>(engine::Director::getInstance()->getRunningScene());
}

}  // namespace test_support
