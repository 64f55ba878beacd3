// A skeleton's files as the nodes use them: the parsed skeleton, its atlas and the atlas's page
// pictures on the GPU. Nodes made from the same files share one of these, and whoever holds one
// (a page about to show the skeleton) keeps its pictures loaded, so a node made later reads and
// decodes nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class SkeletonFiles {
  public:
    // The files loaded, or the ones a living holder already loaded when their text is the
    // same; null, with a log line, when either file is missing or damaged, an attachment has
    // no region in the atlas, or a page picture cannot be loaded.
    static std::shared_ptr<const SkeletonFiles> load(const std::string& skeletonFile,
                                                     const std::string& atlasFile);

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    const Atlas& atlas() const { return atlas_; }
    render::Texture2D* page(std::size_t index) const { return pages_[index].get(); }

    SkeletonFiles(std::shared_ptr<const SkeletonData> data, Atlas atlas, std::string json,
                  std::string atlasText)
        : data_(std::move(data)),
          atlas_(std::move(atlas)),
          json_(std::move(json)),
          atlasText_(std::move(atlasText)) {}

  private:
    std::shared_ptr<const SkeletonData> data_;
    Atlas atlas_;
    // What they were made from, so that files written anew under the same names are read anew.
    std::string json_, atlasText_;
    std::vector<core::RefPtr<render::Texture2D>> pages_;
};

}  // namespace engine::skeleton
