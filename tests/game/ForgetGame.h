// What one game test leaves behind in the app's lasting objects, undone for the next: the
// framework's hooks, the pages the game manager builds, the chosen theme and the bridge.
#pragma once

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "game/pages/GameManager.h"
#include "game/scenes/PuzzleSelector.h"

namespace tests {

inline void forgetGameState() {
    kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
    for (int type : {0, 1, 2})
        game::GameManager::sharedInstance()->registerPage(type, {});
    game::GameManager::sharedInstance()->setKey(0);
    game::PuzzleSelector::destroyInstance();
    kovas::KOVAS_Bridge::setSharedBridge(nullptr);
}

}  // namespace tests
