// "Move my progress": a scene of its own beside the game's screens, like the
// sky editor. It shows the player's progress code as a link (and, where the
// platform draws one, as a QR code a phone can scan), with Copy, Share where
// there is a share sheet, and Paste a code; a code from a link, a paste or
// the command line is first shown as what it would bring, with "Bring it"
// and "Not now". Bringing it in merges it (data/progress_bring.h) and opens
// the map; the back key leads to the home page.
#pragma once

#include <optional>
#include <string>

#include "engine/layer.h"

namespace engine {
class Label;
class Node;
class Scene;
}  // namespace engine

namespace progress_move {

class ProgressLayer : public engine::Layer {
public:
    /// The scene, its link on `pageAddress` ("" for none: the bare code, no QR code); with `incoming`, a code or
    /// link to confirm first (autoreleased).
    static engine::Scene* createScene(const std::string& pageAddress, std::optional<std::string> incoming);
    static ProgressLayer* create(const std::string& pageAddress);
    using Layer::init;
    bool init(const std::string& pageAddress);

    /// The link (or bare code) the scene shows.
    const std::string& link() const { return link_; }
    /// Shows what the code in `text` (a link or a bare code) would bring, or that it is damaged.
    void confirm(const std::string& text);
    /// Whether the confirmation is up.
    bool confirming() const { return confirmation_ != nullptr; }
    /// The line under the buttons ("Link copied", ...) and the confirmation's sentence, as shown.
    std::string statusText() const;
    std::string confirmationText() const;

    // What the buttons do.
    void copyLink();
    void shareLink();
    void pasteCode();
    void bringIt();
    void notNow();
    void leave();

private:
    /// Draws the link as a QR code, `side` units across; false where none can be drawn.
    bool addQrCode(float centreY, float side);
    void setStatus(const std::string& text);

    std::string link_;
    std::string incomingCode_;                   // the code being confirmed
    engine::Label* status_ = nullptr;            // child
    engine::Node* confirmation_ = nullptr;       // child while confirming
    engine::Label* confirmationText_ = nullptr;  // in confirmation_
    bool leaving_ = false;
};

}  // namespace progress_move
