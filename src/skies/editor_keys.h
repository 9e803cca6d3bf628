// The keys the sky editor answers to, as the codes of the engine's key
// events (engine/event.h). The engine's own table names only the back key
// (6, which leaves the editor); the shells deliver these as well, on the
// desktop and in the browser, the same code for the same key.
#pragma once

namespace skies {

enum EditorKey : int {
    kEditorKeyBackspace = 7,  // deletes the chosen piece, as Delete does
    kEditorKeyDelete = 23,    // deletes the chosen piece; with none chosen, takes the delete tool
    kEditorKeyT = 143,        // test play
    kEditorKeyU = 144,        // undo
    // Ctrl+Z (Cmd+Z on a Mac): one code of its own, since key events carry no modifiers.
    kEditorKeyUndoChord = 200,
};

}  // namespace skies
