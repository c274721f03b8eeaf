// A headless engine per test, logging into the test's temporary folder, with helpers that
// draw into a render target and read its pixels back through the engine interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/hge.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws into a new width x height target cleared to `clear`; returns its pixels as ARGB.
    std::vector<uint32_t> Render(int width, int height, uint32_t clear, const std::function<void()>& draw,
                                 bool zbuffer = false);
    // A texture of width x height ARGB texels.
    HTEXTURE MakeTexture(int width, int height, const std::vector<uint32_t>& texels);
    // A quad over (x0, y0)-(x1, y1) with the whole texture, one colour, z 0.5.
    static hgeQuad Quad(float x0, float y0, float x1, float y1, HTEXTURE texture, uint32_t colour, int blend);

    HGE* hge = nullptr;
};
