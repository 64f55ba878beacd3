// Every reader of the game's files takes its bytes from the stream FileUtils opens, as on
// Android, where the files are inside the app's package and no path reaches them: here a
// stream of the test's own that is no plain file, that hands out its bytes in small pieces
// and, for some files, reports a size of 0. Reads that fail or never end are refusals, never
// exceptions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontFace.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::core::LogCode;
using engine::storage::FileRead;
using engine::storage::FileUtils;

// The bytes of one file, served through SDL_RWops callbacks of our own. A stream that reports
// its size gives whole reads, as a package entry does (the font library counts on that); one
// that reports a size of 0 gives at most kPiece bytes a read, as files under /proc do.
struct PieceStream {
    static constexpr std::size_t kPiece = 1000;
    std::string bytes;
    std::size_t at = 0;
    Sint64 reportedSize = 0;

    static PieceStream& of(SDL_RWops* rw) {
        return *static_cast<PieceStream*>(rw->hidden.unknown.data1);
    }

    static SDL_RWops* open(std::string bytes, bool reportsItsSize) {
        SDL_RWops* rw = SDL_AllocRW();
        auto* stream = new PieceStream{std::move(bytes), 0, 0};
        stream->reportedSize = reportsItsSize ? static_cast<Sint64>(stream->bytes.size()) : 0;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = stream;
        rw->size = [](SDL_RWops* self) { return of(self).reportedSize; };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            PieceStream& s = of(self);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                        : static_cast<Sint64>(s.bytes.size());
            const Sint64 to = base + offset;
            if (to < 0) return SDL_SetError("seek before the start");
            s.at = std::min(static_cast<std::size_t>(to), s.bytes.size());
            return static_cast<Sint64>(s.at);
        };
        rw->read = [](SDL_RWops* self, void* into, size_t size, size_t count) -> size_t {
            PieceStream& s = of(self);
            if (size == 0) return 0;
            const std::size_t want = s.reportedSize ? size * count : std::min(size * count, kPiece);
            const std::size_t got = std::min(want, s.bytes.size() - s.at) / size * size;
            std::memcpy(into, s.bytes.data() + s.at, got);
            s.at += got;
            return got / size;
        };
        rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
        rw->close = [](SDL_RWops* self) {
            delete &of(self);
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
};

class AssetStreamTest : public testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance().setStreamOpener([this](const std::string& path) -> SDL_RWops* {
            const bool knownSize = path.find("unsized") == std::string::npos;
            const std::string name = path.substr(path.rfind('/') + 1);
            std::string bytes;
            if (name.rfind("unsized-", 0) == 0) {
                bytes = tests::TempFolder::read(FileUtils::getInstance().fullPathForFilename(
                    name.substr(std::strlen("unsized-"))));
            } else {
                bytes = tests::TempFolder::read(path);
            }
            std::lock_guard lock(mutex_);
            opened_.insert(name);
            return PieceStream::open(std::move(bytes), knownSize);
        });
    }
    void TearDown() override {
        FileUtils::getInstance().setStreamOpener(nullptr);
        FileUtils::getInstance().setSearchPaths(saved_);
    }
    bool opened(const std::string& name) {
        std::lock_guard lock(mutex_);
        return opened_.count(name) > 0;
    }

    tests::TempFolder folder_;

  private:
    std::vector<std::string> saved_ = FileUtils::getInstance().getSearchPaths();
    std::mutex mutex_;
    std::set<std::string> opened_;
};

TEST_F(AssetStreamTest, PicturesSoundsFontsAndTextsAreReadFromTheStream) {
    auto& files = FileUtils::getInstance();
    // Names that start "unsized-" serve the asset after the prefix through a stream that
    // reports a size of 0, as files under /proc do: they are read to their real end all the same.
    for (const char* name : {"unsized-app_icon.png", "unsized-Localized_en"})
        folder_.write(name, "");
    files.prependSearchPath(folder_.path());

    engine::render::Image icon;
    ASSERT_TRUE(icon.initWithFile(files.fullPathForFilename("app_icon.png")));
    EXPECT_TRUE(opened("app_icon.png"));
    engine::render::Image unsized;
    ASSERT_TRUE(unsized.initWithFile(files.fullPathForFilename("unsized-app_icon.png")));
    EXPECT_EQ(unsized.getWidth(), icon.getWidth());
    EXPECT_EQ(unsized.getHeight(), icon.getHeight());

    const auto text = files.readFile("Localized_en");
    ASSERT_TRUE(text);
    EXPECT_GT(text->size(), PieceStream::kPiece) << "more than one piece, to show they are joined";
    EXPECT_EQ(files.readFile("unsized-Localized_en"), text);

    // SDL_ttf reads the face lazily, through the stream kept open with the font.
    const auto font = engine::text::openFont(files.fullPathForFilename("LuckiestGuy.ttf"), 24);
    ASSERT_TRUE(font);
    EXPECT_TRUE(opened("LuckiestGuy.ttf"));
    EXPECT_GT(font->lineHeight(), 0);
    EXPECT_GT(font->measure("Quintaro"), 0);

    engine::audio::sdlmixer::MixerAudioEngine::Options options;
    options.inlineDecodeBytes = 64 << 20;  // decoded inside play(), so the read is done at once
    engine::audio::sdlmixer::MixerAudioEngine sound(options);
    ASSERT_TRUE(sound.isOpen());
    sound.setFileResolver([&](const std::string& file) { return files.fullPathForFilename(file); });
    EXPECT_NE(sound.play("Select.mp3", false, 1.f), engine::audio::AudioEngine::kInvalidId);
    EXPECT_TRUE(opened("Select.mp3"));
}

// Files under /proc report a size of 0: /proc/self/status yields its text to the end, a read
// of /proc/self/mem at its start fails, and /proc/self/pagemap would go on for gigabytes. Each
// is a refusal with its code and a log line, through FileUtils and through the picture reader.
TEST(FileReadTest, ReadsThatFailOrNeverEndAreRefusals) {
    tests::LogCapture log;
    auto& files = FileUtils::getInstance();
    const FileRead status = files.readWhole("/proc/self/status");
    EXPECT_EQ(status.fault, FileRead::Fault::None);
    EXPECT_NE(status.bytes.find("Name:"), std::string::npos);

    const struct {
        const char* path;
        FileRead::Fault fault;
        LogCode pictureCode;
    } cases[] = {
        {"/proc/self/mem", FileRead::Fault::Unreadable, LogCode::AssetDamaged},
        {"/proc/self/pagemap", FileRead::Fault::TooLarge, LogCode::PictureTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t logged = log.count(LogCode::FileReadFailed);
        const FileRead read = files.readWhole(c.path, std::size_t{1} << 20);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(log.count(LogCode::FileReadFailed), logged + 1);

        engine::render::Image picture;
        const std::size_t refused = log.count(c.pictureCode);
        EXPECT_FALSE(picture.initWithFile(c.path));
        EXPECT_EQ(log.count(c.pictureCode), refused + 1);
    }
}

}  // namespace
