// The location's notepad description read with the location.
#include <gtest/gtest.h>

#include "data/records/notepad_desc.h"
#include "location_fixture.h"

namespace {

using LocationNotePad = ControllerTest;

TEST_F(LocationNotePad, TheHarboursPageIsRead) {
    Load();
    ASSERT_EQ(game.m_notePad->pages.size(), 1u);
    ASSERT_EQ(game.m_notePad->pages[0].nodes.size(), 1u);
    EXPECT_EQ(game.m_notePad->pages[0].nodes[0].sprite, "spt_notepad_quay");
}

TEST_F(LocationNotePad, ANotePadThatFailsLeavesNoPagesOfThePreviousLocation) {
    Load();
    ASSERT_EQ(game.m_notePad->pages.size(), 1u);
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
    Files()[kNotePad] = "<Map/>";
    game.LoadNotePad(kNotePad);
    EXPECT_EQ(game.m_notePad->pages.size(), 1u);
}

}  // namespace
