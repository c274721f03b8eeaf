/*
 * Checks that drawing a body tree visits each parent before its children, with the renderer's tree
 * flag at 1 throughout and back at 0 afterwards.
 */
#include "physics_mode/entity_tree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "physics/globals.h"
#include "physics/recording_entity.h"
#include "physics/test_world.h"
#include "physics_mode/entity.h"

namespace {

TEST(DrawEntityTreeTest, DrawsABodyBeforeItsChildrenWithTheTreeFlagSet) {
    std::vector<std::pair<b2Body*, int>> draws;
    TestWorld world;
    b2Body& root = world.AddBody(0, 0);
    b2Body& first = world.AddBody(0, 0);
    b2Body& firstChild = world.AddBody(0, 0);
    b2Body& second = world.AddBody(0, 0);
    // This child gets no entity, to show that the walk passes over it and still reaches the
    // sibling after it.
    b2Body& noEntity = world.AddBody(0, 0);
    root.m_children = {&first, &noEntity, &second};
    first.m_children = {&firstChild};
    RecordingEntity entities[] = {
        {&root, &draws}, {&first, &draws}, {&firstChild, &draws}, {&second, &draws}};
    for (RecordingEntity& entity : entities) {
        entity.owner->m_userData = &entity;
    }

    DrawEntityTree(g_physicsRenderer, &root);

    // firstChild comes before second: one branch is finished before the next begins.
    const std::vector<std::pair<b2Body*, int>> expected = {
        {&root, 1}, {&first, 1}, {&firstChild, 1}, {&second, 1}};
    EXPECT_EQ(draws, expected);
    EXPECT_EQ(g_physicsRenderer.treeFlag, 0);
}

}  // namespace
