// The find game played in batches: an object may be found only while it is on the search
// list or a listed object depends on it; a completed batch is followed by a pause of 1.4 s,
// after which the list is built anew from the "finds" parameter. The game is done once no
// object has a state left that asks for "serial_xo_accept".
#pragma once

#include "hidden_object/find_game/find_object.h"

class CSerialXO : public CFindObject {
public:
    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsCompleted() override;
    [[nodiscard]] bool IsJustCompleted() override { return m_objectsDone; }
    [[nodiscard]] bool ListsAllObjects() override { return false; }
    void OnFindsUpdated() override;
    [[nodiscard]] bool CanUseObject(CWorldObject* object, bool flag) override;
    [[nodiscard]] bool CanFindObject(CWorldObject* object) override;

    // No object of this game has "serial_xo_accept" in its current state or a later one.
    [[nodiscard]] bool NoSerialAcceptLeft() const;

    bool m_objectsDone = false;  // the last frame found the game done
    float m_batchPause = 0.0f;   // seconds left of the pause after a batch
    bool m_batchComplete = false;

private:
    void ClearCompletion();
    void StartNextBatch();
};
