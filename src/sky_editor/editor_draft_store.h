// The editor's unfinished sky in the settings store, under a key of its own
// (none of the progress keys), so that it survives a restart. The browser's
// store keeps it for as long as the page's storage lasts.
#pragma once

#include <memory>

#include "sky_editor/editor_draft.h"
#include "sky_editor/sky_editor.h"

namespace engine {
class SettingsStore;
}

namespace skies {

/// The store key of the draft's text (editorDraftText).
inline constexpr char kEditorDraftKey[] = "SkyEditorDraft";

/// The draft saved in `store`; an empty draft when none is saved, or when the saved text is damaged: that text is
/// dropped with one log line, and stays in the store until the next save replaces it.
EditorDraft loadEditorDraft(engine::SettingsStore& store);

/// Writes `draft` under kEditorDraftKey and flushes.
void saveEditorDraft(engine::SettingsStore& store, const EditorDraft& draft);

/// An editor on the draft saved in the installed store (SettingsStore::getInstance()), saving every change of the
/// draft there: the editor the game keeps while the player goes between the editor and its test plays.
std::shared_ptr<SkyEditor> openSavedSkyEditor();

}  // namespace skies
