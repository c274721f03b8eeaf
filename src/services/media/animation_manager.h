// Named frame animations: each name is a sequence of animation parts of one resource script,
// shared by all its users, every user with its own play state. Instances are known by an
// integer handle (-1: none), the physics mode's running parts by a part key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class hgeAnimation;
class hgeResourceManager;

struct AnimationDesc {
    std::string path;  // the ".res" script
    std::string name;
    int refCount = 0;
    hgeResourceManager* resources = nullptr;  // made on first use
    std::vector<std::string> parts;           // never empty
    int currentPart = 0;
    float frameRect[4] = {};  // x, width, y, height of a part when the resources were made
    bool forward = true;
};

struct PartKey {
    const void* owner = nullptr;
    int index = 0;
    AnimationDesc* desc = nullptr;

    bool operator<(const PartKey& other) const;
};

struct PartState {
    const void* owner = nullptr;
    int partIndex = 0;
    int frame = 0;
    float sinceLastFrame = -1.0f;  // -1: the part has not started
    AnimationDesc* desc = nullptr;
    bool playing = false;
    float rotation = 0.0f;
    float x = 0.0f, y = 0.0f;
    bool forward = true;
    float hold = 0.0f;
};

struct DrawRecord {
    AnimationDesc* desc = nullptr;
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    int frame = 0;
    int partIndex = 0;
    bool playing = false;
    float hotX = 0.0f, hotY = 0.0f;
    float rectX = 0.0f, rectWidth = 0.0f, rectY = 0.0f, rectHeight = 0.0f;
};

class CAnimationManager {
public:
    struct Instance {
        PartState* state = nullptr;
        PartKey key;
    };

    void LoadAnimations(const char* path);
    // Frees every description's resources and forgets the declarations.
    void ReleaseAll();
    // Null for an undeclared name; each success holds one more reference.
    AnimationDesc* AcquireAnimation(const char* name);

    // -1 for an undeclared name.
    int Create(const char* name);
    bool Start(int handle, bool wanted, bool restart, bool fromStart);
    // Back to the first frame; a playing instance goes on playing.
    void Stop(int handle);
    // Applies to every user of the name: the mode belongs to the shared animations.
    void SetLooping(int handle, bool loop);
    // HasRunEnded then tells whether this step ended the sequence; -1 leaves it as it was.
    void Update(int handle, float dt);
    [[nodiscard]] bool HasRunEnded() const { return sequenceEnded; }
    void Render(int handle, float x, float y, float rotation, const float* scale, const int* alpha);
    hgeAnimation* GetInstanceFrameSprite(int handle, AnimationDesc** desc);
    // Jumps a playing instance to its last frame.
    void ReleaseInstancePart(int handle);
    // The caller's handle becomes -1; false for -1.
    bool Release(int& handle, bool force);

    PartState* AcquirePart(const PartKey& key);
    // A running part of the physics mode; the key stays empty for an undeclared name.
    void AcquireInstance(PartKey* key, const char* name, float x, float y, float rotation, const void* owner);
    bool PlayPart(const PartKey& key, bool wanted, bool restart);
    bool PlayPartOnce(const PartKey& key);
    void UpdatePart(const PartKey& key, float dt);
    void RenderPart(const PartKey& key, float x, float y, float rotation, const float* scale,
                    const int* alpha);
    // The part with the whole colour on its vertices (a tinted body), unscaled.
    void RenderPartTinted(const PartKey& key, float x, float y, float rotation, uint32_t colour);
    void RemovePart(const PartKey& key);
    void FlushReleased();
    // The physics renderer's drawing of every running part.
    void UpdateParts();
    hgeAnimation* GetPartAnimation(const PartKey& key);
    hgeAnimation* GetAnimationPart(const char* name, int index);
    void PlayNamed(const char* name);
    bool IsNamedPlaying(const char* name);

    int reserved = 0;
    std::string scriptPath = "data/Scripts/Animations/Animations.xml";
    std::map<std::string, AnimationDesc> descriptions;
    std::map<PartKey, PartState> partStates;
    std::map<PartKey, PartState> runningParts;
    int nextRunningIndex = 1000;
    std::vector<DrawRecord> drawRecords;
    std::map<int, Instance> instances;
    int nextHandle = 0;
    bool sequenceEnded = false;

private:
    // The animation of a part of the description; null when missing.
    static hgeAnimation* PartAnimation(const AnimationDesc* desc, int part);
    static void ResetParts(AnimationDesc* desc);
    bool FillPartState(AnimationDesc* desc, PartState* state);
    PartState* FindState(const PartKey& key);
    void DrawPart(const PartKey& key, float x, float y, float rotation, float s, uint32_t colour);
    Instance* FindInstance(int handle);
    // The state's current part animation, set up from the state; null when missing.
    hgeAnimation* ApplyPartState(const PartState& state);
    void StorePartState(PartState* state);
    void StepSequence(AnimationDesc* desc, float dt);
    void ContinueSequence(AnimationDesc* desc, hgeAnimation* ended, float dt);
};

// Built before start-up; its declarations are released at shutdown.
extern CAnimationManager g_animationManager;
// Set by the hidden-object controller while it frees a location's resources: releasing the
// last reference of a named animation then frees its resources.
extern bool g_freeAnimationsOnRelease;
// The physics renderer's pause flag, set from the start and again when the physics world
// goes; the renderer copies it from the physics manager each pass. While set the animation
// manager records no drawn parts: the physics pass is what empties the records.
extern bool g_physicsRenderPaused;

void InitAnimations();
bool MakeAnimPartKey(AnimationDesc* desc, const void* owner, int index, PartKey* key);
// Each frame: every running part steps; those that stopped playing are removed.
void UpdateRunningParts(float dt);
// Empties the draw records (their storage stays) and returns where they ended.
DrawRecord* TakeFrameChanged();
