// The app's manager as the framework reaches it.
#include "KOVAS/pages/KOVAS_GameManager.h"

namespace kovas {

namespace {

KOVAS_GameManager*& slot() {
    static KOVAS_GameManager* manager = nullptr;
    return manager;
}

}  // namespace

KOVAS_GameManager* KOVAS_GameManager::installed() {
    return slot();
}

void KOVAS_GameManager::install(KOVAS_GameManager* manager) {
    slot() = manager;
}

}  // namespace kovas
