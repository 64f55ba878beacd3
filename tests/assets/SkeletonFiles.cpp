// Reads the two files from the asset folder with SkeletonData::parse and Atlas::parse, the
// readers the game's skeleton node uses.
#include "tests/assets/SkeletonFiles.h"

#include "tests/assets/AssetTable.h"

namespace tests::assets {

SkeletonFiles loadSkeleton(const std::string& jsonName, const std::string& atlasName) {
    SkeletonFiles files;
    if (auto json = readFile(assetPath(jsonName)))
        files.data = engine::skeleton::SkeletonData::parse(*json, jsonName);
    if (auto atlas = readFile(assetPath(atlasName)))
        files.atlas = engine::skeleton::Atlas::parse(*atlas, atlasName);
    return files;
}

}  // namespace tests::assets
