// The find game whose search list shows at most four silhouette pictures (the descriptions'
// "sprite_silhouette") in place of names; its entries name descriptions, and its finds are
// counted by description name.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CFindSilhouette : public CFindObject {
public:
    CFindSilhouette();
    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsRegisteredGlobal(const std::string& name) override;
    void BuildObjectListText(const THidingObjectDesc* desc, CBaseListBox* listBox, int wanted) override;
    [[nodiscard]] int GetObjectFindCount(const THidingObjectDesc* desc) override;
    void OnObjectFound(CWorldObject* object) override;

    // The world objects of the description; false when there is none.
    virtual bool CountObjectsOfDesc(const THidingObjectDesc* desc, int* count);

private:
    void UseSilhouetteLayout();
};
