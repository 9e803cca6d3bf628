/*
 * Puts together the texts and addresses the game shares. Fixed sentences are joined to a link, and
 * for a sky a single helper picks the page, so skyAddress and the one-argument skyShareText start
 * from the same address. The three-argument overload takes page and link from its caller.
 */
#include "bridge/share_text.h"

#include "bridge/build_settings.h"
#include "engine/running_page.h"

namespace {

constexpr std::string_view kResultText =
    "Zoze stars in the sky, find the beautiful constellation by your finger. Get this unique game for free!";
constexpr std::string_view kHelpText =
    "It makes me crazy! I can't pass the level! Who can help me to link all the stars!";

std::string withLink(std::string_view text) { return std::string(text) + " " + webLink(); }

std::string pageAddress(std::string_view page, std::string_view code) {
    return std::string(page) + "#sky=" + std::string(code);
}

// A page knows its own address; elsewhere a sky's link starts from the build's page, if it names one.
std::string_view skyPage() {
    // The view points into text held elsewhere, so callers copy it into their result at once.
    const std::string& running = engine::runningPageAddress();
    return running.empty() ? std::string_view(webPage()) : std::string_view(running);
}

}  // namespace

std::string resultShareText() { return withLink(kResultText); }

std::string helpShareText() { return withLink(kHelpText); }

std::string skyAddress(std::string_view code) {
    const std::string_view page = skyPage();
    return page.empty() ? "" : pageAddress(page, code);
}

std::string skyShareText(std::string_view code) { return skyShareText(code, skyPage(), webLink()); }

std::string skyShareText(std::string_view code, std::string_view page, std::string_view link) {
    const std::string text(kResultText);
    // Page "P" and code "C" end the text in " P#sky=C"; an empty page with link "L" ends it in " L
    // C".
    if (!page.empty()) return text + " " + pageAddress(page, code);
    return text + " " + std::string(link) + " " + std::string(code);
}
