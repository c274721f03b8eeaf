// A world object drawn as animation instances of the animation service: one main and one
// second instance chosen from the description's animation bindings.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/world_object.h"

class CAnimWorldObject : public CWorldObject {
public:
    ~CAnimWorldObject() override;

    bool SetDescriptor(THidingObjectDesc* desc) override;
    void ReleaseResources() override {}
    void Render() override;
    void Update(float dt) override;
    [[nodiscard]] bool HitTest(float, float) override { return false; }
    void SetAnimParamA(float value) override { animParamA = value; }
    [[nodiscard]] float GetAnimParamA() const override { return animParamA; }
    void SetAnimParamB(float value) override { animParamB = value; }
    [[nodiscard]] float GetAnimParamB() const override { return animParamB; }

    [[nodiscard]] virtual bool IsAnimated() const { return true; }
    [[nodiscard]] virtual float GetDrawScale() const { return drawScale; }
    // The instances of every binding; the last binding named "idle", "selected", "over"
    // or "over_artefact" gives the main and second instances.
    virtual void BuildAnimations();
    virtual void FreeEmitters();
    // Render with percentX per cent of the width of the main and second frames cut off on
    // the left (direction.x > 0) or the right (direction.x < 0), and percentY per cent of
    // their height off the bottom (direction.y > 0) or the top (direction.y < 0); the rest
    // stays where the whole frame is drawn. Nothing while the main instance has no frame.
    void RenderClipped(float percentX, float percentY, const hgeVector& direction);

    bool started = false;
    int animPhase = 0;  // 0 waiting for the start delay, 1 animating
    float animParamA = 0.0f;
    float animParamB = 0.0f;  // the start delay, counted down
    std::map<std::string, std::pair<std::vector<int>, std::vector<int>>> bindings;
    int mainAnim = -1;
    int secondAnim = -1;

private:
    // Instances of the names, shared with earlier ones of the same name in made.
    std::vector<int> MakeInstances(const std::vector<std::string>& names, bool main,
                                   std::map<std::string, int>* made, int* chosen);
    // Every instance made, also those of an entry whose name a later entry took over in
    // bindings: without them a repeated name would never give its first instances back.
    std::set<int> madeAnims;
};
