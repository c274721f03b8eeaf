#include "dialogs/hint_behavior.h"

#include "core/engine/resource_manager.h"

CHintBehavior g_hintBehavior;

void HintNoteDialogShown(const std::string& name) {
    g_hintShownDialogs.insert(name);
}

void HintNoteDialogClosed(const std::string& name) {
    g_hintClosedDialogs.insert(name);
}

void HintNoteClickedButton(const std::string& name) {
    g_hintClickedButtons.insert(name);
}

void HintNoteFoundObject(const std::string& type) {
    g_hintFoundObject = type;
}

void HintNoteDragCombiObject(const std::string& type) {
    g_hintDragCombiObject = type;
}

void HintNoteCreatedCombiObject(const std::string& type) {
    g_hintCreatedCombiObject = type;
}

void HintNoteCombinedInventoryObject(const std::string& name) {
    g_hintCombinedInventoryObject = name;
}

CHintBehavior::CHintBehavior() = default;
CHintBehavior::~CHintBehavior() = default;

bool CHintBehavior::Load(const std::string&, const std::string&, CBaseGame*) {
    Clear();
    return false;
}

void CHintBehavior::Update(float) {}

void CHintBehavior::BindSplashButtons() {}

void CHintBehavior::Clear() {
    m_blocks.Blocks.clear();
    m_resources.reset();
}
