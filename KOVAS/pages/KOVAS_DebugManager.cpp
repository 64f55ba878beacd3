// The one debug manager.
#include "KOVAS/pages/KOVAS_DebugManager.h"

namespace kovas {

KOVAS_DebugManager* KOVAS_DebugManager::sharedInstance() {
    static KOVAS_DebugManager* manager = new KOVAS_DebugManager();
    return manager;
}

}  // namespace kovas
