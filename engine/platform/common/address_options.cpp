/*
 * Turns the items of a page's address into program options in two passes. Each item is first
 * checked against the game's option table, and the first refusal ends the call before anything is
 * parsed. The accepted items then go through parseShellOptions together, and `options` is written
 * only when that succeeds too.
 */
#include "address_options.h"

#include <algorithm>

namespace engine {

namespace {

// Why `item` may not come from an address; "" when it may.
std::string refusal(const AppDescription& app, const std::string& item) {
    if (item.empty() || item.front() == '?')
        return "its part \"" + item.substr(item.empty() ? 0 : 1) + "\" is not well formed";
    // "sky=CODE" gives "--sky"; a bare "daily" has no '=', so find returns npos and the whole item
    // becomes the name.
    const std::string name = "--" + item.substr(0, item.find('='));
    auto option =
        std::find_if(app.options.begin(), app.options.end(), [&](const AppOption& o) { return o.name == name; });
    if (option == app.options.end()) return "the game has no option " + name;
    if (!option->fromPageAddress) return "a link may not ask for " + name;
    return "";
}

}  // namespace

bool parseAddressOptions(const std::vector<std::string>& items, const AppDescription& app, ShellOptions& options,
                         std::string& refused, std::string& words) {
    refused.clear();
    words.clear();
    std::vector<std::string> args;
    for (const std::string& item : items) {
        refused = refusal(app, item);
        if (!refused.empty()) {
            words = kLinkAsksTooMuch;
            return false;
        }
        args.push_back("--" + item);
    }
    // Parsing fills a local, so a failure leaves the caller's `options` as they were; success
    // replaces them whole.
    ShellOptions parsed;
    if (!parseShellOptions(args, app, parsed, refused)) {
        // A start the game cannot make says why in its own words (AppDescription::checkStart).
        if (parsed.cannotStart) {
            words = refused;
            return false;
        }
        auto option = std::find_if(app.options.begin(), app.options.end(),
                                   [&](const AppOption& o) { return o.name == parsed.refusedOption; });
        words = option != app.options.end() && !option->refusedWords.empty() ? option->refusedWords : kLinkAsksTooMuch;
        return false;
    }
    options = std::move(parsed);
    return true;
}

}  // namespace engine
