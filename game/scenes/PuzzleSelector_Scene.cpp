// The entry to a theme's living scene and the Christmas snow's drift. The selector's scene code
// is spread over one source file per theme (PuzzleSelector_Farm.cpp and the rest), each with
// that theme's set-up and tap callbacks: nine themes with some sixty callbacks would make one
// file too long to read, while each theme on its own is a short, self-contained story.
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"

namespace game {

void PuzzleSelector::loadAnimazioni(engine::scene::Node* page) {
    engine::render::SpriteFrameCache::getInstance().removeSpriteFrames();
    if (!page || themeIndex < 1 || themeIndex > kThemeCount) return;
    // Every object is placed on the painted background; without it there is no scene to place.
    if (!sfondoPuzzle) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "scene",
                                 std::string("no puzzle background for the scene: ") +
                                     (puzzleBackgroundName ? puzzleBackgroundName : "none"));
        return;
    }
    switch (themeIndex) {
        case 1:
            loadScene_Farm(page);
            break;
        case 2:
            loadScene_Seabed(page);
            break;
        case 3:
            loadScene_Xmas(page);
            break;
        case 4:
            loadScene_Garden(page);
            break;
        case 5:
            loadScene_Safari(page);
            break;
        case 6:
            loadScene_Monster(page);
            break;
        case 7:
            loadScene_Space(page);
            break;
        case 8:
            loadScene_Woods(page);
            break;
        case 9:
            loadScene_Dino(page);
            break;
        default:
            break;
    }
}

void PuzzleSelector::changeSnowGravity() {
    // A fresh seed from the time of day, as seconds times microseconds in 32-bit arithmetic.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000000;
    std::srand(static_cast<std::uint32_t>(seconds) * static_cast<std::uint32_t>(micros));
    const int r1 = std::rand();
    const int r2 = std::rand();
    int x = r2 % 12;
    if (r1 % 2 == 0) x = -x;
    if (snowEmitter) snowEmitter->setGravity({static_cast<float>(x), -10.f});
}

}  // namespace game
