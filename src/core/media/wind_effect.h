// Wind: leaves and particles blown across a scene.
#pragma once

class CWindEffect {
public:
    // Not built yet: there are no particles to move.
    void Update(float dt);
};

// Not built yet: no wind is declared.
void LoadWindDeclarations();
