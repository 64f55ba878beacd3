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
#include <cstring>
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
// Groups narrower than this many pens on the page are lines the picture already had (a felt
// pen's outline, the soft band along a photo's edge): their pixels go to the shapes on either
// side, so one line is drawn down their middle instead of one along each side.
constexpr double kLineLikePens = 3.0;
// Groups smaller than this share of the working copy merge into a neighbour.
constexpr double kSmallestGroupShare = 0.004;
// How far, in working pixels, the groups' edges are blurred when the page is drawn at full
// size: enough to round the working copy's steps and notches into smooth curves, too little
// to move an edge.
constexpr double kEdgeBlur = 2.0;
constexpr int kEdgeReach = 3;
// A pixel goes to the group whose colour is nearest its own only when the other is this many
// times as far.
constexpr double kClearlyNearer = 1.5;
// How often the borders are rounded with a disc as wide as two pens.
constexpr int kRoundingPasses = 2;
// The pen: 7 pixels on a page 768 pixels high, as the themes' pages are drawn.
constexpr double kPenWidth = 7.0;
constexpr double kPenReferenceSide = 768.0;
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
    // A stable radix sort on the weights' bits, a byte at a time: weights are never negative,
    // so their bits sort as they compare, and equal weights keep their order as a stable sort
    // would, at a fraction of its cost.
    std::vector<Link> sorted(links.size());
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<std::size_t, 257> start{};
        auto byteOf = [shift](const Link& l) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &l.weight, sizeof bits);
            return (bits >> shift) & 0xffu;
        };
        for (const Link& l : links)
            ++start[byteOf(l) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const Link& l : links)
            sorted[start[byteOf(l)]++] = l;
        links.swap(sorted);
    }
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

// Numbers the groups `label` uses from 0, in order of first appearance.
int renumbered(std::vector<int>& label) {
    std::map<int, int> number;
    for (int& l : label) {
        const auto [it, added] = number.emplace(l, static_cast<int>(number.size()));
        l = it->second;
    }
    return static_cast<int>(number.size());
}

// Groups thinner than `thinnest` working pixels are shared out between the groups around
// them: each of their pixels goes to the group nearest to it (a breadth-first growth from all
// other groups at once), so the border between those groups runs down the thin group's
// middle. A picture made of nothing but thin groups keeps them.
int dissolveLineLike(std::vector<int>& label, const GroupFacts& facts, int count, int w, int h,
                     double thinnest) {
    std::vector<bool> dissolved(count, false);
    bool anyKept = false;
    for (int g = 0; g < count; ++g) {
        dissolved[g] = !facts.next[g].empty() && facts.thickness(g) < thinnest;
        anyKept = anyKept || !dissolved[g];
    }
    if (!anyKept) return count;
    std::vector<int> queue;
    queue.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (dissolved[label[i]])
            label[i] = -1;
        else
            queue.push_back(static_cast<int>(i));
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head], x = i % w, y = i / w;
        const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                             y + 1 < h ? i + w : -1};
        for (int n : next)
            if (n >= 0 && label[n] < 0) {
                label[n] = label[i];
                queue.push_back(n);
            }
    }
    return renumbered(label);
}

// Each pixel's group, numbered from 0, on the working copy; `thinnest` is the breadth, in
// working pixels, below which a group is a line rather than a shape.
std::vector<int> part(const engine::render::Image& work, double thinnest, int& count) {
    const int w = work.getWidth(), h = work.getHeight();
    const std::vector<float> soft = softened(work);
    const std::vector<Link> links = sortedLinks(soft, w, h);
    std::vector<int> label = cutIntoGroups(links, w * h, count);
    count = dissolveLineLike(label, GroupFacts(label, soft, links, count), count, w, h, thinnest);
    GroupFacts facts(label, soft, links, count);
    const std::vector<int> into = mergeSliversAndSmallest(facts, count);
    for (int& l : label) {
        while (into[l] != l)
            l = into[l];
    }
    return label;
}

// The votes of the pixels round one pixel for the group it takes: weight per group, the
// heaviest winning (the first of equals).
class Ballot {
  public:
    void clear() { votes_.clear(); }
    void add(int group, double weight) {
        auto vote = std::find_if(votes_.begin(), votes_.end(),
                                 [group](const auto& v) { return v.first == group; });
        if (vote == votes_.end())
            votes_.push_back({group, weight});
        else
            vote->second += weight;
    }
    int winner() const {
        return std::max_element(votes_.begin(), votes_.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    }

  private:
    std::vector<std::pair<int, double>> votes_;
};

// How many pixels of one disc each group holds, as the disc slides along a row.
class Tally {
  public:
    void clear() { counts_.clear(); }
    void add(int group, int n) {
        for (auto& [g, count] : counts_)
            if (g == group) {
                count += n;
                return;
            }
        counts_.push_back({group, n});
    }
    // The group holding most; of equals, `own` keeps its pixel, else the first counted.
    int winner(int own) const {
        int best = own, most = -1;
        for (const auto& [g, count] : counts_)
            if (count > most || (count == most && g == own)) best = g, most = count;
        return best;
    }

  private:
    std::vector<std::pair<int, int>> counts_;
};

// 1 for the pixels a disc of `radius` can reach from a border (a pixel whose right or lower
// neighbour is in another group): the borders widened by the radius both ways, by running
// counts, so the cost does not grow with the radius.
std::vector<std::uint8_t> nearBorders(const std::vector<int>& at, int w, int h, int radius) {
    std::vector<std::uint8_t> across(at.size(), 0);
    std::vector<int> before(static_cast<std::size_t>(w) + 1);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = row + x;
            const bool border =
                (x + 1 < w && at[i + 1] != at[i]) || (y + 1 < h && at[i + w] != at[i]);
            before[x + 1] = before[x] + (border ? 1 : 0);
        }
        for (int x = 0; x < w; ++x)
            across[row + x] = before[std::min(w, x + radius + 1)] > before[std::max(0, x - radius)];
    }
    std::vector<std::uint8_t> near(at.size(), 0);
    std::vector<int> inWindow(w, 0);
    for (int y = -radius; y < h; ++y) {
        const int in = y + radius, out = y - radius - 1;
        for (int x = 0; x < w; ++x) {
            if (in < h) inWindow[x] += across[static_cast<std::size_t>(in) * w + x];
            if (out >= 0) inWindow[x] -= across[static_cast<std::size_t>(out) * w + x];
            if (y >= 0) near[static_cast<std::size_t>(y) * w + x] = inWindow[x] > 0;
        }
    }
    return near;
}

// The groups at the page's size: each page pixel takes the group with the most weight among
// the working pixels round it, each weighed by a Gaussian of its distance. Away from a border
// every weight goes to one group; along one the vote follows the border between the working
// pixels' centres, so curves come out smooth instead of stepped.
std::vector<int> enlarged(const std::vector<int>& group, int ww, int wh, int w, int h) {
    // The working pixels whose surroundings within the vote's reach may hold another group.
    const std::vector<std::uint8_t> mixed = nearBorders(group, ww, wh, kEdgeReach);
    std::vector<int> at(static_cast<std::size_t>(w) * h);
    Ballot votes;
    const double sx = static_cast<double>(ww) / w, sy = static_cast<double>(wh) / h;
    // The Gaussian is the product of one along each axis: every column's and every row's
    // weights are worked out once.
    constexpr int kSpan = 2 * kEdgeReach + 1;
    auto along = [](int n, double scale, int limit, std::vector<int>& centre,
                    std::vector<double>& weight) {
        centre.resize(n);
        weight.resize(static_cast<std::size_t>(n) * kSpan);
        for (int i = 0; i < n; ++i) {
            const double f = (i + 0.5) * scale - 0.5;
            centre[i] = std::clamp(static_cast<int>(std::lround(f)), 0, limit - 1);
            for (int d = -kEdgeReach; d <= kEdgeReach; ++d) {
                const double e = centre[i] + d - f;
                weight[static_cast<std::size_t>(i) * kSpan + d + kEdgeReach] =
                    std::exp(-(e * e) / (2 * kEdgeBlur * kEdgeBlur));
            }
        }
    };
    std::vector<int> columnCentre, rowCentre;
    std::vector<double> columnWeight, rowWeight;
    along(w, sx, ww, columnCentre, columnWeight);
    along(h, sy, wh, rowCentre, rowWeight);
    for (int y = 0; y < h; ++y) {
        const int cy = rowCentre[y];
        const double* wy = &rowWeight[static_cast<std::size_t>(y) * kSpan];
        for (int x = 0; x < w; ++x) {
            const int cx = columnCentre[x];
            const std::size_t centre = static_cast<std::size_t>(cy) * ww + cx;
            int& out = at[static_cast<std::size_t>(y) * w + x];
            if (!mixed[centre]) {
                out = group[centre];
                continue;
            }
            const double* wx = &columnWeight[static_cast<std::size_t>(x) * kSpan];
            votes.clear();
            for (int dy = -kEdgeReach; dy <= kEdgeReach; ++dy) {
                const std::size_t row =
                    static_cast<std::size_t>(std::clamp(cy + dy, 0, wh - 1)) * ww;
                // A row's pixels of one group in a row vote together.
                int runGroup = group[row + std::clamp(cx - kEdgeReach, 0, ww - 1)];
                double runWeight = 0.0;
                for (int dx = -kEdgeReach; dx <= kEdgeReach; ++dx) {
                    const int g = group[row + std::clamp(cx + dx, 0, ww - 1)];
                    if (g != runGroup) {
                        votes.add(runGroup, wy[dy + kEdgeReach] * runWeight);
                        runGroup = g, runWeight = 0.0;
                    }
                    runWeight += wx[dx + kEdgeReach];
                }
                votes.add(runGroup, wy[dy + kEdgeReach] * runWeight);
            }
            out = votes.winner();
        }
    }
    return at;
}

// Along a soft border (a photo's blurred edge) the working copy only knows roughly where the
// border runs; the page's own pixels say where the colour really turns. Each pixel near a
// border goes to whichever group round it has a mean colour clearly nearest its own; where
// neither is clearly nearer (a drawn line between two areas of one paper colour) it stays.
std::vector<int> sharpened(const std::vector<int>& at, const engine::render::Image& picture,
                           const std::vector<int>& group, const engine::render::Image& work,
                           int reach) {
    const int w = picture.getWidth(), h = picture.getHeight();
    int count = 0;
    for (int g : group)
        count = std::max(count, g + 1);
    std::vector<std::array<double, 4>> mean(count, {0.0, 0.0, 0.0, 0.0});
    for (std::size_t i = 0; i < group.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            mean[group[i]][c] += work.getData()[i * 4 + c];
        mean[group[i]][3] += 1.0;
    }
    for (auto& m : mean)
        for (int c = 0; c < 3; ++c)
            m[c] /= std::max(1.0, m[3]);
    std::vector<int> out = at;
    std::vector<int> candidates;
    // Only a pixel within `reach` of a border can see two groups round it.
    const std::vector<std::uint8_t> mixed = nearBorders(at, w, h, reach);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!mixed[i]) continue;
            candidates.clear();
            for (int dy = -reach; dy <= reach; dy += reach)
                for (int dx = -reach; dx <= reach; dx += reach) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    const int g = at[static_cast<std::size_t>(ny) * w + nx];
                    if (std::find(candidates.begin(), candidates.end(), g) == candidates.end())
                        candidates.push_back(g);
                }
            if (candidates.size() < 2) continue;
            // The pixel's colour, a 3 x 3 mean against grain.
            double colour[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    for (int c = 0; c < 3; ++c)
                        colour[c] +=
                            picture.getData()[(static_cast<std::size_t>(ny) * w + nx) * 4 + c] /
                            9.0;
                }
            int best = -1;
            double bestDistance = 0.0, secondDistance = 0.0;
            for (int g : candidates) {
                // Squared: only their order matters, and the ratio below is squared too.
                const double d = std::pow(colour[0] - mean[g][0], 2) +
                                 std::pow(colour[1] - mean[g][1], 2) +
                                 std::pow(colour[2] - mean[g][2], 2);
                if (best < 0 || d < bestDistance) {
                    secondDistance = best < 0 ? 1e9 : bestDistance;
                    best = g, bestDistance = d;
                } else if (d < secondDistance) {
                    secondDistance = d;
                }
            }
            if (bestDistance * kClearlyNearer * kClearlyNearer < secondDistance) out[i] = best;
        }
    return out;
}

// Each pixel near a border takes the group that holds most of the disc of `radius` round it,
// `passes` times over: bumps and notches narrower than the disc melt away and every border
// bends no more sharply than the disc, as a pen would round it. Along a row the disc's count
// is carried from one pixel to the next: its right edge comes in, its left edge goes out.
std::vector<int> rounded(std::vector<int> at, int w, int h, int radius, int passes) {
    std::vector<int> halfWidth(2 * radius + 1);
    for (int dy = -radius; dy <= radius; ++dy)
        halfWidth[dy + radius] =
            static_cast<int>(std::floor(std::sqrt(static_cast<double>(radius * radius - dy * dy))));
    Tally tally;
    for (int pass = 0; pass < passes; ++pass) {
        const std::vector<std::uint8_t> near = nearBorders(at, w, h, radius);
        std::vector<int> out = at;
        auto group = [&](int x, int y) {
            return at[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w +
                      std::clamp(x, 0, w - 1)];
        };
        for (int y = 0; y < h; ++y) {
            bool counted = false;  // the tally holds the disc round the pixel to the left
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (!near[i]) {
                    counted = false;
                    continue;
                }
                if (!counted) {
                    tally.clear();
                    for (int dy = -radius; dy <= radius; ++dy)
                        for (int dx = -halfWidth[dy + radius]; dx <= halfWidth[dy + radius]; ++dx)
                            tally.add(group(x + dx, y + dy), 1);
                    counted = true;
                } else {
                    for (int dy = -radius; dy <= radius; ++dy) {
                        const int reach = halfWidth[dy + radius];
                        tally.add(group(x - 1 - reach, y + dy), -1);
                        tally.add(group(x + reach, y + dy), 1);
                    }
                }
                out[i] = tally.winner(at[i]);
            }
        }
        at = std::move(out);
    }
    return at;
}

// The pixels within half a pen of a border pixel (one whose right or lower neighbour is in
// another group): a round pen drawn along every border, so slanted and curved lines are as
// thick as straight ones.
std::vector<std::uint8_t> penLines(const std::vector<int>& at, int w, int h, int pen) {
    const double reach = pen / 2.0;
    const int r = static_cast<int>(reach);
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= reach * reach) disc.push_back({dx, dy});
    std::vector<std::uint8_t> line(at.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!((x + 1 < w && at[i + 1] != at[i]) || (y + 1 < h && at[i + w] != at[i]))) continue;
            for (const auto& [dx, dy] : disc) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                    line[static_cast<std::size_t>(ny) * w + nx] = 1;
            }
        }
    return line;
}

}  // namespace

std::vector<int> PersonalOutline::clearAreas(const engine::render::Image& art,
                                             std::vector<int>& label) {
    // Each clear pixel not yet in an area, in reading order, starts one and floods it, so the
    // areas are numbered by their first pixel.
    const int w = art.getWidth(), h = art.getHeight();
    const std::uint8_t* px = art.getData();
    label.assign(static_cast<std::size_t>(w) * h, -1);
    auto clear = [&](int i) { return px[static_cast<std::size_t>(i) * 4 + 3] == 0; };
    std::vector<int> sizes, pending;
    for (int start = 0; start < w * h; ++start) {
        if (!clear(start) || label[start] >= 0) continue;
        const int n = static_cast<int>(sizes.size());
        int size = 0;
        label[start] = n;
        pending.push_back(start);
        while (!pending.empty()) {
            const int i = pending.back();
            pending.pop_back();
            ++size;
            const int x = i % w;
            for (const int next : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, i >= w ? i - w : -1,
                                   i + w < w * h ? i + w : -1})
                if (next >= 0 && label[next] < 0 && clear(next)) {
                    label[next] = n;
                    pending.push_back(next);
                }
        }
        sizes.push_back(size);
    }
    return sizes;
}

int PersonalOutline::lineWidthFor(int width, int height) {
    const auto pen =
        static_cast<int>(std::lround(kPenWidth * std::min(width, height) / kPenReferenceSide));
    // Odd, so the pen has a middle pixel on the border.
    return std::max(3, pen | 1);
}

PersonalOutline PersonalOutline::make(const engine::render::Image& picture) {
    PersonalOutline result;
    const int w = picture.getWidth(), h = picture.getHeight();
    const engine::render::Image work = PictureFit::fitInside(picture, kWorkSide, kWorkSide);
    const int ww = work.getWidth(), wh = work.getHeight();
    const int pen = lineWidthFor(w, h);
    int groups = 0;
    const std::vector<int> group =
        part(work, kLineLikePens * pen * ww / static_cast<double>(w), groups);
    const int reach =
        std::max(1, static_cast<int>(std::lround(kEdgeReach * static_cast<double>(w) / ww)));
    const std::vector<int> at =
        rounded(sharpened(enlarged(group, ww, wh, w, h), picture, group, work, reach), w, h, pen,
                kRoundingPasses);
    const std::vector<std::uint8_t> thick = penLines(at, w, h, pen);

    // A frame round the page, as thick as the lines, closes the areas along its edges. It
    // stands a little in from the edge: the paint page takes the clear strip outside it, which
    // reaches the bottom-left corner, as the page's outside, where no colour goes.
    const int margin = kOutsideMargin, frame = margin + pen;
    std::vector<std::uint8_t> rgba(thick.size() * 4, 0);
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
