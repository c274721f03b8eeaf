/*
 * Turns the tutorial file's entries into cards, each with a started animation instance, and copies
 * a chosen card's texts and picture into the dialog's child controls. Loading fills the cards, a
 * ShowBy call picks one through FillCard, and Update and Render then animate and draw that card
 * alone. They share the index of the current card, which loading resets to -1, so a card has to be
 * chosen after loading.
 */
#include "dialogs/tutorial_dialog.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "dialogs/control_text.h"
#include "engine/hge.h"
#include "services/media/animation_manager.h"

namespace {

constexpr const char* kTutorialFile = "data/scripts/Game/tutorial.xml";

}  // namespace

CTutorialDialog::~CTutorialDialog() {
    ReleaseCards();
}

void CTutorialDialog::ReleaseCards() {
    // The cards hold the handles, so these go back to the animation manager before the vector is
    // cleared. A handle of -1 marks a card without an instance.
    for (Card& card : cards) {
        if (card.animation != -1) {
            g_animationManager.Release(card.animation, true);
        }
    }
    cards.clear();
    // Update and Render index the cards with this value, so it must not outlive them.
    current = -1;
}

bool CTutorialDialog::Load() {
    CXDialog::Load();
    if (!LoadTutorials()) {
        g_hge->System_Log("Tutorial dialog '%s': no cards from %s", GetName().c_str(), kTutorialFile);
    }
    // A failed read is only logged: the dialog still loads, and with no cards both ShowBy methods
    // return false.
    return true;
}

bool CTutorialDialog::LoadTutorials() {
    ReleaseCards();
    TTutorialDesc file;
    if (!LoadXmlWithPackFallback(kTutorialFile, "Tutorial_Desc", &file)) {
        return false;
    }
    for (TTutorial& entry : file.Array) {
        Card card;
        // Without a background name the sprite stays null, and FillCard then leaves the picture
        // control as it was.
        card.sprite = g_resourceManager != nullptr && !entry.sprite_back.empty()
                          ? g_resourceManager->GetSprite(entry.sprite_back.c_str())
                          : nullptr;
        card.animation = g_animationManager.Create(entry.anim_name.c_str());
        g_animationManager.Start(card.animation, true, false, true);
        // The entry is moved from last, because the lines above still read its names.
        card.desc = std::move(entry);
        cards.push_back(std::move(card));
    }
    return true;
}

bool CTutorialDialog::ShowByGameType(int gameType) {
    const auto found = std::find_if(cards.begin(), cards.end(),
                                    [gameType](const Card& card) { return card.desc.game_type == gameType; });
    if (found == cards.end()) {
        return false;
    }
    FillCard(static_cast<size_t>(found - cards.begin()));
    return true;
}

bool CTutorialDialog::ShowByItemName(const std::string& itemName) {
    const auto found = std::find_if(cards.begin(), cards.end(), [&itemName](const Card& card) {
        return card.desc.inventory_obj == itemName;
    });
    if (found == cards.end()) {
        return false;
    }
    FillCard(static_cast<size_t>(found - cards.begin()));
    return true;
}

// The texts are shown as written in the file, not looked up in the translations.
void CTutorialDialog::FillCard(size_t index) {
    current = static_cast<int>(index);
    const Card& card = cards[index];
    if (CBaseGui* back = FindChild("MainBackGround"); back != nullptr && card.sprite != nullptr) {
        back->SetSprite(card.sprite);
        // The frame index may stem from the previous sprite, so it starts again at the first
        // frame.
        back->cur_frame = 0;
    }
    std::wstring text;
    ToWide(card.desc.text_caption, text);
    SetControlText(FindChild("text_caption"), text);
    ToWide(card.desc.text_description, text);
    SetControlText(FindChild("text_desc"), text);
}

void CTutorialDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (current != -1) {
        g_animationManager.Update(cards[static_cast<size_t>(current)].animation, dt);
    }
}

// The animation follows the card's appear effect about the dialog's centre.
void CTutorialDialog::Render() {
    CXDialog::Render();
    if (current == -1) {
        return;
    }
    // Shifts the corner by half of what the scale takes off: a width of 400 at scale 0.5 moves x
    // by 100, and at scale 1 nothing moves.
    const float x = pos.x + (1.0f - scale) * static_cast<float>(frame_rect.w) / 2.0f;
    const float y = pos.y + (1.0f - scale) * static_cast<float>(frame_rect.h) / 2.0f;
    const int dialogAlpha = GetAlpha();
    g_animationManager.Render(cards[static_cast<size_t>(current)].animation, x, y, 0.0f, &scale,
                              &dialogAlpha);
}
