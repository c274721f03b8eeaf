#include "hidden_object/coincidence_objects.h"

#include "core/localization_table.h"
#include "gui/list_box.h"
#include "gui/text.h"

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
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
    if (m_rightMenu != nullptr) {
        m_placeDesc = dynamic_cast<CText*>(m_rightMenu->FindChild("place_desc"));
    }
    if (m_placeDesc != nullptr) {
        m_placeDesc->SetText(g_localizationTable.Localize(m_description.c_str()));
    }
    return true;
}

void CCoincidenceObjects::Update(float dt) {
    CFindObject::Update(dt);
    HideSearchList();
}

void CCoincidenceObjects::HideSearchList() {
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
    if (m_placeDesc != nullptr) {
        m_placeDesc->SetVisible(true);
    }
}
