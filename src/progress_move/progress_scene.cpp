/*
 * Shows the player's progress as a link or bare code to carry to another device, and takes in such
 * a code after a confirmation. init encodes the current snapshot into link_, which the copy, share
 * and QR code paths all use. An incoming text, from createScene or the clipboard, goes to confirm,
 * which decodes it and opens a panel; bringIt then applies it, or notNow drops it. incomingCode_
 * holds an accepted code while its panel is open, and leaving_ blocks further actions once a scene
 * change has begun.
 */
#include "progress_move/progress_scene.h"

#include <utility>
#include <vector>

#include "data/progress_code.h"
#include "data/user_data.h"
#include "engine/clipboard.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/qr_code.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "progress_move/progress_words.h"
#include "scenes/asset_stages.h"
#include "scenes/full_window.h"
#include "scenes/scene_factories.h"
#include "scenes/scene_fade.h"

namespace progress_move {

namespace {

const char* const kFont = "Designosaur-Regular.otf";
const char* const kTitleFont = "OliJo-Bold.ttf";
const engine::Color3B kTextColour(220, 236, 255), kLinkColour(62, 200, 255);
const engine::Color4B kButtonFill(30, 60, 120, 230), kButtonPressed(62, 120, 200, 255);
constexpr float kButtonH = 34, kButtonPad = 12, kButtonGap = 8, kLinkSize = 11, kLineChars = 36;

// The link in lines of kLineChars: it has no spaces to break at.
std::string inLines(const std::string& text) {
    std::string lines;
    // A text of 80 characters gives lines of 36, 36 and 8. The break goes before a line, not after
    // it, so 72 characters give two lines and no empty third.
    for (size_t at = 0; at < text.size(); at += kLineChars) {
        if (at > 0) lines += '\n';
        lines += text.substr(at, kLineChars);
    }
    return lines;
}

// A caption on a bar as wide as the caption and its margins.
engine::Node* buttonFace(const std::string& text, const engine::Color4B& fill) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, 14);
    label->setTextColor(kTextColour);
    // The bar follows the caption: a label 50 wide gives a face of 50 + 2 * 12 = 74.
    const float width = label->getContentSize().width + 2 * kButtonPad;
    engine::LayerColor* face = engine::LayerColor::create(fill, width, kButtonH);
    label->setPosition(width / 2, kButtonH / 2);
    face->addChild(label);
    return face;
}

engine::MenuItem* textButton(const std::string& text, engine::MenuItem::Callback pressed) {
    engine::MenuItemImage* item = engine::MenuItemImage::create("line_white.png", "line_white.png", std::move(pressed));
    // Both faces carry the same caption and so have the same size; pressing changes the fill
    // colour and does not shift the row.
    item->setNormalImage(buttonFace(text, kButtonFill));
    item->setSelectedImage(buttonFace(text, kButtonPressed));
    return item;
}

// Buttons side by side, centred on the window at height y.
engine::Menu* buttonRow(const std::vector<engine::MenuItem*>& items, float y) {
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The list must hold at least one item, since size() - 1 is unsigned and would wrap at zero.
    // In a window 320 wide, items of 60, 70 and 100 span 230 + 16 = 246, so x starts at 37 and the
    // centres fall at 67, 140 and 233.
    float span = kButtonGap * (items.size() - 1);
    for (engine::MenuItem* item : items) span += item->getContentSize().width;
    float x = (width - span) / 2;
    for (engine::MenuItem* item : items) {
        item->setPosition(x + item->getContentSize().width / 2, y);
        x += item->getContentSize().width + kButtonGap;
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    return menu;
}

engine::Label* textLine(const std::string& text, float size, float width, const engine::Color3B& colour) {
    engine::Label* label =
        engine::Label::createWithTTF(text, kFont, size, engine::Size(width, 0), engine::TextHAlignment::Center);
    label->setTextColor(colour);
    return label;
}

}  // namespace

engine::Scene* ProgressLayer::createScene(const std::string& pageAddress, std::optional<std::string> incoming) {
    engine::Scene* scene = engine::Scene::create();
    if (ProgressLayer* layer = create(pageAddress)) {
        scene->addChild(layer);
        // The panel opens for a damaged code too, so the player learns why nothing was brought in.
        // If the layer could not be made, the scene is returned empty.
        if (incoming) layer->confirm(*incoming);
    }
    return scene;
}

ProgressLayer* ProgressLayer::create(const std::string& pageAddress) {
    return engine::createAutoreleased<ProgressLayer>(pageAddress);
}

bool ProgressLayer::init(const std::string& pageAddress) {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("game_bg.jpg");
    coverWindow(background);
    addChild(background);

    const std::string code = encodeProgressCode(UserData::getInstance()->getProgressSnapshot());
    link_ = progressLink(pageAddress, code);
    ENGINE_LOGI("progress", "progress code: %s", code.c_str());

    engine::Label* title = engine::Label::createWithTTF("MOVE MY PROGRESS", kTitleFont, 22);
    title->setPosition(win.width / 2, win.height - 44);
    addChild(title);
    // progressLink may hand back the code unchanged; the screen then speaks of a code and draws no
    // QR code.
    const bool isLink = link_ != code;
    engine::Label* lead =
        textLine(isLink ? "Open this link on your other device:" : "Bring this code in on your other device:", 13, 290,
                 kTextColour);
    lead->setPosition(win.width / 2, win.height - 82);
    addChild(lead);
    engine::Label* link = textLine(inLines(link_), kLinkSize, 300, kLinkColour);
    link->setPosition(win.width / 2, win.height - 122);
    addChild(link);

    // The side shrinks with the window: a height of 480 gives 120, and 530 or more gives the full
    // 170. Below 420 it drops under 60, addQrCode declines and the buttons move up into the free
    // space.
    const bool drawn = isLink && addQrCode(win.height / 2 - 6, std::min(170.0f, win.height - 360));

    std::vector<engine::MenuItem*> buttons = {textButton("Copy", [this] { copyLink(); })};
    if (engine::Clipboard::getInstance()->canShare()) buttons.push_back(textButton("Share", [this] { shareLink(); }));
    buttons.push_back(textButton("Paste a code", [this] { pasteCode(); }));
    // Under the QR code, or where it would stand.
    const float row = drawn ? 112 : win.height - 220;
    addChild(buttonRow(buttons, row), 1);

    status_ = textLine("", 12, 290, kTextColour);
    status_->setPosition(win.width / 2, row - 40);
    addChild(status_);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode) {
        if (keyCode != engine::KEY_BACK) return;
        // The back key closes an open panel first; a second press then leaves for the home page.
        if (confirming()) {
            notNow();
        } else {
            leave();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool ProgressLayer::addQrCode(float centreY, float side) {
    engine::QrEncoder* encoder = engine::QrEncoder::getInstance();
    engine::QrModules qr;
    // The checks run from left to right, so a missing encoder or too small a side ends here before
    // encode is called. Nothing has been added to the layer yet, and the caller can lay out the
    // page without the code.
    if (!encoder || side < 60 || !encoder->encode(link_, qr) || qr.size == 0) return false;
    // Light modules and a quiet zone of four round a dark code, as a camera expects.
    const float module = side / (qr.size + 8);
    const float width = engine::Director::getInstance()->getWinSize().width;
    engine::LayerColor* paper =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), module * (qr.size + 8), module * (qr.size + 8));
    paper->setPosition(width / 2 - module * (qr.size + 8) / 2, centreY - module * (qr.size + 8) / 2);
    addChild(paper);
    for (int y = 0; y < qr.size; ++y) {
        // Neighbouring dark modules in a row become one bar, which needs fewer nodes and leaves no
        // seams between them. The seven dark modules along the top of a corner mark are a single
        // bar with run = 7.
        for (int x = 0; x < qr.size;) {
            if (!qr.at(x, y)) {
                ++x;
                continue;
            }
            int run = 1;
            while (x + run < qr.size && qr.at(x + run, y)) ++run;
            engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), module * run, module);
            // Row 0 is the top of the code while y grows upwards here, so rows are flipped. With
            // 77 modules of 2 units, row 0 sits at 2 * 80 = 160 and ends at 162, leaving the
            // margin of 8 below the paper's top at 170.
            dark->setPosition(module * (4 + x), module * (4 + qr.size - 1 - y));
            paper->addChild(dark);
            x += run;
        }
    }
    return true;
}

void ProgressLayer::setStatus(const std::string& text) { status_->setString(text); }

std::string ProgressLayer::statusText() const { return status_ ? status_->getString() : ""; }

std::string ProgressLayer::confirmationText() const { return confirmationText_ ? confirmationText_->getString() : ""; }

void ProgressLayer::copyLink() {
    // The wording follows the text itself: one without a '#' is called a code, otherwise a link.
    const bool bare = link_.find('#') == std::string::npos;
    if (engine::Clipboard::getInstance()->copyText(link_)) {
        setStatus(bare ? "Code copied: bring it in on your other device" : "Link copied: open it on your other device");
    } else {
        ENGINE_LOGI("progress", "progress link: %s", link_.c_str());
        setStatus(bare ? "No clipboard here: the code is in the log" : "No clipboard here: the link is in the log");
    }
}

void ProgressLayer::shareLink() { engine::Clipboard::getInstance()->shareText(link_); }

void ProgressLayer::pasteCode() {
    // The clipboard may answer later (a browser asks first): the layer waits for it.
    engine::RefPtr<ProgressLayer> self(this);
    engine::Clipboard::getInstance()->readText([self](bool ok, const std::string& text) {
        // By the time the answer arrives the player may have left or another panel may be open, so
        // the state is tested again here and not just when the button is pressed.
        if (self->leaving_ || self->confirming()) return;
        // This test finds out whether the text holds a code at all; whether that code can be
        // decoded is settled in confirm, which shows its refusal in the panel.
        if (!ok || !pastedProgressCode(text)) {
            self->setStatus("No progress link on the clipboard: copy one first");
            return;
        }
        self->confirm(text);
    });
}

void ProgressLayer::confirm(const std::string& text) {
    if (confirming()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ProgressSnapshot code;
    std::string reason;
    const std::optional<std::string> found = pastedProgressCode(text);
    // Without a code in the text the decoding is skipped and reason stays empty, which is why the
    // log line below has its own words for that case.
    const bool ok = found && decodeProgressCode(*found, code, reason);
    if (!ok) ENGINE_LOGW("progress", "a progress code is refused: %s", found ? reason.c_str() : "no code in it");
    // A refused code leaves this empty, and bringIt does nothing while it is empty.
    incomingCode_ = ok ? *found : "";

    confirmation_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170));
    // Order 2 puts the panel above the button row, which was added at 1.
    addChild(confirmation_, 2);
    engine::Sprite* panel = engine::Sprite::create("warn_bg.png");
    panel->setPosition(win.width / 2, win.height / 2);
    confirmation_->addChild(panel);
    UserData* data = UserData::getInstance();
    const std::string sentence =
        ok ? bringingSentence(data->planProgressBringing(code), data->getProgressSnapshot()) : kDamagedProgressLink;
    confirmationText_ = textLine(sentence, 14, 250, kTextColour);
    confirmationText_->setPosition(win.width / 2, win.height / 2 + 30);
    confirmation_->addChild(confirmationText_);
    std::vector<engine::MenuItem*> buttons;
    if (ok) buttons.push_back(textButton("Bring it", [this] { bringIt(); }));
    buttons.push_back(textButton(ok ? "Not now" : "OK", [this] { notNow(); }));
    confirmation_->addChild(buttonRow(buttons, win.height / 2 - 60));
    // The scene's own buttons wait underneath.
    for (engine::Node* child : getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setVisible(false);
}

void ProgressLayer::bringIt() {
    if (leaving_ || incomingCode_.empty()) return;
    ProgressSnapshot code;
    std::string reason;
    // The panel keeps the code as text, so it is decoded again here. A failure returns before
    // leaving_ is set, and the panel can still be closed.
    if (!decodeProgressCode(incomingCode_, code, reason)) return;
    UserData::getInstance()->bringProgress(code);
    // Set before the fade starts, so a second press cannot bring the progress again and notNow
    // cannot close the panel during the fade.
    leaving_ = true;
    fadeToScene(scenes::openMap, asset_stage::kMap);
}

void ProgressLayer::notNow() {
    if (!confirming() || leaving_) return;
    removeChild(confirmation_);
    confirmation_ = nullptr;
    // The text is a child of the removed panel, so its pointer is cleared with it;
    // confirmationText then answers with an empty string.
    confirmationText_ = nullptr;
    incomingCode_.clear();
    // Undoes the hiding done in confirm, so the page's buttons can be used again.
    for (engine::Node* child : getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setVisible(true);
}

void ProgressLayer::leave() {
    if (leaving_) return;
    leaving_ = true;
    fadeToScene(scenes::openHome, asset_stage::kFirstScreen);
}

}  // namespace progress_move
