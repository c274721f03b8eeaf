#include "dialogs/hint_behavior.h"

CHintBehavior g_hintBehavior;

void CHintBehavior::Update(float) {}
