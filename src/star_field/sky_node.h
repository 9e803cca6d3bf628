// SkyNode: the twinkling star field behind the home page, the map, the game
// scene and the result screen: 200 drifting particles and, now and then, a
// larger rotating star that pops up and vanishes. All motion is per frame.
#pragma once

#include <vector>

#include "engine/node.h"

class Block;

class SkyNode : public engine::Node {
public:
    /// A running star field (autoreleased), or null.
    static SkyNode* create();
    bool init() override;

    /// Places and styles one new particle and adds it to the field.
    void genOneParticles(Block* block);
    /// Twinkle and fall of every particle; the time step is not used (per frame).
    void updateParticles(float dt);
    /// Starts one big star at a random place.
    void genBigStar();
    /// Removes a big star whose animation has ended.
    void cleanBigStar(engine::Node* node);
    /// Shifts the field vertically by `d` (design units, scaled by depth) with wrap; not with less motion.
    void moveParticles(float d);

    /// The particles in creation order (children of the field).
    const std::vector<Block*>& getParticles() const { return particles_; }
    /// The big stars whose animation is running (children of the field).
    const std::vector<engine::Node*>& getBigStars() const { return bigStars_; }

private:
    std::vector<Block*> particles_;        // non-owning: children
    std::vector<engine::Node*> bigStars_;  // non-owning: children
};
