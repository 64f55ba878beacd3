// A built skeleton with its atlas, read through the engine's own skeleton readers, for the
// checks that look at skeleton rows and at how the logo and the balloon move.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace tests::assets {

struct SkeletonFiles {
    std::shared_ptr<const engine::skeleton::SkeletonData> data;
    std::optional<engine::skeleton::Atlas> atlas;
};

// Null data or an empty atlas when a file is missing or unreadable.
SkeletonFiles loadSkeleton(const std::string& jsonName, const std::string& atlasName);

}  // namespace tests::assets
