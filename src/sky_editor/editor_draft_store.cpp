/*
 * Loads and saves the editor's draft as text in the settings store. openSavedSkyEditor ties the
 * two together: it starts an editor from the saved draft, then has each reported change written
 * back.
 */
#include "sky_editor/editor_draft_store.h"

#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace skies {

EditorDraft loadEditorDraft(engine::SettingsStore& store) {
    const std::string text = store.getStringForKey(kEditorDraftKey);
    EditorDraft draft;
    if (text.empty()) return draft;
    std::string reason;
    if (!readEditorDraftText(text, draft, reason)) {
        ENGINE_LOGW("skies", "the saved sky draft is dropped: %s", reason.c_str());
        return {};
    }
    return draft;
}

void saveEditorDraft(engine::SettingsStore& store, const EditorDraft& draft) {
    store.setStringForKey(kEditorDraftKey, editorDraftText(draft));
    store.flush();
}

std::shared_ptr<SkyEditor> openSavedSkyEditor() {
    auto editor = std::make_shared<SkyEditor>(loadEditorDraft(*engine::SettingsStore::getInstance()));
    // Captures nothing and looks the store up at each change, so a save goes to the store
    // installed at that time.
    editor->setChangeListener(
        [](const EditorDraft& draft) { saveEditorDraft(*engine::SettingsStore::getInstance(), draft); });
    return editor;
}

}  // namespace skies
