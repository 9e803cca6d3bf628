// Our own bounds check of a TrueType/OpenType font before stb_truetype reads
// it (stb trusts every offset in the file): the table directory, the tables
// stb needs, and the fixed fields and arrays it reads from them.
#pragma once

#include <string>

namespace engine {

/// Why `bytes` cannot be handed to stb_truetype as font 0 ("" when they can).
std::string fontTablesProblem(const std::string& bytes);

}  // namespace engine
