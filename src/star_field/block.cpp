#include "sky/block.h"

Block::Block(const std::string& file) { initWithFile(file); }
