// The words and links of moving a progress between devices: the link a
// progress code travels in, the code found in what a player pasted (a whole
// link or the bare code), and the sentence that says what bringing a code in
// gives, in the player's words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/progress_bring.h"

namespace progress_move {

/// The link of `code` on the page at `pageAddress` (its fragment dropped): "<page>#progress=CODE"; the bare code
/// where there is no page address.
std::string progressLink(std::string_view pageAddress, const std::string& code);
/// The progress code in a pasted text: a bare code, or a link whose fragment names one ("#progress=CODE", among other
/// options or alone), with spaces and line ends around it; none when the text holds neither.
std::optional<std::string> pastedProgressCode(std::string_view text);
/// What bringing a code in gives, for the confirmation: "This brings 12 new levels, 30 new stars and 1 answer; you
/// will have 20 gems. No level, star or answer you have is lost."
std::string bringingSentence(const ProgressBringing& plan, const ProgressSnapshot& here);
/// What the confirmation says of a damaged or impossible code.
inline constexpr const char* kDamagedProgressLink = "This progress link is damaged. Ask for the link again.";

}  // namespace progress_move
