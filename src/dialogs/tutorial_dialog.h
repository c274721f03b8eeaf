// The tutorial cards "tutorial_splash" and "tutorial_hint_splash" of the hidden-object
// screen: a caption, a description, a background and an animation, chosen from the entries
// of "data/scripts/Game/tutorial.xml" by game type or by inventory item name. The caller
// chooses the entry, then opens the dialog.
#pragma once

#include <string>
#include <vector>

#include "data/records/dialog_desc.h"
#include "gui/dialog.h"

class hgeSprite;

class CTutorialDialog : public CXDialog {
public:
    // An entry of the file with what it shows.
    struct Card {
        TTutorial desc;
        hgeSprite* sprite = nullptr;  // the global resource manager's; not owned
        int animation = -1;
    };

    CTutorialDialog() = default;
    ~CTutorialDialog() override;

    bool Load() override;
    void Update(float dt) override;
    void Render() override;

    // The first entry of that game type becomes the card; false when none has it.
    bool ShowByGameType(int gameType);
    // The first entry of exactly that item name becomes the card; false when none has it.
    bool ShowByItemName(const std::string& itemName);
    // Reads the tutorial file; false, with no entries, when it is missing or malformed.
    [[nodiscard]] bool LoadTutorials();

    [[nodiscard]] const std::vector<Card>& Cards() const { return cards; }
    // The position of the current entry in the file; -1 before one is chosen.
    [[nodiscard]] int CurrentCard() const { return current; }

private:
    void ReleaseCards();
    void FillCard(size_t index);

    std::vector<Card> cards;
    int current = -1;
};
