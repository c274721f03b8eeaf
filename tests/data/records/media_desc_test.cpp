/*
 * Tests the records for cursors, wind, movies, layered scenes, particles and animations. Each
 * reading case parses a short XML text and compares the members it gives as well as some it leaves
 * out, which must keep their initial values. Other texts lack a required member and must make the
 * read return false. Two cases also look at the names a record writes, to show which members
 * appear in the text even when nothing has changed them.
 */
#include "data/records/media_desc.h"

#include <gtest/gtest.h>

#include "record_fill.h"

namespace {

TEST(CursorsDesc, ReadsItsCursors) {
    TCursorsDesc desc;
    ASSERT_TRUE(ReadText(R"(<cursors_desc><cursors size="2">
        <cursor><name>arrow</name><path>Data/Cursors/arrow.cur</path><delta><x>1</x><y>2</y></delta></cursor>
        <cursor><path>Data/Cursors/busy.ani</path></cursor>
    </cursors></cursors_desc>)",
                         &desc));
    ASSERT_EQ(desc.cursors.size(), 2u);
    EXPECT_EQ(desc.cursors[0].name, "arrow");
    EXPECT_EQ(desc.cursors[0].delta, hgeVector(1, 2));
    // This cursor has neither name nor delta and is still accepted; its path is enough.
    EXPECT_EQ(desc.cursors[1].path, "Data/Cursors/busy.ani");
    // Reading fills in the description alone, so the handle stays null until something else sets
    // it.
    EXPECT_EQ(desc.cursors[1].handle, nullptr);
}

TEST(WindStruct, ReadsAWind) {
    TWindStruct wind;
    ASSERT_TRUE(ReadText(R"(<Wind><Sprites size="1"><action>leaf.png</action></Sprites>
        <density>4</density><gravity><x>0.5</x><y>-1</y></gravity><nostandart>1</nostandart>
        <rect><left>1</left><top>2</top><right>3</right><bottom>4</bottom></rect></Wind>)",
                         &wind));
    EXPECT_EQ(wind.Sprites, std::vector<std::string>{"leaf.png"});
    EXPECT_EQ(wind.density, 4);
    // The text has no coeff_speed and no max_alpha; 10 and 255 are the initial values of a wind.
    EXPECT_EQ(wind.coeff_speed, 10.0f);
    EXPECT_EQ(wind.gravity, hgeVector(0.5f, -1));
    EXPECT_TRUE(wind.nostandart);
    EXPECT_EQ(wind.rect.bottom, 4);
    EXPECT_EQ(wind.max_alpha, 255.0f);
}

TEST(WindStruct, RequiredMembersFailTheFile) {
    // Each text leaves out one of density, gravity and Sprites and gives the other two, so no case
    // can fail because of a second omission.
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"no density", "<Wind><Sprites/><gravity><x>0</x><y>1</y></gravity></Wind>"},
        {"no gravity", "<Wind><Sprites/><density>1</density></Wind>"},
        {"no sprites", "<Wind><density>1</density><gravity><x>0</x><y>1</y></gravity></Wind>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWindStruct wind;
        EXPECT_FALSE(ReadText(c.xml, &wind));
    }
}

TEST(MovieDescStr, ReadsTheDeclarations) {
    TMovieDescStr movies;
    ASSERT_TRUE(ReadText(R"(<Movies><Movies_array size="2">
        <Movie><Name>intro</Name><Dir>Data/Movies/intro.xml</Dir></Movie>
        <Movie><Name>fire</Name><Dir>Data/Movies/fire.xml</Dir></Movie>
    </Movies_array></Movies>)",
                         &movies));
    ASSERT_EQ(movies.Movies_array.size(), 2u);
    EXPECT_EQ(movies.Movies_array[1].Name, "fire");
    EXPECT_EQ(movies.Movies_array[1].Dir, "Data/Movies/fire.xml");

    TMovieDescStr empty;
    // The array element is required, so a document with a bare root is an error and not an empty
    // list of movies.
    EXPECT_FALSE(ReadText("<Movies/>", &empty));
}

TEST(TarvicMovie, ReadsLayersActionsAndSound) {
    TTarvicMovie movie;
    ASSERT_TRUE(ReadText(R"(<Scene><life_time>3.5</life_time><fast_stop>1</fast_stop><Layers size="1"><Layer>
        <sprite>spt_logo</sprite><hot_spot>1</hot_spot><enable_time>0.5</enable_time><life_time>2</life_time>
        <alpha_enable_coeff>200</alpha_enable_coeff><alpha_disable_coeff>50</alpha_disable_coeff>
        <max_alpha>128</max_alpha><loop>1</loop>
        <affine_behavior size="1"><action><type>rotate</type><coeff>1.5</coeff><rotation>90</rotation></action></affine_behavior>
        <sound><name>snd_logo</name><loop>1</loop></sound>
    </Layer></Layers></Scene>)",
                         &movie));
    EXPECT_EQ(movie.life_time, 3.5f);
    EXPECT_TRUE(movie.fast_stop);
    ASSERT_EQ(movie.Layers.size(), 1u);
    const TLayerMovie& layer = movie.Layers[0];
    EXPECT_EQ(layer.sprite, "spt_logo");
    EXPECT_TRUE(layer.hot_spot);
    EXPECT_EQ(layer.alpha_disable_coeff, 50.0f);
    EXPECT_EQ(layer.max_alpha, 128.0f);
    EXPECT_TRUE(layer.loop);
    ASSERT_EQ(layer.affine_behavior.size(), 1u);
    EXPECT_EQ(layer.affine_behavior[0].type, "rotate");
    EXPECT_EQ(layer.affine_behavior[0].rotation, 90.0f);
    EXPECT_EQ(layer.sound.name, "snd_logo");
    EXPECT_TRUE(layer.sound.loop);
    // The sound element gives a name and a loop flag but no channel, which leaves -1.
    EXPECT_EQ(layer.sound.loop_channel, -1);
}

TEST(TarvicMovie, WithoutLifeTimeFails) {
    TTarvicMovie movie;
    // Layers is present with size 0 and fast_stop is given, so the missing life_time is the one
    // reason for the failure.
    EXPECT_FALSE(ReadText(R"(<Scene><fast_stop>1</fast_stop><Layers size="0"/></Scene>)", &movie));
}

TEST(LayerMovie, InitialLayerCarriesOnlyItsRequiredMembers) {
    // These six are written even at their initial values, because a text without them would not
    // read back. The sprite, loop and sound of an untouched layer are left out.
    const std::vector<std::string> required = {"hot_spot",           "enable_time",         "life_time",
                                               "alpha_enable_coeff", "alpha_disable_coeff", "max_alpha"};
    EXPECT_EQ(WrittenNames(TLayerMovie{}), required);
}

TEST(SceneMagicParticles, AbsentLoopLoopsAndIsWrittenBack) {
    TSceneMagicParticles scene;
    ASSERT_TRUE(ReadText(R"(<ParticlesScene><middle_layer size="1"><instance>
        <name>fx_fire</name><position><x>10</x><y>20</y></position>
        <period_time_min_limit>1</period_time_min_limit><period_time_max_limit>2</period_time_max_limit>
    </instance></middle_layer></ParticlesScene>)",
                         &scene));
    EXPECT_TRUE(scene.lower_layer.empty());
    ASSERT_EQ(scene.middle_layer.size(), 1u);
    const TMagicParticleDescStruct& entry = scene.middle_layer[0];
    EXPECT_EQ(entry.name, "fx_fire");
    // The entry has no loop element, so a particle loops unless its text turns that off.
    EXPECT_TRUE(entry.loop);
    EXPECT_EQ(entry.period_time_max_limit, 2.0f);
    EXPECT_EQ(entry.emitter, -1);

    // The loop name appears here although the entry was read without one and still has its initial
    // value. A writer that skipped it would also skip a false, which would then read back as true.
    // The untouched emitter, -1, is left out.
    const std::vector<std::string> written = {"name", "position", "loop", "period_time_min_limit",
                                              "period_time_max_limit"};
    EXPECT_EQ(WrittenNames(entry), written);
}

TEST(SceneAnimations, ReadsItsObjects) {
    TSceneAnimations animations;
    ASSERT_TRUE(ReadText(R"(<Animations><Objects size="1"><object><name>bird</name>
        <position><x>5</x><y>6</y></position><rotation>0</rotation><hide>0</hide><type>1</type>
        <anim_idle>2.5</anim_idle></object></Objects></Animations>)",
                         &animations));
    ASSERT_EQ(animations.Objects.size(), 1u);
    EXPECT_EQ(animations.Objects[0].name, "bird");
    EXPECT_EQ(animations.Objects[0].type, 1);
    EXPECT_EQ(animations.Objects[0].anim_idle, 2.5f);

    TSceneAnimations none;
    // Objects is required, as Movies_array is for the movies.
    EXPECT_FALSE(ReadText("<Animations/>", &none));
}

}  // namespace
