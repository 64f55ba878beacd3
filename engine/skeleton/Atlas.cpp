// Reading the text atlas line by line, then checking that every region lies on its page.
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::skeleton {

namespace {

// The result points into the caller's text and is valid only as long as that is. Carriage returns
// go too, because getline() splits at the newline alone.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "a, b[, c, d]" into up to four integers; returns how many were read.
int readInts(std::string_view value, int out[4]) {
    int n = 0;
    while (n < 4 && !value.empty()) {
        // from_chars() does not skip leading spaces, so they are removed before each number.
        value = trim(value);
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out[n]);
        // Stops at text that is not a number or does not fit an int; the numbers before it still
        // count. "64, 32" returns 2, while "64, x" returns 1.
        if (ec != std::errc()) break;
        ++n;
        value.remove_prefix(static_cast<std::size_t>(end - value.data()));
        value = trim(value);
        if (!value.empty() && value.front() == ',') value.remove_prefix(1);
    }
    return n;
}

}  // namespace

// Two variables steer the reading. While expectPage is set, a line without a colon names a page;
// otherwise it names a region. While region is null, settings belong to the last page; after a
// region line they belong to that region.
std::optional<Atlas> Atlas::parse(std::string_view text, std::string_view source) {
    Atlas atlas;
    std::istringstream in{std::string(text)};
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    auto fail = [&](const std::string& why) {
        core::logError(core::LogCode::SkeletonInvalid, "atlas", std::string(source) + ": " + why);
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        std::string_view line = trim(raw);
        if (line.empty()) {
            expectPage = true;  // a blank line ends a page's block
            region = nullptr;
            continue;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (expectPage) {
                atlas.pages_.push_back(AtlasPage{std::string(line)});
                expectPage = false;
            } else {
                if (atlas.pages_.empty()) return fail("region before any page");
                // A region belongs to the page added last and keeps its index, which stays right
                // when the page list grows or the atlas is moved.
                atlas.regions_.push_back(
                    AtlasRegion{std::string(line), static_cast<int>(atlas.pages_.size()) - 1});
                // Taken again after each push_back(), which may move the regions and leave the
                // previous pointer dangling.
                region = &atlas.regions_.back();
            }
            continue;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        if (!region) {
            if (atlas.pages_.empty()) return fail("setting before any page");
            // A page without a readable size keeps 0, and the final check then sets no right or
            // bottom limit for its regions.
            if (key == "size" && readInts(value, v) == 2)
                atlas.pages_.back().width = v[0], atlas.pages_.back().height = v[1];
            continue;
        }
        // A key with the wrong count of numbers is passed over like an unknown key. A region that
        // never gets a size keeps 0 x 0 and is refused at the end.
        if (key == "xy" && readInts(value, v) == 2) {
            region->x = v[0], region->y = v[1];
        } else if (key == "size" && readInts(value, v) == 2) {
            region->width = v[0], region->height = v[1];
        } else if (key == "bounds" && readInts(value, v) == 4) {
            region->x = v[0], region->y = v[1], region->width = v[2], region->height = v[3];
        } else if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        }
    }
    if (atlas.pages_.empty()) return fail("no page");
    // Checked only after all lines are read, since position, size and rotation may come in any
    // order. A 30 x 10 picture stored turned covers 10 x 30, so at x 50 it ends at 60 and fits a
    // page 64 wide.
    for (const AtlasRegion& r : atlas.regions_) {
        const AtlasPage& p = atlas.pages_[r.page];
        // In 64 bits: sizes near the int limit must not wrap round into the page.
        const std::int64_t right = std::int64_t{r.x} + r.pageWidth();
        const std::int64_t bottom = std::int64_t{r.y} + r.pageHeight();
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
            (p.width > 0 && (right > p.width || bottom > p.height)))
            return fail("region " + r.name + " lies outside its page");
    }
    return atlas;
}

// Goes through the regions in file order, so the first of two equal names wins. The pointer is
// into this atlas and must not outlive it.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace engine::skeleton
