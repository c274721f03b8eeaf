#include "hidden_object/find_game/coincidence_objects.h"

#include "hidden_object/find_game/place_description.h"

namespace {

// The variant that shows the remaining-objects counter.
constexpr int kCounterVariant = 3;

}  // namespace

CCoincidenceObjects::CCoincidenceObjects() {
    m_findVariant = kCounterVariant;
}

bool CCoincidenceObjects::Init() {
    // The find game's own set-up decides nothing here: its result is not this game's.
    static_cast<void>(CFindObject::Init());
    m_placeDesc = BindPlaceDescription(*this);
    return true;
}

void CCoincidenceObjects::Update(float dt) {
    CFindObject::Update(dt);
    ShowPlaceDescription(*this, m_placeDesc);
}
