// The tags the game gives its nodes and actions, in one place: screens find
// their dialogs and parts by them, and the autoplayer finds what it presses.
#pragma once

// Children of the play scene.
inline constexpr int kGameLayerTag = 1000;     // the play field
inline constexpr int kPauseDialogTag = 1010;   // the pause dialog while open
inline constexpr int kAnswerDialogTag = 1030;  // the answer dialog while open
inline constexpr int kButtonMenuTag = 100;     // pause, answer and share buttons
inline constexpr int kAnswerButtonTag = 101;   // the answer button in that menu
inline constexpr int kAnswerGlowTag = 300;     // the glow behind the answer button
// Actions of the play scene's answer button.
inline constexpr int kWiggleActionTag = 200;
inline constexpr int kGlowActionTag = 201;

// Inside the play field.
inline constexpr int kAnswerLabelTag = 10000;   // the "answer" caption
inline constexpr int kDoneLightTag = 101;       // the light behind the done button
inline constexpr int kRingGlowTag = 1;          // a ring's glow
inline constexpr int kLitTag = 1;               // a star's lit picture
inline constexpr int kGlowTag = 2;              // a star's glow
inline constexpr int kAnswerHandOffset = 1000;  // an answer hand's tag is its ring's id plus this

// Dialogs.
inline constexpr int kDimmerTag = 10;     // the dark layer under a dialog
inline constexpr int kPanelTag = 20;      // a dialog's panel
inline constexpr int kSoundOffTag = 100;  // the pause dialog's sound-off mark
inline constexpr int kMusicOffTag = 200;  // the pause dialog's music-off mark

// The map.
inline constexpr int kUnlockDialogTag = 100;  // the gate dialog while open
inline constexpr int kSpotStarsTag = 100;     // the stars under a spot
