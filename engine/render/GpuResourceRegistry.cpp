// The registry of GPU resources.
#include "engine/render/GpuResourceRegistry.h"

#include <algorithm>

#include "engine/render/GpuResource.h"

namespace engine::render {

// Holds plain pointers to live GPU resources in creation order; the resources add and remove
// themselves. After a context loss forgetAll() must run before recreateAll(), which brings the
// objects back phase by phase.
GpuResourceRegistry& GpuResourceRegistry::shared() {
    static GpuResourceRegistry registry;
    return registry;
}

void GpuResourceRegistry::add(GpuResource* resource) {
    resources_.push_back(resource);
}

void GpuResourceRegistry::remove(GpuResource* resource) {
    auto it = std::find(resources_.begin(), resources_.end(), resource);
    if (it != resources_.end()) resources_.erase(it);
}

void GpuResourceRegistry::forgetAll() {
    for (GpuResource* r : resources_)
        r->forgetGpuObjects();
}

void GpuResourceRegistry::recreateAll() {
    // Recreating may create helpers that register themselves; walk a snapshot.
    std::vector<GpuResource*> snapshot = resources_;
    // The sort has to be stable: it keeps creation order among equal phases, while textures (0)
    // get their new ids before framebuffers (1) attach them.
    std::stable_sort(snapshot.begin(), snapshot.end(), [](GpuResource* a, GpuResource* b) {
        return a->rebuildPhase() < b->rebuildPhase();
    });
    for (GpuResource* r : snapshot)
        r->recreateGpuObjects();
}

}  // namespace engine::render
