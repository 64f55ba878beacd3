// DamageTracker: the frame against the last one, and the boxes made few and disjoint.
#include "engine/render/DamageTracker.h"

#include <algorithm>

namespace engine::render {

namespace {

// An item missing from one frame is looked for this far ahead in the other, so that one
// picture coming or going does not mark everything drawn after it as changed.
constexpr std::size_t kLookAhead = 16;
// Two boxes become one when their union wastes at most this many pixels: one scissored pass
// costs more than drawing a thin gap between two boxes.
constexpr long long kMergeSlack = 48 * 48;
// Past this many boxes, one box around them all.
constexpr std::size_t kMaxBoxes = 16;

// The part of the window that, once changed, is cheaper drawn whole: the scissored redraw
// still walks every batch once per box.
bool isMostOf(long long area, int width, int height) {
    return area * 2 > 1LL * width * height;
}

}  // namespace

PixelBox PixelBox::unionWith(const PixelBox& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersection(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void DamageTracker::beginFrame(int width, int height) {
    if (width != width_ || height != height_) forgotten_ = true;
    width_ = width;
    height_ = height;
    current_.clear();
    whole_ = false;
}

void DamageTracker::add(std::uint64_t fingerprint, const PixelBox& box) {
    const PixelBox inside = box.intersection({0, 0, width_, height_});
    // What lands outside the window changes no pixel of it.
    if (!inside.isEmpty()) current_.push_back({fingerprint, inside});
}

Damage DamageTracker::endFrame() {
    Damage damage;
    damage.whole = whole_ || forgotten_ || !collectChanges(damage.boxes) || !merge(damage.boxes);
    if (damage.whole) damage.boxes.clear();
    forgotten_ = false;
    std::swap(last_, current_);
    return damage;
}

// Walks both frames in drawing order, matching equal items; what is left unmatched in either
// is a change. Any matching that keeps the order is safe: a pixel that no unmatched item
// covers is covered by the same items, in the same order, in both frames.
bool DamageTracker::collectChanges(std::vector<PixelBox>& changed) const {
    const std::size_t na = last_.size(), nb = current_.size();
    long long area = 0;
    const long long limit = 2LL * width_ * height_;
    auto mark = [&](const PixelBox& box) {
        changed.push_back(box);
        area += box.area();
        return area <= limit;
    };
    std::size_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (last_[i].fingerprint == current_[j].fingerprint) {
            ++i, ++j;
            continue;
        }
        // The nearest resumption: items that went before current_[j], or came before last_[i].
        std::size_t went = 0, came = 0;
        for (std::size_t d = 1; d <= kLookAhead && !went && !came; ++d) {
            if (i + d < na && last_[i + d].fingerprint == current_[j].fingerprint) went = d;
            if (j + d < nb && current_[j + d].fingerprint == last_[i].fingerprint) came = d;
        }
        if (went) {
            for (; went > 0; --went)
                if (!mark(last_[i++].box)) return false;
        } else if (came) {
            for (; came > 0; --came)
                if (!mark(current_[j++].box)) return false;
        } else {
            if (!mark(last_[i++].box) || !mark(current_[j++].box)) return false;
        }
    }
    for (; i < na; ++i)
        if (!mark(last_[i].box)) return false;
    for (; j < nb; ++j)
        if (!mark(current_[j].box)) return false;
    return true;
}

bool DamageTracker::merge(std::vector<PixelBox>& boxes) const {
    if (boxes.size() > kMaxBoxes) {
        PixelBox all;
        for (const PixelBox& box : boxes)
            all = all.unionWith(box);
        boxes.assign(1, all);
    }
    // Each union may reach a box that was apart before: repeat until nothing joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < boxes.size() && !joined; ++a)
            for (std::size_t b = a + 1; b < boxes.size() && !joined; ++b) {
                const PixelBox both = boxes[a].unionWith(boxes[b]);
                if (boxes[a].intersects(boxes[b]) ||
                    both.area() <= boxes[a].area() + boxes[b].area() + kMergeSlack) {
                    boxes[a] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                }
            }
    }
    long long area = 0;
    for (const PixelBox& box : boxes)
        area += box.area();
    return !isMostOf(area, width_, height_);
}

}  // namespace engine::render
