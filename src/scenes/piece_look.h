// How the play field shows its pieces at rest and lit. The sky editor draws
// a sky in the making with the same values, so that both look alike.
#pragma once

#include <cstdint>

namespace piece_look {

/// A ring nobody is dragging is half seen.
inline constexpr uint8_t kRingRestOpacity = 169;
/// Stars are drawn at this scale of their image.
inline constexpr float kStarScale = 0.7f;
/// Opacity of a lit star's bright dot and of a found hidden star's bright image.
inline constexpr uint8_t kLitOpacity = 196;
/// Scale a lit star's bright dot grows to, within the star.
inline constexpr float kLitDotScale = 1.4f;
/// Opacity of a found hidden star's dim image, under its bright one.
inline constexpr uint8_t kFoundHiddenOpacity = 128;

}  // namespace piece_look
