// Picture names and writes of the promotion cache.
#include "KOVAS/promotion/KOVAS_PromotionCache.h"

#include <cstdio>
#include <filesystem>

#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

constexpr std::size_t kMaxNameLength = 100;

bool plainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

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
    auto dot = address.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : address.substr(dot);
}

std::string joinedName(std::string_view name, std::string_view middle, std::string_view address) {
    std::string_view end = ending(address);
    if (name.empty() || end.empty()) return {};
    return KOVAS_PromotionCache::safeName(std::string(name) + std::string(middle) +
                                          std::string(end));
}

}  // namespace

std::string KOVAS_PromotionCache::folder() {
    std::string path = engine::storage::FileUtils::getInstance().getWritablePath() + "promotion/";
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::string KOVAS_PromotionCache::safeName(std::string_view name) {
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
    return safeName(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

bool KOVAS_PromotionCache::storePicture(const engine::render::Image& picture,
                                        const std::string& folder, const std::string& fileName) {
    using Format = engine::render::Image::Format;
    if (picture.isEmpty() || safeName(fileName).empty()) return false;
    Format format;
    if (endsWithNoCase(fileName, ".png"))
        format = Format::Png;
    else if (endsWithNoCase(fileName, ".jpg"))
        format = Format::Jpeg;
    else
        return false;
    return picture.saveToFile(folder + fileName, format, true);
}

bool KOVAS_PromotionCache::hasPicture(const std::string& fileName) {
    if (safeName(fileName).empty()) return false;
    std::FILE* file = std::fopen((folder() + fileName).c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace kovas
