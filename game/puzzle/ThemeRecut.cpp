// The worker only reads and cuts; the textures are made on the main thread when the page takes
// the cut, under names of their own generation, so a page still showing the last re-cut keeps
// its pictures while the next one is made.
#include "game/puzzle/ThemeRecut.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "game/puzzle/PictureJigsaw.h"

namespace game {

namespace {

// Runs one cut at a time, handing the finished pieces from a worker thread to the main thread.
// start() makes a fresh Cut, keeps it in pending_ and gives the worker its own pointer to it;
// take() joins the worker, empties pending_ and turns the pixels into named textures. Joining
// before reading is what lets the two threads share a Cut without a lock. The stored choice is
// read in both prepare() and take(), so a cut made for another choice is noticed and made again.
constexpr std::string_view kLogTag = "ThemeRecut";
// The cutter's knobs need this much room.
constexpr int kSmallestSide = 64;

using kovas::KOVAS_PieceCount;

}  // namespace

// The index and choice say what the cut was made for, so take() can tell whether it still fits. ok
// stays false unless the worker finishes, so a missing or unreadable picture looks the same to
// take().
struct ThemeRecut::Cut {
    int index = 0;
    KOVAS_PieceCount::Choice choice = KOVAS_PieceCount::kDefault;
    bool ok = false;
    PictureJigsaw jigsaw;
};

// Never deleted, so the destructor of worker_ never runs at exit; destroying a std::thread that is
// still joinable would end the process.
ThemeRecut& ThemeRecut::shared() {
    static ThemeRecut* recut = new ThemeRecut();
    return *recut;
}

std::string ThemeRecut::pictureName(int index) {
    return std::to_string(index) + "_picture.png";
}

void ThemeRecut::prepare(int index) {
    const KOVAS_PieceCount::Choice choice = KOVAS_PieceCount::stored();
    if (KOVAS_PieceCount::range(choice)) start(index, choice);
}

// The choice must have a range, as it is dereferenced below without a check; both callers test
// that first. The wait comes first because assigning to a joinable std::thread terminates the
// program.
void ThemeRecut::start(int index, KOVAS_PieceCount::Choice choice) {
    waitForWorker();
    auto cut = std::make_shared<Cut>();
    cut->index = index;
    cut->choice = choice;
    // Stored before the path is checked, so a missing picture leaves a failed cut behind and
    // take() does not start the same one again.
    pending_ = cut;
    const std::string path =
        engine::storage::FileUtils::getInstance().fullPathForFilename(pictureName(index));
    if (path.empty()) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag,
                                 "no picture named " + pictureName(index) + " to cut");
        return;
    }
    const KOVAS_PieceCount::Range range = *KOVAS_PieceCount::range(choice);
    const std::uint32_t seed = seed_.value_or(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Everything is captured by value and no member is touched, so the worker needs nothing from
    // the object itself.
    worker_ = std::thread([cut, path, range, seed] {
        if (std::optional<PictureJigsaw> made = cutPicture(path, range, seed)) {
            cut->jigsaw = std::move(*made);
            cut->ok = true;
        }
    });
}

std::optional<PictureJigsaw> ThemeRecut::cutPicture(const std::string& path,
                                                    KOVAS_PieceCount::Range range,
                                                    std::uint32_t seed) {
    engine::render::Image picture;
    if (!picture.initWithFile(path)) return std::nullopt;
    const int w = picture.getWidth(), h = picture.getHeight();
    // The shorter side decides: 640 x 63 is refused, 64 x 64 is cut.
    if (std::min(w, h) < kSmallestSide) {
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, kLogTag,
                                 path + " is too small to cut");
        return std::nullopt;
    }
    return PictureJigsaw::cut(
        picture, jigsaw::GridChoice::closestToSquare(w, h, range.fewest, range.most), seed);
}

void ThemeRecut::waitForWorker() {
    if (worker_.joinable()) worker_.join();
}

std::optional<ThemeRecut::Puzzle> ThemeRecut::take(int index) {
    const KOVAS_PieceCount::Choice choice = KOVAS_PieceCount::stored();
    if (!KOVAS_PieceCount::range(choice)) {
        waitForWorker();
        pending_.reset();
        return std::nullopt;
    }
    // If theme 3 was prepared and theme 4 is asked for, or the choice changed in between, the cut
    // is made now and the caller waits for all of it.
    if (!pending_ || pending_->index != index || pending_->choice != choice) start(index, choice);
    waitForWorker();
    // A cut is handed out once, since its images are moved into the cache below; the next take()
    // needs a new one.
    const std::shared_ptr<Cut> cut = std::exchange(pending_, nullptr);
    if (!cut->ok) return std::nullopt;

    // Reached only with a good cut in hand, so a failed one leaves the last puzzle's textures in
    // the cache.
    forgetTextures();
    ++generation_;
    auto& textures = engine::render::TextureCache::getInstance();
    // The first puzzle taken, of theme 3, gets the board "recut1/3.png" and pieces from
    // "recut1/3_1.png" on; the next one starts with "recut2/", so no key is used twice.
    const std::string prefix = "recut" + std::to_string(generation_) + "/" + std::to_string(index);
    Puzzle puzzle;
    puzzle.grid = cut->jigsaw.grid;
    puzzle.positions = cut->jigsaw.positions;
    puzzle.boardName = prefix + ".png";
    textures.addImage(std::move(cut->jigsaw.board), puzzle.boardName);
    for (std::size_t k = 0; k < cut->jigsaw.pieces.size(); ++k) {
        puzzle.pieceNames.push_back(prefix + "_" + std::to_string(k + 1) + ".png");
        textures.addImage(std::move(cut->jigsaw.pieces[k]), puzzle.pieceNames.back());
    }
    textureNames_ = puzzle.pieceNames;
    textureNames_.push_back(puzzle.boardName);
    engine::core::logInfo(kLogTag, "theme " + std::to_string(index) + " cut into " +
                                       std::to_string(puzzle.pieceNames.size()) + " pieces");
    return puzzle;
}

void ThemeRecut::forgetTextures() {
    auto& textures = engine::render::TextureCache::getInstance();
    for (const std::string& name : textureNames_)
        textures.removeTextureForKey(name);
    textureNames_.clear();
}

}  // namespace game
