/*
 * A Node whose particle and big-star methods do nothing; creation and init pass straight to the
 * engine's own.
 */
#include "sky/sky_node.h"

#include "engine/ref.h"
#include "sky/block.h"

SkyNode* SkyNode::create() { return engine::createAutoreleased<SkyNode>(); }

bool SkyNode::init() { return Node::init(); }

void SkyNode::genOneParticles(Block*) {}
void SkyNode::updateParticles(float) {}
void SkyNode::genBigStar() {}
void SkyNode::cleanBigStar(engine::Node*) {}
void SkyNode::moveParticles(float) {}
