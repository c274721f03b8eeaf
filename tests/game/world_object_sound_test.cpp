// The state sounds of a world object on the real sound manager, whose threads run.
#include <gtest/gtest.h>

#include <memory>

#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/sprite_world_object.h"
#include "services/media/sound_fixture.h"
#include "services/media/sound_manager.h"
#include "services/media/sound_play.h"

namespace {

class WorldObjectSounds : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // State 0 gets a one-shot sound, state 1 a looped one and state 2 a set with one entry, so
        // two advances reach all three kinds.
        Declare({{"drop", 2.0, ""}, {"wind", 2.0, ""}, {"bird", 2.0, ""}});
        desc_.states.resize(3);
        desc_.states[0].sound_fx = "drop";
        desc_.states[1].sound_fx = "wind";
        desc_.states[1].loop_sound = true;
        TSoundDesc bird;
        bird.name = "bird";
        desc_.states[2].sound_desc.sounds.push_back(bird);
        object_ = std::make_unique<CSpriteWorldObject>();
        ASSERT_TRUE(object_->SetDescriptor(&desc_));
    }
    void TearDown() override {
        // The object must go before the base fixture is torn down. The flag is global, so it is
        // cleared for the next test whatever this one left in it.
        object_.reset();
        g_bulkDeleteInProgress = false;
        SoundTest::TearDown();
    }

    // Declared before object_, which is given its address, so it is destroyed after it.
    THidingObjectDesc desc_;
    std::unique_ptr<CSpriteWorldObject> object_;
};

TEST_F(WorldObjectSounds, StateSoundsStartAndStopWithTheState) {
    object_->AdvanceState(false);
    ASSERT_EQ(object_->oneShotChannels.size(), 1u);
    const int drop = *object_->oneShotChannels.begin();
    EXPECT_TRUE(sounds.IsChannelPlaying(drop));
    const int wind = object_->loopChannel;
    ASSERT_GT(wind, 0) << "the state entered loops its sound";
    EXPECT_TRUE(sounds.IsChannelPlaying(wind));

    object_->AdvanceState(false);
    EXPECT_FALSE(sounds.IsChannelPlaying(wind));
    EXPECT_EQ(object_->loopChannel, -1);
    // A reference into desc_, because the running flag is kept in the description itself.
    TSoundDesc& bird = desc_.states[2].sound_desc.sounds[0];
    object_->UpdateStateSounds(0.1f);
    EXPECT_TRUE(bird.running) << "a sound of the state's set starts once its wait is over";
    object_->UpdateStateSounds(0.1f);
    EXPECT_TRUE(IsSoundDescPlaying(bird)) << "and plays on its next update";
    EXPECT_TRUE(bird.running);
    object_->PrepareStates();
    EXPECT_FALSE(bird.running);
    EXPECT_FALSE(IsSoundDescPlaying(bird));
    EXPECT_TRUE(sounds.IsChannelPlaying(drop)) << "a one-shot sound is left to finish";
}

TEST_F(WorldObjectSounds, BulkDeletionStopsOneShotSounds) {
    // Just the flag differs between the passes: without it the sound outlives its object, with it
    // the sound ends with the object.
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk);
        object_ = std::make_unique<CSpriteWorldObject>();
        ASSERT_TRUE(object_->SetDescriptor(&desc_));
        object_->AdvanceState(false);
        // Copied out, because the object that holds the set is gone when the channel is checked.
        const int drop = *object_->oneShotChannels.begin();
        g_bulkDeleteInProgress = bulk;
        object_.reset();
        g_bulkDeleteInProgress = false;
        EXPECT_EQ(sounds.IsChannelPlaying(drop), !bulk);
        // The first pass leaves the sound playing, so it is stopped here before the next one
        // starts its own.
        sounds.StopSound(drop);
    }
}

}  // namespace
