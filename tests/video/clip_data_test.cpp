// Every clip the project has (the sample game's, the fuzz corpus', and clips of the shapes
// the tests write): all conversion paths give the same bytes on every frame, and the
// files are sound Ogg Theora streams for other readers too.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sys/wait.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "video/clip_files.h"
#include "video/clip_patterns.h"
#include "video/conversion_check.h"
#include "video/theora_stream.h"

namespace {

namespace fs = std::filesystem;

// Lists the files directly in the folder, without its subfolders and in no fixed order. An alpha
// file lying beside its clip is listed too, as a clip of its own.
std::vector<std::string> ClipsIn(const fs::path& folder) {
    std::vector<std::string> clips;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            clips.push_back(entry.path().string());
        }
    }
    return clips;
}

// Gathers the paths of all clips anew for each test, writing the shaped ones first into its own
// folder.
class ClipData : public testing::Test {
protected:
    void SetUp() override {
        clips_ = ClipsIn(fs::path(KELMORA_GAME_DIR) / "Data" / "Video");
        // A fatal failure here keeps the test body from running, so a loop over no clips cannot
        // pass.
        ASSERT_FALSE(clips_.empty()) << "the sample game has no clips";
        for (const std::string& clip : ClipsIn(KELMORA_TEST_CLIPS)) {
            clips_.push_back(clip);
        }
        // Odd sizes, picture offsets and key frame intervals from every frame to rarely.
        const struct {
            int width, height, picX, picY, keyframeInterval;
        } shapes[] = {{33, 17, 2, 4, 1}, {16, 16, 0, 0, 3}, {47, 31, 6, 2, 25}, {100, 20, 0, 8, 100}};
        int index = 0;
        for (const auto& shape : shapes) {
            tools::TheoraClipRecipe recipe;
            recipe.width = shape.width, recipe.height = shape.height, recipe.picX = shape.picX, recipe.picY = shape.picY;
            recipe.keyframeInterval = shape.keyframeInterval;
            // With 40 frames, the interval of 100 is longer than the whole clip.
            recipe.frames = 40;
            recipe.quality = 30;
            auto painter = tools::PatternPainter("sunrise", recipe.width, recipe.height, recipe.frames);
            clips_.push_back(video_test::WriteClip(folder_, "shape" + std::to_string(index++) + ".ogv", recipe, painter));
        }
    }

    video_test::TempFolder folder_;
    std::vector<std::string> clips_;
};

TEST_F(ClipData, EveryPathConvertsEveryFrameAlike) {
    for (const std::string& path : clips_) {
        SCOPED_TRACE(path);
        video::TheoraStream clip, alpha;
        ASSERT_TRUE(clip.Open(path.c_str()));
        bool withAlpha = fs::exists(path + "_alpha") && alpha.Open((path + "_alpha").c_str());
        ogg_packet packet;
        int frames = 0;
        while (clip.NextPacket(&packet)) {
            if (!clip.Decode(&packet, true)) {
                continue;
            }
            // The alpha stream moves on by one packet for each decoded frame of the clip, which
            // keeps the two in step. The packet variable can be used again because the clip's
            // packet is decoded by now.
            if (withAlpha && alpha.NextPacket(&packet)) {
                ASSERT_TRUE(alpha.Decode(&packet, true));
            }
            video::PictureView alphaPicture = alpha.Picture();
            // The trace also counts the frame, so the first one is named 0.
            SCOPED_TRACE(frames++);
            video_test::ExpectEveryPathMatchesTheTables(clip.Picture(), alpha.HasPicture() ? &alphaPicture : nullptr);
        }
        EXPECT_GT(frames, 0);
    }
}

// A clip's pages and packets as the Ogg Theora mapping reads them.
class TheoraPages {
public:
    // These three are set up at once because the destructor clears them in any case. The stream
    // has to wait for the serial number of the first page, and the decoder for the headers.
    explicit TheoraPages(const std::string& path) : file_(path, std::ios::binary) {
        ogg_sync_init(&sync_);
        th_info_init(&info_);
        th_comment_init(&comment_);
    }
    ~TheoraPages() {
        if (decoder_) {
            th_decode_free(decoder_);
        }
        // Null is allowed here, as when no setup header was read.
        th_setup_free(setup_);
        th_comment_clear(&comment_);
        th_info_clear(&info_);
        if (streamReady_) {
            ogg_stream_clear(&stream_);
        }
        ogg_sync_clear(&sync_);
    }
    // A copy would free the same libogg and libtheora state a second time.
    TheoraPages(const TheoraPages&) = delete;
    TheoraPages& operator=(const TheoraPages&) = delete;

    // Every page's granule position must be the one of the last frame ending on it
    // (-1 when none does), and a frame's granule must name the last key frame.
    void ExpectGranulesFollowTheMapping() {
        ogg_page page;
        while (NextPage(&page)) {
            if (!streamReady_) {
                // The first page decides the stream; libogg turns away pages with another serial
                // number.
                ogg_stream_init(&stream_, ogg_page_serialno(&page));
                streamReady_ = true;
            }
            ogg_stream_pagein(&stream_, &page);
            // Starts again at -1 for every page, which is what a page must carry when no packet
            // ends on it.
            ogg_int64_t lastGranule = -1;
            ogg_packet packet;
            // A packet that runs over several pages comes out with the page it ends on, and so
            // counts for that one.
            while (ogg_stream_packetout(&stream_, &packet) == 1) {
                if (headers_ < 3) {
                    // A positive result means a header was read; 0 would be the first video
                    // packet, and a negative number an error.
                    ASSERT_GT(th_decode_headerin(&info_, &comment_, &setup_, &packet), 0) << "header " << headers_;
                    ++headers_;
                    // Pages on which only headers end carry granule position 0.
                    lastGranule = 0;
                    continue;
                }
                lastGranule = CheckFrame(packet);
            }
            EXPECT_EQ(ogg_page_granulepos(&page), lastGranule) << "page after frame " << frame_;
        }
        EXPECT_EQ(headers_, 3);
        EXPECT_GT(frame_, 0);
    }

private:
    bool NextPage(ogg_page* page) {
        // Feeds the file to libogg in pieces of 4096 bytes until a whole page is there; false
        // means the file has ended.
        while (ogg_sync_pageout(&sync_, page) != 1) {
            char* buffer = ogg_sync_buffer(&sync_, 4096);
            file_.read(buffer, 4096);
            // The count decides, not the state of the stream: the last, short read sets the fail
            // bit but still brings bytes.
            if (file_.gcount() <= 0) {
                return false;
            }
            ogg_sync_wrote(&sync_, static_cast<long>(file_.gcount()));
        }
        return true;
    }

    ogg_int64_t CheckFrame(const ogg_packet& packet) {
        if (!decoder_) {
            // Made with the first frame, when all three headers are in. It is needed only to turn
            // granules into frame numbers; no picture is decoded.
            decoder_ = th_decode_alloc(&info_, setup_);
        }
        ++frame_;
        bool key = th_packet_iskeyframe(const_cast<ogg_packet*>(&packet)) == 1;
        if (key) {
            lastKey_ = frame_;
        }
        // The upper bits name the last key frame, the lower ones the frames since. With a shift of
        // 6, key frame 0 and frame 5 this gives (1 << 6) | 5 = 69, which th_granule_frame turns
        // back into 5.
        int shift = info_.keyframe_granule_shift;
        // Frames count from 1 in the granule (stream version 3.2.1 on).
        ogg_int64_t expected = (static_cast<ogg_int64_t>(lastKey_ + 1) << shift) | (frame_ - lastKey_);
        // libogg gives the page's granule position to the last packet ending on the page and -1 to
        // the others. The expected value is returned either way, for the caller to compare with
        // the page.
        if (packet.granulepos != -1) {
            EXPECT_EQ(packet.granulepos, expected) << "frame " << frame_ << (key ? " (key)" : "");
            EXPECT_EQ(th_granule_frame(decoder_, packet.granulepos), frame_);
        }
        return expected;
    }

    std::ifstream file_;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    bool streamReady_ = false;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    int headers_ = 0;
    // Counted up before use, so the first frame is 0.
    ogg_int64_t frame_ = -1;
    ogg_int64_t lastKey_ = -1;
};

TEST_F(ClipData, GranulePositionsFollowTheTheoraMapping) {
    for (const std::string& path : clips_) {
        SCOPED_TRACE(path);
        // A fatal failure inside leaves only that call, and the next clip is still checked.
        TheoraPages(path).ExpectGranulesFollowTheMapping();
    }
}

// ogginfo (Debian's vorbis-tools) reads every page and stream header on its own.
TEST_F(ClipData, AnIndependentReaderFindsNoFault) {
    ASSERT_EQ(std::system("command -v ogginfo >/dev/null"), 0) << "ogginfo is missing: run scripts/deps.sh";
    for (const std::string& path : clips_) {
        SCOPED_TRACE(path);
        // The deleter closes the pipe if an assertion leaves the test early.
        std::unique_ptr<FILE, int (*)(FILE*)> report(popen(("ogginfo '" + path + "' 2>&1").c_str(), "r"), &pclose);
        ASSERT_TRUE(report);
        std::string text;
        char buffer[4096];
        while (size_t read = std::fread(buffer, 1, sizeof buffer, report.get())) {
            text.append(buffer, read);
        }
        // Released first, so that the exit status can be read here and the pipe is not closed
        // twice.
        int status = pclose(report.release());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        // A file in which the tool sees no Theora stream must not pass merely for want of
        // complaints.
        EXPECT_NE(text.find("type theora"), std::string::npos) << text;
    }
}

}  // namespace
