// The texts the game hands to the share sheet: the result screen's and the
// answer dialog's, each followed by the game's web link, and the result
// screen's for a sky, which carries the sky's code so that whoever reads it
// can play that sky.
#pragma once

#include <string>
#include <string_view>

/// The result screen's share text, a space and the game's web link.
std::string resultShareText();
/// The answer dialog's help request, a space and the game's web link.
std::string helpShareText();
/// The address that opens sky `code` in the browser: the running page's address (in a page) or else the build's,
/// "#sky=" and the code; "" when there is neither.
std::string skyAddress(std::string_view code);
/// The result screen's share text for sky `code` with the page skyAddress starts from and the build's web link.
std::string skyShareText(std::string_view code);
/// The rule: the result screen's text, a space, then `page` + "#sky=" + the code; with no page, the game's web
/// link `link`, a space and the code.
std::string skyShareText(std::string_view code, std::string_view page, std::string_view link);
