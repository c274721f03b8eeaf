/*
 * Checks how a cursor kind becomes either a sprite drawn by the game or the system's own pointer,
 * and how cursor files named in an XML declaration are loaded. SetCursorKind chooses the gui's
 * sprite and sets HGE_HIDEMOUSE to match, while a kind left in g_requestedCursor takes effect when
 * ApplyRequestedKind is called. The current profile's custom cursor option overrides the kind. The
 * fixture starts an engine without sound and writes its input files to a temporary folder.
 */
#include "services/cursor_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/engine/gui.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/system_cursor.h"
#include "png_bytes.h"
#include "scenes/profile_manager.h"

namespace {

class CursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hge_ = hgeCreate(HGE_VERSION);
        hge_->System_SetState(HGE_USESOUND, false);
        ASSERT_TRUE(hge_->System_Initiate());
        g_hge = hge_;
        folder_ = std::filesystem::path(::testing::TempDir()) / "cursor_manager";
        std::filesystem::create_directories(folder_);
        // Only three sprites are declared, so a kind such as 7 has none to find. They need no
        // texture, because the tests compare pointers and draw nothing.
        const std::string script = Write("cursors.res",
                                         "Sprite spt_cursor_default { rect = 0,0,8,8 }\n"
                                         "Sprite spt_cursor_link { rect = 0,0,8,8 }\n"
                                         "Sprite \"spt_cursor_10\" { rect = 0,0,8,8 }\n");
        resources_ = std::make_unique<hgeResourceManager>(script.c_str());
        ASSERT_TRUE(manager_.Init(resources_.get()));
    }
    // Cursors and sprites are released while the engine is still up, and the engine goes last.
    // GoogleTest also calls this when an assertion in SetUp fails, so the steps have to bear a
    // manager that was not initialised.
    void TearDown() override {
        manager_.Release();
        manager_.ReleaseSystemCursors();
        resources_.reset();
        g_profileManager.DeleteProfile(L"cursor player");
        g_resourceManager = nullptr;
        g_hge = nullptr;
        hge_->System_Shutdown();
        hge_->Release();
    }

    // Binary mode keeps zero bytes and line ends as given. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before the path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    [[nodiscard]] hgeSprite* Drawn() const { return manager_.Gui()->GetCursor(); }
    [[nodiscard]] bool MouseHidden() const { return hge_->System_GetState(HGE_HIDEMOUSE); }

    HGE* hge_ = nullptr;
    std::filesystem::path folder_;
    std::unique_ptr<hgeResourceManager> resources_;
    CCursorManager manager_;
};

// Kind 1 is the system pointer, with no sprite and the mouse visible. The other kinds in the table
// hide the mouse, even when no sprite is found for them.
TEST_F(CursorManagerTest, KindsChooseTheSpriteAndThePointer) {
    hgeSprite* arrow = resources_->GetSprite("spt_cursor_default");
    hgeSprite* link = resources_->GetSprite("spt_cursor_link");
    hgeSprite* last = resources_->GetSprite("spt_cursor_10");
    const struct {
        const char* name;
        int kind;
        hgeSprite* sprite;
        bool hidden;
    } cases[] = {{"default", 0, arrow, true},
                 {"system pointer", 1, nullptr, false},
                 {"link", 3, link, true},
                 {"no pointer", -1, nullptr, true},
                 {"missing sprite", 7, nullptr, true},
                 {"last slot", 19, last, true},
                 {"past the slots", 20, nullptr, true},
                 {"far past", 1000, nullptr, true},
                 {"below -1", -5, nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager_.SetCursorKind(c.kind);
        EXPECT_EQ(Drawn(), c.sprite);
        EXPECT_EQ(MouseHidden(), c.hidden);
        // The kind is kept as given, also past the slots: 1000 stays 1000 though nothing is drawn.
        EXPECT_EQ(manager_.kind, c.kind);
    }
}

// The current profile counts, not the frame's: start-up sets kinds 0 and -1 before any frame.
TEST_F(CursorManagerTest, CustomCursorOptionAlwaysShowsTheSystemPointer) {
    ASSERT_EQ(g_frameProfile, nullptr);
    g_profileManager.CreateProfile(L"cursor player", "")->settings.custom_cursor = 1;
    for (int kind : {0, 3, -1}) {
        SCOPED_TRACE(kind);
        manager_.SetCursorKind(kind);
        EXPECT_EQ(Drawn(), nullptr);
        EXPECT_FALSE(MouseHidden());
        // The asked kind is replaced by 1, so even -1, which otherwise hides the mouse, leaves the
        // pointer visible.
        EXPECT_EQ(manager_.kind, 1);
    }
}

// A 0 in g_requestedCursor means that nothing is asked for. Applying a request puts the 0 back, so
// the second call leaves kind -1 alone. Kind 0 itself cannot be asked for this way.
TEST_F(CursorManagerTest, RequestedKindIsAppliedOnce) {
    g_requestedCursor = 3;
    manager_.ApplyRequestedKind();
    EXPECT_EQ(manager_.kind, 3);
    EXPECT_EQ(g_requestedCursor, 0);
    manager_.SetCursorKind(-1);
    manager_.ApplyRequestedKind();
    EXPECT_EQ(manager_.kind, -1);
}

// A cursor file of one image with the hot spot (hotX, hotY).
std::string CursorFile(const std::string& image, int hotX, int hotY) {
    auto le16 = [](int v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
    };
    auto le32 = [&](uint32_t v) {
        return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16));
    };
    // A 6-byte header and one 16-byte entry come before the image, hence its offset of 22. The
    // entry's size is fixed at 2 by 1 pixels, which matches the PNG used below.
    return le16(0) + le16(2) + le16(1) + std::string{2, 1, 0, 0} + le16(hotX) + le16(hotY) +
           le32(static_cast<uint32_t>(image.size())) + le32(22) + image;
}

// A cursor file that cannot be loaded keeps its place in the list with a null handle, and the load
// as a whole still succeeds.
TEST_F(CursorManagerTest, DeclaredCursorFilesAreLoadedWhenTheyHoldAPng) {
    const std::string png = EncodePng({2, 8, PNG_COLOR_TYPE_RGBA, {10, 20, 30, 40, 50, 60, 70, 80}, {}, {}});
    const std::string good = Write("arrow.cur", CursorFile(png, 1, 0));
    const std::string bitmap = Write("bitmap.cur", CursorFile(std::string(40, '\0'), 0, 0));
    // The 30 bytes kept are the 22 before the image and the 8-byte PNG signature, so the image
    // starts like a PNG but has nothing to decode.
    const std::string cut = Write("cut.cur", CursorFile(png, 0, 0).substr(0, 30));
    const std::string declaration = Write("declaration.xml",
                                          "<cursors_desc><cursors>"
                                          "<cursor><name>arrow</name><path>" +
                                              good +
                                              "</path></cursor>"
                                              "<cursor><name>bitmap</name><path>" +
                                              bitmap +
                                              "</path></cursor>"
                                              "<cursor><name>cut</name><path>" +
                                              cut +
                                              "</path></cursor>"
                                              "<cursor><name>missing</name><path>" +
                                              (folder_ / "missing.cur").string() +
                                              "</path></cursor>"
                                              "</cursors></cursors_desc>");
    ASSERT_TRUE(manager_.LoadDeclarations(declaration.c_str()));
    const auto& cursors = manager_.SystemCursors().cursors;
    ASSERT_EQ(cursors.size(), 4u);
    const auto* arrow = static_cast<const SystemCursor*>(cursors[0].handle);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->width, 2);
    EXPECT_EQ(arrow->hotX, 1);
    // The PNG's RGBA is stored as BGRA: 10, 20, 30, 40 becomes 30, 20, 10, 40.
    EXPECT_EQ(arrow->pixels, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
    for (size_t i = 1; i < cursors.size(); ++i) {
        SCOPED_TRACE(cursors[i].name);
        EXPECT_EQ(cursors[i].handle, nullptr);
    }
    manager_.ReleaseSystemCursors();
    EXPECT_TRUE(manager_.SystemCursors().cursors.empty());
}

// A wrong root or a missing declaration fails the whole load, unlike a bad cursor file inside a
// good declaration.
TEST_F(CursorManagerTest, DeclarationsNeedTheirRoot) {
    const std::string wrong = Write("wrong.xml", "<cursors><cursors></cursors></cursors>");
    EXPECT_FALSE(manager_.LoadDeclarations(wrong.c_str()));
    EXPECT_FALSE(manager_.LoadDeclarations((folder_ / "missing.xml").string().c_str()));
}

// Case and trailing spaces count. The kind is the slot, not the number in the name: spt_cursor_10
// is 19. A name that is not found gives -1, which SetCursorKind takes as no pointer at all.
TEST(CursorKinds, NamesAreFoundExactly) {
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"spt_cursor_default", 0},
                 {"spt_cursor_link", 3},
                 {"spt_cursor_hand-finger", 8},
                 {"spt_cursor_10", 19},
                 {"SPT_CURSOR_LINK", -1},
                 {"spt_cursor_link ", -1},
                 {"", -1},
                 {nullptr, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(CCursorManager::FindCursorKind(c.name), c.kind);
    }
}

TEST(CursorManagerInit, RefusesANullResourceManager) {
    CCursorManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_EQ(manager.Gui(), nullptr);
}

}  // namespace
