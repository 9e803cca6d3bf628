/*
 * Builds a sky's link from the web address, "#sky=" and the unescaped code.
 */
#include "skies/sky_link.h"

#include "bridge/build_settings.h"

namespace skies {

std::string skyLink(std::string_view code) { return std::string(webLink()) + "#sky=" + std::string(code); }

}  // namespace skies
