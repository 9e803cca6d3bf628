// Scene: the root of a node tree that the director runs. Placed by its origin;
// its content size is the window size in design units.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
