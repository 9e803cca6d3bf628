// What the shell tells the player in words, over the game or in its place:
// one notice at a time, in the page's "#notice" element (made when the page
// has none), with at most one button.
#pragma once

#include <string>

namespace engine::web {

/// What a notice's button does.
enum class NoticeButton {
    None,
    Close,   // takes the notice away; the game goes on beneath
    Reload,  // loads the page again
};

/// Shows `text`; `label` names the button. `cover`: the notice hides the game (it has ended).
void showNotice(const std::string& text, NoticeButton button = NoticeButton::None, const std::string& label = "",
                bool cover = false);
void hideNotice();

}  // namespace engine::web
