// One picture, particle effect, animation or layered movie of a story conversation: a copy
// of its file entry with what the conversation dialog made for it. The file's records are
// never changed.
#pragma once

#include <memory>
#include <vector>

#include "data/records/image_desc.h"
#include "services/media/layered_movie.h"
#include "services/media/theora_object.h"

class hgeResourceManager;
class hgeSprite;

struct MovieDeleter {
    void operator()(CLayeredMovie* movie) const { DestroyLayeredMovie(movie); }
};

struct ConversationImage {
    explicit ConversationImage(const TImage& entry) : desc(entry) {}

    TImage desc;
    hgeSprite* sprite = nullptr;              // of the conversation's resources
    std::unique_ptr<CTheoraObject> talkClip;  // "video_conversation", played once
    std::unique_ptr<CTheoraObject> loopClip;  // "video_loop", takes over when the first ends
    bool videoOn = false;
    std::unique_ptr<CLayeredMovie, MovieDeleter> movie;
};

using ImageList = std::vector<ConversationImage>;

// The channel of the image's sound (looped first); -1 or 0 when none.
[[nodiscard]] int ImageChannel(const ConversationImage& image);
// Adds a copy of the entry when its sprite is in the resources; logs and drops it otherwise.
ConversationImage* AddSpriteImage(ImageList& list, const TImage& entry, hgeResourceManager& resources);
// Both clips opened, the first started, the second set to loop.
void StartClips(ConversationImage& image);
void StopSounds(ImageList& list);
void DeleteClips(ImageList& list);
// Advances the playing clips; with restartLoop an image whose clips both ended starts its
// looping clip, and loses its video when that does not play either.
void AdvanceClips(ImageList& list, float dt, bool restartLoop);
// The elapsed time and the fade of each image, its sound stopped once it has faded out.
void StepImageFades(ImageList& list, float dt);
// Both clips at the image's positions with the alpha.
void RenderClips(ConversationImage& image, int alpha);
// Particle emitters and animations of the list are released; the list is emptied.
void ReleaseEffects(ImageList& list);
// A copy of each entry with an emitter made by its name; entries without one are logged and left out.
void CreateImageEmitters(ImageList& list, const std::vector<TImage>& entries);
// A started animation made by the entry's name; -1, logged, when there is none.
[[nodiscard]] int StartImageAnimation(const TImage& entry);
// A copy of each entry with a started animation made by its name; entries without one are
// logged and left out.
void CreateImageAnimations(ImageList& list, const std::vector<TImage>& entries);
// Each emitter's clock runs; it starts once its "start_time" has passed.
void StepParticles(ImageList& list, float dt);
// Drawn at their positions; a particle entry still without an emitter gets one first.
void RenderImageParticles(ImageList& list);
void RenderImageAnimations(const ImageList& list);
void RenderImageMovies(const ImageList& list);
