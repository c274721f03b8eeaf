/*
 * Checks that the looped sound of a movie layer lives exactly as long as the layer, or as the
 * movie if that ends first. The fixture writes a scene with two sound layers and a movie list to
 * disk, loads them through the library and updates the movie on every frame. The tests then watch
 * the channel number in each layer's sound description, where -1 means that nothing plays.
 */
#include <fstream>
#include <memory>
#include <string>

#include "data/records/globals.h"
#include "services/media/layered_movie.h"
#include "sound_fixture.h"

namespace {

std::string SoundLayer(const char* sound, float enable, float life) {
    return "<Layer><hot_spot>0</hot_spot><enable_time>" + std::to_string(enable) +
           "</enable_time><life_time>" + std::to_string(life) +
           "</life_time><alpha_enable_coeff>100</alpha_enable_coeff><alpha_disable_coeff>100</"
           "alpha_disable_coeff>"
           "<max_alpha>255</max_alpha><sound><name>" +
           sound + "</name><loop>1</loop></sound></Layer>";
}

class LayeredMovieSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        g_gameParams = {};
        Declare({{"Hum", 5.0, ""}, {"Chime", 5.0, ""}});
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the library loads it. Hum lasts from 0 to 0.5 s and Chime starts at 0.25 s, so
        // the two overlap.
        std::ofstream(folder + "/scene.xml") << "<Scene><life_time>100</life_time><Layers>" +
                                                    SoundLayer("Hum", 0.0f, 0.5f) +
                                                    SoundLayer("Chime", 0.25f, 100.0f) + "</Layers></Scene>";
        std::ofstream(folder + "/Declared.xml") << "<Movies><Movies_array><Movie><Name>sounds</Name><Dir>" +
                                                       folder + "/scene.xml</Dir></Movie>" +
                                                       "</Movies_array></Movies>";
        ASSERT_TRUE(library_.Load((folder + "/Declared.xml").c_str()));
        movie_ = library_.CreateMovie("sounds");
        ASSERT_NE(movie_, nullptr);
        everyFrame = [this](float dt) { movie_->Update(dt); };
    }
    void TearDown() override {
        // The movie goes before the sound fixture, since destroying it stops channels. After a
        // test that destroyed it already, the pointer is null here.
        DestroyLayeredMovie(movie_);
        SoundTest::TearDown();
    }

    // Runs frames until the condition holds; false when it never does.
    bool FramesUntil(const std::function<bool()>& condition) {
        // The condition is tested before each frame, so one that already holds runs none; the
        // limit keeps a failing test from hanging.
        for (int frame = 0; frame < 200 && !condition(); ++frame) {
            RunFrames(1);
        }
        return condition();
    }

    CMovieLibrary library_;
    CLayeredMovie* movie_ = nullptr;
};

TEST_F(LayeredMovieSoundTest, LayerSoundsStartWithTheLayerAndStopWithItOrTheMovie) {
    const TSoundDesc& hum = movie_->layers[0].sound;
    const TSoundDesc& chime = movie_->layers[1].sound;
    EXPECT_EQ(hum.loop_channel, -1) << "nothing plays before the first update";
    ASSERT_TRUE(FramesUntil([&] { return hum.loop_channel != -1; }));
    const int humChannel = hum.loop_channel;
    ASSERT_GT(humChannel, 0);
    EXPECT_TRUE(sounds.IsChannelPlaying(humChannel));
    EXPECT_EQ(chime.loop_channel, -1) << "the second layer is not enabled yet";

    ASSERT_TRUE(FramesUntil([&] { return chime.loop_channel > 0; }));
    ASSERT_TRUE(FramesUntil([&] { return movie_->layers[0].disabled; }));
    EXPECT_EQ(hum.loop_channel, -1);
    EXPECT_FALSE(sounds.IsChannelPlaying(humChannel));
    // Copied because the description belongs to the movie and is gone once the movie is destroyed.
    const int chimeChannel = chime.loop_channel;
    EXPECT_TRUE(sounds.IsChannelPlaying(chimeChannel));

    DestroyLayeredMovie(movie_);
    movie_ = nullptr;
    EXPECT_FALSE(sounds.IsChannelPlaying(chimeChannel));
}

}  // namespace
