// Our own reading of an image file's header, before stb_image sees the file:
// the pixel size (so an image too large is refused before decoding) and, for
// JPEG, the marker segments and Huffman table sizes, which stb_image trusts.
#pragma once

#include <string>

namespace engine {

/// The pixel size of a PNG or JPEG file; "" when the header is sound,
/// otherwise why it is not (then width and height are 0).
std::string readImageHeader(const std::string& bytes, int& width, int& height);

}  // namespace engine
