/*
 * Loads the image on construction, so no separate init call follows.
 */
#include "star_field/block.h"

Block::Block(const std::string& file) { initWithFile(file); }
