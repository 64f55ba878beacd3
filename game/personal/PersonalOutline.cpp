// The parting is a graph cut on a smaller copy of the picture: neighbouring pixels are joined
// cheapest first, and two groups merge while their joining difference is no larger than the
// differences inside each, plus an allowance that shrinks as a group grows. Then too small
// groups merge away, and the most alike neighbours merge until few enough remain. The groups
// are drawn at full size, where two neighbouring pixels of different groups always get a line
// pixel between them, so no fill can leak from one area to the next.
#include "game/personal/PersonalOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <utility>

#include "game/personal/PictureFit.h"

namespace game {
namespace {

// The working copy's longer side: enough for the shapes a child colours, quick to part.
constexpr int kWorkSide = 400;
// The allowance of a group of n pixels is kAllowance / n (colour distance units, 0 to 441).
constexpr double kAllowance = 600.0;
// Groups whose mean width (twice their pixels over their border) is below this many working
// pixels are slivers, not shapes.
constexpr double kThinnest = 5.0;
// Groups smaller than this share of the working copy merge into a neighbour.
constexpr double kSmallestGroupShare = 0.004;
// The square, in page pixels either side, that rounds the borders of the enlarged groups.
constexpr int kSmoothing = 2;
// The clear strip outside the frame, in page pixels.
constexpr int kOutsideMargin = 3;

class Groups {
  public:
    explicit Groups(int count) : parent_(count), size_(count, 1), inner_(count, 0.0) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    int find(int a) {
        while (parent_[a] != a)
            a = parent_[a] = parent_[parent_[a]];
        return a;
    }
    int join(int a, int b, double weight) {
        if (size_[a] < size_[b]) std::swap(a, b);
        parent_[b] = a;
        size_[a] += size_[b];
        inner_[a] = std::max({inner_[a], inner_[b], weight});
        return a;
    }
    int size(int a) const { return size_[a]; }
    double inner(int a) const { return inner_[a]; }

  private:
    std::vector<int> parent_;
    std::vector<int> size_;
    std::vector<double> inner_;
};

struct Link {
    int a, b;
    float weight;
};

// The picture with a light blur, three floats a pixel, so grain and JPEG noise do not make
// groups of their own.
std::vector<float> softened(const engine::render::Image& work) {
    const int w = work.getWidth(), h = work.getHeight();
    const std::uint8_t* px = work.getData();
    std::vector<float> soft(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0.f;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        sum += px[(static_cast<std::size_t>(ny) * w + nx) * 4 + c];
                        ++n;
                    }
                soft[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum / n;
            }
    return soft;
}

// Every pair of side-by-side pixels with the colour difference across it, cheapest first.
std::vector<Link> sortedLinks(const std::vector<float>& soft, int w, int h) {
    auto distance = [&](int i, int j) {
        float d = 0.f;
        for (int c = 0; c < 3; ++c) {
            const float e = soft[i * 3 + c] - soft[j * 3 + c];
            d += e * e;
        }
        return std::sqrt(d);
    };
    std::vector<Link> links;
    links.reserve(static_cast<std::size_t>(w) * h * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (x + 1 < w) links.push_back({i, i + 1, distance(i, i + 1)});
            if (y + 1 < h) links.push_back({i, i + w, distance(i, i + w)});
        }
    std::stable_sort(links.begin(), links.end(),
                     [](const Link& l, const Link& r) { return l.weight < r.weight; });
    return links;
}

// The graph cut: each pixel's group, numbered from 0, with too small groups merged away.
std::vector<int> cutIntoGroups(const std::vector<Link>& links, int pixelCount, int& count) {
    Groups groups(pixelCount);
    for (const Link& l : links) {
        const int a = groups.find(l.a), b = groups.find(l.b);
        if (a == b) continue;
        if (l.weight <= std::min(groups.inner(a) + kAllowance / groups.size(a),
                                 groups.inner(b) + kAllowance / groups.size(b)))
            groups.join(a, b, l.weight);
    }
    const int smallest = std::max(1, static_cast<int>(kSmallestGroupShare * pixelCount));
    for (const Link& l : links) {
        const int a = groups.find(l.a), b = groups.find(l.b);
        if (a != b && (groups.size(a) < smallest || groups.size(b) < smallest))
            groups.join(a, b, l.weight);
    }
    std::vector<int> number(static_cast<std::size_t>(pixelCount), -1), label(number.size());
    count = 0;
    for (int i = 0; i < pixelCount; ++i) {
        const int root = groups.find(i);
        if (number[root] < 0) number[root] = count++;
        label[i] = number[root];
    }
    return label;
}

// What the merging of whole groups needs to know of each: its size, summed colour, border
// length and its neighbours with the number of links they share.
struct GroupFacts {
    std::vector<double> pixels;
    std::vector<std::array<double, 3>> colour;
    std::vector<std::map<int, int>> next;
    std::vector<double> border;

    GroupFacts(const std::vector<int>& label, const std::vector<float>& soft,
               const std::vector<Link>& links, int count)
        : pixels(count, 0.0), colour(count, {0.0, 0.0, 0.0}), next(count), border(count, 0.0) {
        for (std::size_t i = 0; i < label.size(); ++i) {
            pixels[label[i]] += 1.0;
            for (int c = 0; c < 3; ++c)
                colour[label[i]][c] += soft[i * 3 + c];
        }
        for (const Link& l : links)
            if (label[l.a] != label[l.b]) {
                ++next[label[l.a]][label[l.b]];
                ++next[label[l.b]][label[l.a]];
                ++border[label[l.a]];
                ++border[label[l.b]];
            }
    }
    double mean(int g, int c) const { return colour[g][c] / pixels[g]; }
    double thickness(int g) const { return 2.0 * pixels[g] / border[g]; }

    // The neighbour of g whose mean colour is nearest g's.
    int mostAlikeNeighbour(int g) const {
        int best = -1;
        double bestDistance = 0.0;
        for (const auto& [n, shared] : next[g]) {
            double d = 0.0;
            for (int c = 0; c < 3; ++c)
                d += std::pow(mean(g, c) - mean(n, c), 2);
            if (best < 0 || d < bestDistance) best = n, bestDistance = d;
        }
        return best;
    }

    // g becomes part of best: its pixels, colour, border and neighbours go there.
    void merge(int g, int best) {
        pixels[best] += pixels[g];
        for (int c = 0; c < 3; ++c)
            colour[best][c] += colour[g][c];
        border[best] += border[g] - 2.0 * next[g][best];
        for (const auto& [n, shared] : next[g]) {
            next[n].erase(g);
            if (n == best) continue;
            next[n][best] += shared;
            next[best][n] += shared;
        }
        next[best].erase(g);
        next[g].clear();
    }
};

// Thin groups (the soft band along an edge, a ring round a shape) merge first, thinnest
// first, then the smallest until few enough are left; each into its most alike neighbour.
// Returns, for each group, the group it went into (itself when it stayed).
std::vector<int> mergeSliversAndSmallest(GroupFacts& facts, int count) {
    std::vector<int> into(count);
    std::iota(into.begin(), into.end(), 0);
    for (int left = count;;) {
        int pick = -1;
        for (int g = 0; g < count; ++g)
            if (into[g] == g && !facts.next[g].empty() && facts.thickness(g) < kThinnest &&
                (pick < 0 || facts.thickness(g) < facts.thickness(pick)))
                pick = g;
        for (int g = 0; pick < 0 && left > PersonalOutline::kMostAreas && g < count; ++g)
            if (into[g] == g && !facts.next[g].empty() &&
                (pick < 0 || facts.pixels[g] < facts.pixels[pick]))
                pick = g;
        if (pick < 0) break;
        const int best = facts.mostAlikeNeighbour(pick);
        into[pick] = best;
        facts.merge(pick, best);
        --left;
    }
    return into;
}

// Each pixel's group, numbered from 0, on the working copy.
std::vector<int> part(const engine::render::Image& work, int& count) {
    const int w = work.getWidth(), h = work.getHeight();
    const std::vector<float> soft = softened(work);
    const std::vector<Link> links = sortedLinks(soft, w, h);
    std::vector<int> label = cutIntoGroups(links, w * h, count);
    GroupFacts facts(label, soft, links, count);
    const std::vector<int> into = mergeSliversAndSmallest(facts, count);
    for (int& l : label) {
        while (into[l] != l)
            l = into[l];
    }
    return label;
}

// Each pixel near a border takes the group most pixels of its (2 radius + 1) square hold,
// which rounds the steps the enlarged working copy leaves along slanted and curved borders.
std::vector<int> smoothed(const std::vector<int>& at, int w, int h, int radius) {
    std::vector<int> out = at;
    std::vector<std::pair<int, int>> votes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const bool border = (x + 1 < w && at[i + 1] != at[i]) ||
                                (x > 0 && at[i - 1] != at[i]) ||
                                (y + 1 < h && at[i + w] != at[i]) || (y > 0 && at[i - w] != at[i]);
            if (!border) continue;
            votes.clear();
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    const int g = at[static_cast<std::size_t>(ny) * w + nx];
                    auto vote = std::find_if(votes.begin(), votes.end(),
                                             [g](const auto& v) { return v.first == g; });
                    if (vote == votes.end())
                        votes.push_back({g, 1});
                    else
                        ++vote->second;
                }
            out[i] = std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
        }
    return out;
}

}  // namespace

std::vector<int> PersonalOutline::clearAreas(const engine::render::Image& art,
                                             std::vector<int>& label) {
    // Two passes in reading order: each clear pixel joins its left and upper neighbours'
    // provisional areas, then every pixel takes its joined area's final number.
    const int w = art.getWidth(), h = art.getHeight();
    const std::uint8_t* px = art.getData();
    label.assign(static_cast<std::size_t>(w) * h, -1);
    Groups joined(w * h);
    auto clear = [&](int i) { return px[static_cast<std::size_t>(i) * 4 + 3] == 0; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (!clear(i)) continue;
            if (x > 0 && clear(i - 1) && joined.find(i - 1) != joined.find(i))
                joined.join(joined.find(i - 1), joined.find(i), 0.0);
            if (y > 0 && clear(i - w) && joined.find(i - w) != joined.find(i))
                joined.join(joined.find(i - w), joined.find(i), 0.0);
        }
    std::vector<int> number(static_cast<std::size_t>(w) * h, -1), sizes;
    for (int i = 0; i < w * h; ++i) {
        if (!clear(i)) continue;
        int& n = number[joined.find(i)];
        if (n < 0) {
            n = static_cast<int>(sizes.size());
            sizes.push_back(0);
        }
        label[i] = n;
        ++sizes[n];
    }
    return sizes;
}

PersonalOutline PersonalOutline::make(const engine::render::Image& picture) {
    PersonalOutline result;
    const int w = picture.getWidth(), h = picture.getHeight();
    const engine::render::Image work = PictureFit::fitInside(picture, kWorkSide, kWorkSide);
    const int ww = work.getWidth(), wh = work.getHeight();
    int groups = 0;
    const std::vector<int> group = part(work, groups);

    // Each page pixel takes the group of the working pixel it lies on.
    std::vector<int> at(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const int wy = std::min(wh - 1, static_cast<int>(static_cast<long long>(y) * wh / h));
        for (int x = 0; x < w; ++x) {
            const int wx = std::min(ww - 1, static_cast<int>(static_cast<long long>(x) * ww / w));
            at[static_cast<std::size_t>(y) * w + x] = group[static_cast<std::size_t>(wy) * ww + wx];
        }
    }
    at = smoothed(at, w, h, kSmoothing);
    std::vector<std::uint8_t> line(at.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if ((x + 1 < w && at[i + 1] != at[i]) || (y + 1 < h && at[i + w] != at[i])) line[i] = 1;
        }
    // Thickened to about a two-hundredth of the page, as bold as the themes' own lines.
    const int radius = std::max(1, std::min(w, h) / 320);
    std::vector<std::uint8_t> thick(line.size(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::uint8_t>& from = pass == 0 ? line : thick;
        std::vector<std::uint8_t> to(line.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool any = false;
                for (int d = -radius; d <= radius && !any; ++d) {
                    const int nx = pass == 0 ? x + d : x, ny = pass == 0 ? y : y + d;
                    any = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                          from[static_cast<std::size_t>(ny) * w + nx];
                }
                to[static_cast<std::size_t>(y) * w + x] = any;
            }
        thick = std::move(to);
    }

    // A frame round the page, as thick as the lines, closes the areas along its edges. It
    // stands a little in from the edge: the paint page takes the clear strip outside it, which
    // reaches the bottom-left corner, as the page's outside, where no colour goes.
    const int margin = kOutsideMargin, frame = margin + 2 * radius + 1;
    std::vector<std::uint8_t> rgba(line.size() * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const bool inFrame = x < frame || y < frame || x >= w - frame || y >= h - frame;
            const bool outside = x < margin || y < margin || x >= w - margin || y >= h - margin;
            if (outside) continue;
            if (thick[i] || inFrame) rgba[i * 4 + 3] = 255;
        }
    result.lines.initWithRawData(std::move(rgba), w, h);

    // Slivers the thick lines cut off are inked over; the rest are the areas to colour.
    std::vector<int> label;
    std::vector<int> sizes = clearAreas(result.lines, label);
    const int smallest = static_cast<int>(kSmallestAreaShare * w * h) + 1;
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    std::vector<bool> kept(sizes.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k)
        kept[order[k]] = sizes[order[k]] >= smallest && k < static_cast<std::size_t>(kMostAreas);
    std::uint8_t* out = result.lines.getData();
    for (std::size_t i = 0; i < label.size(); ++i)
        if (label[i] >= 0 && !kept[label[i]]) out[i * 4 + 3] = 255;
    for (int k = 0; k < static_cast<int>(order.size()); ++k)
        if (kept[order[k]]) result.areaSizes.push_back(sizes[order[k]]);
    return result;
}

}  // namespace game
