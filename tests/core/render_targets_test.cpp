/*
 * Checks how CRenderTargetList turns an XML list into named render targets with sprites, and how
 * it drops and remakes them, on an engine started without sound. The list text comes from a
 * MemoryFileSystem member, which is the global file system while the fixture lives. Load makes the
 * targets, Release drops them and their sprites but keeps the entries, and Restore fills those
 * entries again.
 */
#include "services/render_targets.h"

#include <gtest/gtest.h>

#include "core/engine/sprite.h"
#include "memory_file_system.h"

namespace {

class RenderTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hge_ = hgeCreate(HGE_VERSION);
        hge_->System_SetState(HGE_USESOUND, false);
        ASSERT_TRUE(hge_->System_Initiate());
    }
    void TearDown() override {
        // The targets and sprites depend on the running engine, so the list lets go of them before
        // the shutdown.
        list_.Release();
        hge_->System_Shutdown();
        hge_->Release();
    }

    HGE* hge_ = nullptr;
    MemoryFileSystem files_;
    CRenderTargetList list_;
};

// Four items each break one condition: a width of 0, no height, no name, or a width that is too
// large. Counter appears twice with different sizes, and the later 24 x 12 must win.
constexpr const char* kList = R"(<Targets>
    <Item name="GameTexture1" Width="64" Height="32"/>
    <Item name="Counter" Width="16" Height="8" Original="1"/>
    <Item name="NoWidth" Width="0" Height="8"/>
    <Item name="NoHeight" Width="8"/>
    <Item Width="8" Height="8"/>
    <Item name="Counter" Width="24" Height="12"/>
    <Item name="TooLarge" Width="100000" Height="8"/>
</Targets>)";

TEST_F(RenderTargetsTest, ItemsWithANameAndSizeBecomeTargets) {
    files_.files["RTList.xml"] = kList;
    ASSERT_TRUE(list_.Load("RTList.xml"));
    const struct {
        const char* name;
        int width, height;  // 0: not in the list
    } cases[] = {{"GameTexture1", 64, 32}, {"Counter", 24, 12}, {"NoWidth", 0, 0},
                 {"NoHeight", 0, 0},       {"TooLarge", 0, 0},  {"Missing", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderTargetEntry* entry = list_.Find(c.name);
        if (c.width == 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, c.width);
        ASSERT_NE(entry->target, nullptr);
        ASSERT_NE(entry->sprite, nullptr);
        // The sprite has to show the target's own texture, or drawing into the target would not be
        // seen through it.
        EXPECT_EQ(entry->sprite->GetTexture(), hge_->Target_GetTexture(entry->target));
        EXPECT_EQ(entry->sprite->GetWidth(), static_cast<float>(c.width));
        EXPECT_EQ(entry->sprite->GetHeight(), static_cast<float>(c.height));
        // Counter's 24 is not a power of two, so this also shows that the texture is not rounded
        // up to 32.
        EXPECT_EQ(hge_->Texture_GetWidth(entry->sprite->GetTexture()), c.width);
    }
    EXPECT_EQ(list_.Find(nullptr), nullptr);
}

TEST_F(RenderTargetsTest, ReleasedTargetsAreMadeAgainOnRestore) {
    files_.files["RTList.xml"] = kList;
    ASSERT_TRUE(list_.Load("RTList.xml"));
    list_.Release();
    const RenderTargetEntry* entry = list_.Find("Counter");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->target, nullptr);
    EXPECT_EQ(entry->sprite, nullptr);
    list_.Restore();
    // The entry found before Restore is used again here, so Restore must fill it in place and not
    // build a new one.
    ASSERT_NE(entry->target, nullptr);
    ASSERT_NE(entry->sprite, nullptr);
    // The first Counter item has Original="1" and the second has none, so 0 shows that the later
    // item replaced the flag along with the size.
    EXPECT_EQ(entry->original, 0);
    EXPECT_EQ(hge_->Texture_GetWidth(hge_->Target_GetTexture(entry->target)), 24);
    EXPECT_EQ(list_.Find("GameTexture1")->sprite->GetTexture(),
              hge_->Target_GetTexture(list_.Find("GameTexture1")->target));
}

TEST_F(RenderTargetsTest, UnreadableListsAreRefused) {
    // The item itself is valid, so the refusal rests on the root, Target in place of Targets, and
    // "A" must not stay behind in the list.
    files_.files["wrong.xml"] = "<Target><Item name=\"A\" Width=\"8\" Height=\"8\"/></Target>";
    const char* const paths[] = {"wrong.xml", "missing.xml", nullptr};
    for (const char* path : paths) {
        SCOPED_TRACE(path != nullptr ? path : "null");
        EXPECT_FALSE(list_.Load(path));
    }
    EXPECT_EQ(list_.Find("A"), nullptr);
}

}  // namespace
