// The keys the sky editor answers to, as the engine delivers them
// (engine/event.h; the shells' key table names which key is which, on the
// desktop and in the browser alike). The back key (Escape) leaves the editor.
#pragma once

#include "engine/event.h"

namespace skies {

enum EditorKey : int {
    kEditorKeyBackspace = engine::KEY_BACKSPACE,  // deletes the chosen piece, as Delete does
    kEditorKeyDelete = engine::KEY_DELETE,        // deletes the chosen piece; with none chosen, takes the delete tool
    kEditorKeyT = engine::KEY_T,                  // test play
    kEditorKeyU = engine::KEY_U,                  // undo
    kEditorKeyUndoChord = engine::KEY_UNDO,       // Ctrl+Z (Cmd+Z on a Mac): undo
};

}  // namespace skies
