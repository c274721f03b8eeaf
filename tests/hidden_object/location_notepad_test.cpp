// The location's notepad description read with the location.
#include <gtest/gtest.h>

#include "data/records/notepad_desc.h"
#include "location_fixture.h"

namespace {

using LocationNotePad = ControllerTest;

// The page count is asserted before pages are indexed, so a short list ends the test instead of
// reading past its end.
TEST_F(LocationNotePad, TheHarboursPageIsRead) {
    Load();
    // The map itself, then the quay, the boathouse, the net loft and the lighthouse's two games.
    ASSERT_EQ(game.m_notePad->pages.size(), 6u);
    ASSERT_EQ(game.m_notePad->pages[0].nodes.size(), 4u);
    EXPECT_EQ(game.m_notePad->pages[0].nodes[0].sprite, "spt_locmap_back");
    EXPECT_EQ(game.m_notePad->pages[2].block_num, 2);
    EXPECT_EQ(game.m_notePad->pages[2].nodes.size(), 6u);
}

// The first load fills six pages, which gives the later loads something to leave behind by
// mistake. An empty page list and an absent file must both end with no pages, and neither may stop
// the location from loading.
TEST_F(LocationNotePad, ANotePadThatFailsLeavesNoPagesOfThePreviousLocation) {
    Load();
    ASSERT_EQ(game.m_notePad->pages.size(), 6u);
    game.Shutdown();
    for (const char* text : {"<Map><pages></pages></Map>", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(text == nullptr ? "missing" : text);
        Files().erase(kNotePad);
        if (text != nullptr) {
            Files()[kNotePad] = text;
        }
        Load();
        EXPECT_TRUE(game.IsLoaded());
        EXPECT_TRUE(game.m_notePad->pages.empty());
        game.Shutdown();
    }
}

TEST_F(LocationNotePad, ANotePadOfAnotherRootLeavesTheDescriptionAsItWas) {
    Load();
    // Calls the reader directly, with no shutdown in between, so the six pages already read must
    // survive a file that it does not accept.
    Files()[kNotePad] = "<Map/>";
    game.LoadNotePad(kNotePad);
    EXPECT_EQ(game.m_notePad->pages.size(), 6u);
}

}  // namespace
