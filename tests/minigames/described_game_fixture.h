// One game of a template kind made from a description written by the test: loaded, given its
// record's type and started.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "word_game_fixture.h"

template <class Game, int kType>
class DescribedGameTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = kType;
        game_ = std::make_unique<Game>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }

    std::unique_ptr<Game> game_;
};
