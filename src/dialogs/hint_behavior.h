// The hint-behaviour engine: opens and closes the hint window on the player's actions.
#pragma once

class CHintBehavior {
public:
    // Not built yet: there are no blocks to step.
    void Update(float dt);
};

// Built before start-up; lives for the whole run.
extern CHintBehavior g_hintBehavior;
