// Every live GpuResource. Rebuilding goes phase by phase (see GpuResource::rebuildPhase), in
// creation order within a phase. Main thread only.
#pragma once

#include <vector>

namespace engine::render {

class GpuResource;

class GpuResourceRegistry {
  public:
    static GpuResourceRegistry& shared();

    void add(GpuResource* resource);
    void remove(GpuResource* resource);
    std::size_t size() const { return resources_.size(); }

    // Call when the context was lost, then again once a new one is current.
    void forgetAll();
    void recreateAll();

  private:
    std::vector<GpuResource*> resources_;
};

}  // namespace engine::render
