// Picture names and writes of the promotion cache.
#include "KOVAS/promotion/KOVAS_PromotionCache.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "KOVAS/platform/KOVAS_Services.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

// Stores the feed's pictures in one folder, under names that cannot lead out of it. The name
// builders all end in safeName(), which answers a refused name with an empty string, and
// storePicture() and hasPicture() check the name again before they touch the disk. storePicture()
// counts the folder and writes under the same mutex that keepOnly() holds while it removes, so
// neither sees the other's work half done. Only names ending in .png or .jpg count towards the
// caps or are ever removed.
constexpr std::size_t kMaxNameLength = 100;
constexpr std::string_view kTag = "promotion";

// Serialises the cap check with the write it allows, across the feed's picture workers.
std::mutex g_storing;

// Spelled out as ASCII ranges so the result does not depend on the locale. Slashes, backslashes,
// '%', spaces and bytes above 127 are all refused.
bool plainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// Only `text` is folded to lower case, so `ending` must be passed in lower case: "A.PNG" matches
// ".png", but nothing matches ".PNG".
bool endsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    text.remove_prefix(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

// Everything from the last '.', or empty when the address has none.
std::string_view ending(std::string_view address) {
    // A query stays in the ending: "a/b.png?x=1" gives ".png?x=1", whose '?' safeName() then
    // refuses, so that address gets no name.
    auto dot = address.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : address.substr(dot);
}

// "icon", "_banner" and an address ending in ".png" give "icon_banner.png". The length limit
// applies to the joined name, not to the part the feed sent.
std::string joinedName(std::string_view name, std::string_view middle, std::string_view address) {
    std::string_view end = ending(address);
    if (name.empty() || end.empty()) return {};
    return KOVAS_PromotionCache::safeName(std::string(name) + std::string(middle) +
                                          std::string(end));
}

bool isPicture(std::string_view name) {
    return endsWithNoCase(name, ".png") || endsWithNoCase(name, ".jpg");
}

// The pictures in `folder` other than `replaced`: how many, and their bytes.
struct Contents {
    std::size_t pictures = 0;
    std::uintmax_t bytes = 0;
};
// Uses the error-code forms, so a disk error ends the listing instead of throwing. A folder that
// cannot be opened counts as empty, and a file whose size cannot be read is left out.
Contents contentsBeside(const std::string& folder, const std::string& replaced) {
    Contents contents;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        if (!isPicture(name) || name == replaced || sizeError) continue;
        ++contents.pictures;
        contents.bytes += size;
    }
    return contents;
}

}  // namespace

std::string KOVAS_PromotionCache::folder() {
    std::string path = engine::storage::FileUtils::getInstance().getWritablePath() + "promotion/";
    // A folder that already exists is no error. A real failure is not reported here; it shows when
    // a file in the folder cannot be written or opened.
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

void KOVAS_PromotionCache::connect() {
    KOVAS_Services::get().hasCachedPicture = &hasPicture;
}

std::string KOVAS_PromotionCache::safeName(std::string_view name) {
    // ".." is refused anywhere, so "a..png" fails too, though it is harmless as a path.
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.' ||
        name.find("..") != std::string_view::npos)
        return {};
    for (char c : name)
        if (!plainCharacter(c)) return {};
    return std::string(name);
}

std::string KOVAS_PromotionCache::advFileName(std::string_view name, std::string_view address) {
    return joinedName(name, "", address);
}

std::string KOVAS_PromotionCache::bannerFileName(std::string_view name, std::string_view address) {
    return joinedName(name, "_banner", address);
}

std::string KOVAS_PromotionCache::catalogueFileName(std::string_view address) {
    auto slash = address.rfind('/');
    // An address ending in '/' leaves an empty segment, which safeName() turns into no name.
    return safeName(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

bool KOVAS_PromotionCache::storePicture(const engine::render::Image& picture,
                                        const std::string& folder, const std::string& fileName,
                                        const Caps& caps) {
    using Format = engine::render::Image::Format;
    if (picture.isEmpty() || safeName(fileName).empty()) return false;
    if (!isPicture(fileName)) return false;
    // isPicture() has let through only the two endings, so whatever is not .png here is .jpg.
    const std::string bytes =
        picture.encode(endsWithNoCase(fileName, ".png") ? Format::Png : Format::Jpeg);
    if (bytes.empty()) {
        engine::core::logWarning(engine::core::LogCode::FileWriteFailed, kTag,
                                 "cannot encode " + fileName);
        return false;
    }
    // Encoding is finished before the lock, so workers wait only for the count and the write.
    // Without the lock, two of them could each see room for one last picture and both write.
    std::lock_guard lock(g_storing);
    const Contents beside = contentsBeside(folder, fileName);
    // With a cap of 100, 99 other pictures leave room for this one and 100 do not. Replacing a
    // picture in a full folder still passes, as the old one is not in the count.
    if (beside.pictures + 1 > caps.pictures || beside.bytes + bytes.size() > caps.bytes) {
        engine::core::logWarning(engine::core::LogCode::CacheFull, kTag,
                                 fileName + " not kept: the cache holds " +
                                     std::to_string(beside.pictures) + " pictures of " +
                                     std::to_string(beside.bytes) + " bytes already");
        return false;
    }
    return engine::storage::atomicWrite(folder + fileName, bytes);
}

// An empty set removes every picture, so the caller must pass the names from all the lists that
// are still in use.
void KOVAS_PromotionCache::keepOnly(const std::set<std::string>& named) {
    std::lock_guard lock(g_storing);
    // Paths are gathered first and removed afterwards, because whether a directory iterator still
    // reports entries removed during the walk is unspecified.
    std::vector<std::filesystem::path> unnamed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isPicture(name) && !named.contains(name)) unnamed.push_back(it->path());
    }
    for (const auto& path : unnamed) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    if (!unnamed.empty())
        engine::core::logInfo(
            kTag, "removed " + std::to_string(unnamed.size()) + " pictures no stored list names");
}

bool KOVAS_PromotionCache::hasPicture(const std::string& fileName) {
    if (safeName(fileName).empty()) return false;
    // Opening the file, rather than asking whether it exists, makes one that cannot be read count
    // as missing.
    std::FILE* file = std::fopen((folder() + fileName).c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace kovas
