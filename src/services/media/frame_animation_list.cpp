/*
 * Steps every listed animation handle by the same dt through the shared animation manager.
 */
#include "services/media/frame_animation_list.h"

#include "services/media/animation_manager.h"

CFrameAnimationList g_frameAnimations;

void CFrameAnimationList::Update(float dt) {
    for (const int handle : handles) {
        g_animationManager.Update(handle, dt);
    }
}
