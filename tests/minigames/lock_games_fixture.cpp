/*
 * Supplies the pictures, loading steps and slot data shared by the lock, block and swap game
 * tests. The pictures are added to the in-memory resource files, and a game built by Start is then
 * described, given its owner record and loaded before Init runs. KeySlots and KeySlotsXml express
 * the same slot values, once as a record and once as description text.
 */
#include "lock_games_fixture.h"

#include <gtest/gtest.h>

#include "core/mouse.h"

namespace {

constexpr char kLockSprites[] = R"(
Texture tex_solid { filename = "t/solid.png" }
Sprite key_shape { texture = tex_solid rect = 0,0,80,20 }
Sprite pin { texture = tex_solid rect = 0,0,16,40 }
Sprite icon { texture = tex_solid rect = 0,0,20,20 }
Sprite block_v { texture = tex_solid rect = 0,0,40,80 }
Sprite block_h { texture = tex_solid rect = 0,0,80,40 }
Sprite tile { texture = tex_solid rect = 0,0,40,40 }
)";

std::string VectorXml(const char* name, hgeVector v) {
    return std::string("<") + name + "><x>" + std::to_string(v.x) + "</x><y>" + std::to_string(v.y) + "</y></" +
           name + ">";
}

}  // namespace

TUniVec KeySlots(hgeVector slotA, hgeVector slotB, float travel) {
    TUniVec entry;
    entry.vec_value = slotA;
    entry.float_value = travel;
    entry.vec_value2 = slotB;
    return entry;
}

std::string KeySlotsXml(hgeVector slotA, hgeVector slotB, float travel) {
    return "<int_vec_array><value>" + VectorXml("vec_value", slotA) + "<float_value>" + std::to_string(travel) +
           "</float_value>" + VectorXml("vec_value2", slotB) + "</value></int_vec_array>";
}

void LockGameTest::AddPictures() {
    // One plain 128 by 128 texture serves all the sprites, as none of their rectangles reaches
    // beyond 80 pixels.
    Files()["t/solid.png"] = PatternPng(128, 128, [](int, int) { return kBlue; });
    Files()[kRes] += kLockSprites;
}

void LockGameTest::TearDown() {
    // The game is destroyed while everything the base fixture set up still stands.
    game_.reset();
    WordGameTest::TearDown();
}

hgeVector LockGameTest::Mouse() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

void LockGameTest::Load(const std::string& description, int gameType, std::vector<TUniVec> settings) {
    Describe("TWordsDesc", description);
    record_.game_type = gameType;
    record_.uni_struct = std::move(settings);
    Own(*game_, {});
    ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(game_->Init());
}
