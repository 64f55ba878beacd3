// The current device, set by whoever creates the renderer for a context.
#include "engine/render/Device.h"

namespace engine::render {

namespace {
Device* g_current = nullptr;
}

Device* Device::current() {
    return g_current;
}

void Device::setCurrent(Device* device) {
    g_current = device;
}

}  // namespace engine::render
