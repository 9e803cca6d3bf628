// Images decoded ahead of their first use, on a thread of their own: a shell
// starts it with the first screen's images while it makes its window and GL
// context, so the first frame does not wait on decoding them.
#pragma once

#include <string>
#include <vector>

#include "assets/image_decode.h"

namespace engine {

/// Starts decoding `files` (found as the file lookup finds them) on another
/// thread. A second call waits for the first batch and starts anew.
void prefetchImages(const std::vector<std::string>& files);

/// The decoded image at `fullPath` if a prefetch holds it (waiting for the
/// batch to finish); each image is handed out once.
bool takePrefetchedImage(const std::string& fullPath, DecodedImage& image);

/// Waits for a running batch and drops whatever was not taken.
void dropPrefetchedImages();

}  // namespace engine
