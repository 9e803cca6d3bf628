/*
 * Writes a progress code into a link, finds it again in pasted text, and words what bringing it in
 * would give. progressLink and pastedProgressCode share kOption, so the text one writes in the
 * fragment is what the other searches for. The functions keep no state: each result depends on the
 * arguments alone.
 */
#include "progress_move/progress_words.h"

#include <cctype>
#include <vector>

namespace progress_move {

namespace {

constexpr std::string_view kOption = "progress=";

// The casts matter: std::isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes. The result is a view into the caller's text, not a copy.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "1 answer", "2 answers".
std::string count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string progressLink(std::string_view pageAddress, const std::string& code) {
    // Without a '#', find returns npos and substr keeps the whole address.
    const std::string_view page = pageAddress.substr(0, pageAddress.find('#'));
    if (page.empty()) return code;
    return std::string(page) + "#" + std::string(kOption) + code;
}

std::optional<std::string> pastedProgressCode(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos) {
        // A bare code holds no separator of a link's.
        if (text.find_first_of("/?&=: ") != std::string_view::npos) return std::nullopt;
        return std::string(text);
    }
    std::string_view options = text.substr(hash + 1);
    // Walks the options from left to right and takes the first that fits: "#a=1&progress=XY" skips
    // "a=1" and gives "XY". An empty "progress=" is passed over, so a later one can still supply
    // the code.
    while (!options.empty()) {
        const size_t end = options.find('&');
        const std::string_view option = options.substr(0, end);
        if (option.substr(0, kOption.size()) == kOption && option.size() > kOption.size())
            return std::string(option.substr(kOption.size()));
        if (end == std::string_view::npos) break;
        options.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::string bringingSentence(const ProgressBringing& plan, const ProgressSnapshot& here) {
    const int answers = static_cast<int>(plan.answersBought.size());
    if (plan.changesNothing(here)) return "This brings nothing new: you have all of it already.";
    std::vector<std::string> parts;
    if (plan.newLevels > 0) parts.push_back(count(plan.newLevels, "new level", "new levels"));
    if (plan.newStars > 0) parts.push_back(count(plan.newStars, "new star", "new stars"));
    if (answers > 0) parts.push_back(count(answers, "answer", "answers"));
    std::string list;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Three parts join as "A, B and C", two as "A and B".
        if (i > 0) list += i + 1 == parts.size() ? " and " : ", ";
        list += parts[i];
    }
    // The plan changes something, yet none of the three counts is above zero.
    if (list.empty()) list = "what you have already";
    return "This brings " + list + "; you will have " + count(plan.gems, "gem", "gems") +
           ". No level, star or answer you have is lost.";
}

}  // namespace progress_move
