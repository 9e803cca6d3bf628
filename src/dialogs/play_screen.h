// What the play's dialogs ask of the screen that opened them: the game scene
// implements it, so the dialogs, which it opens, need not know it.
#pragma once

class PlayScreen {
public:
    /// Leaves the level under a 1.0 s fade, for where the play goes back to (the pause dialog's quit).
    virtual void gamePauseClose() = 0;
    /// Makes the play field display the answer layout (the answer dialog's buy).
    virtual void showTips() = 0;
    /// Returns the answer button and the play field's hint timer to rest (the answer dialog's close).
    virtual void resetTipPlayer() = 0;

protected:
    ~PlayScreen() = default;
};
