// A GPU resource is registered for exactly as long as it lives.
#include "engine/render/GpuResource.h"

#include "engine/render/GpuResourceRegistry.h"

namespace engine::render {

GpuResource::GpuResource() {
    GpuResourceRegistry::shared().add(this);
}

GpuResource::~GpuResource() {
    GpuResourceRegistry::shared().remove(this);
}

}  // namespace engine::render
