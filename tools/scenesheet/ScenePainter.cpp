// Each object's transform is built the way the scene graph composes it: parent, then the
// object's position, its own scale, and its anchor, all with y pointing up as on the page.
#include "tools/scenesheet/ScenePainter.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "tools/common/CairoImage.h"

namespace tools::scenesheet {
namespace {

constexpr double W = kWindowWidth;
constexpr double H = kWindowHeight;

struct Node {
    common::Image image;
    int parent = -1;  // -1: the page
    double x = 0, y = 0, scaleX = 1, scaleY = 1, anchorX = 0.5, anchorY = 0.5;
    int z = 0;
    bool shown = true;
};

// A window or background coordinate: "0.4W", "top-71", "hang" (needs the object's height on
// screen) or background pixels, mapped onto the window for page objects.
double coordinate(const std::string& text, bool vertical, bool onPage, double backgroundSize,
                  double scaledHeight) {
    const double window = vertical ? H : W;
    if (text == "hang") return H - scaledHeight / 2;
    if (text.starts_with("top-")) return H - H * std::stod(text.substr(4)) / backgroundSize;
    if (text.ends_with(vertical ? "H" : "W")) return std::stod(text) * window;
    const double pixels = std::stod(text);
    return onPage ? window * pixels / backgroundSize : pixels;
}

cairo_matrix_t transformOf(const std::vector<Node>& nodes, int index) {
    const Node& n = nodes[index];
    cairo_matrix_t m;
    if (n.parent >= 0) {
        m = transformOf(nodes, n.parent);
    } else {
        // The page: y up from the window's bottom edge.
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, H);
    }
    cairo_matrix_translate(&m, n.x, n.y);
    cairo_matrix_scale(&m, n.scaleX, n.scaleY);
    cairo_matrix_translate(&m, -n.anchorX * n.image.width(), -n.anchorY * n.image.height());
    return m;
}

void drawNode(cairo_t* cr, const std::vector<Node>& nodes, int index, bool parentShown) {
    const Node& n = nodes[index];
    const bool shown = parentShown && n.shown;
    std::vector<int> children;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (nodes[i].parent == index) children.push_back(i);
    std::stable_sort(children.begin(), children.end(),
                     [&](int a, int b) { return nodes[a].z < nodes[b].z; });
    for (int child : children)
        if (nodes[child].z < 0) drawNode(cr, nodes, child, shown);

    cairo_save(cr);
    cairo_matrix_t m = transformOf(nodes, index);
    cairo_transform(cr, &m);
    // The picture's rows run downwards; the page's y runs upwards.
    cairo_translate(cr, 0, n.image.height());
    cairo_scale(cr, 1, -1);
    if (shown) {
        const common::Surface surface = common::surfaceFromImage(n.image);
        cairo_set_source_surface(cr, surface.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    } else {
        cairo_rectangle(cr, 0, 0, n.image.width(), n.image.height());
        cairo_restore(cr);
        cairo_save(cr);
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 1, 0.2, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    for (int child : children)
        if (nodes[child].z >= 0) drawNode(cr, nodes, child, shown);
}

}  // namespace

void paintScene(cairo_t* cr, const common::Image& background, const std::vector<SceneRow>& rows,
                const PictureLoader& load) {
    const double bw = background.width(), bh = background.height();
    std::vector<Node> nodes{{background, -1, W / 2, H / 2, W / bw, H / bh}};
    const double u = (W / bw + H / bh) / 2;
    std::map<std::string, int> named{{"bg", 0}};
    // Page children with equal z keep their row order, after the background.
    for (const SceneRow& row : rows) {
        Node n{load(row.picture)};
        n.anchorX = row.anchorX, n.anchorY = row.anchorY, n.z = row.z, n.shown = row.shown;
        if (row.parent != "page") {
            auto parent = named.find(row.parent);
            if (parent == named.end())
                throw std::runtime_error(row.picture + ": unknown parent " + row.parent);
            n.parent = parent->second;
        }
        const double h = n.image.height();
        if (row.size == "parent") {
            // Drawn in its parent's pixels: the scale of 1 it already has.
        } else if (row.size == "avg") {
            n.scaleX = u / (W / bw), n.scaleY = u / (H / bh);
        } else if (row.size.starts_with("like:")) {
            auto other = named.find(row.size.substr(5));
            if (other == named.end()) throw std::runtime_error(row.picture + ": no " + row.size);
            n.scaleX = nodes[other->second].scaleX, n.scaleY = nodes[other->second].scaleY;
        } else if (row.size.starts_with("H/")) {
            n.scaleX = n.scaleY = H / (std::stod(row.size.substr(2)) * h);
        } else if (row.size.ends_with("H")) {
            n.scaleX = n.scaleY = std::stod(row.size) * H / h;
        } else {
            throw std::runtime_error(row.picture + ": bad size " + row.size);
        }
        const bool onPage = n.parent == -1;
        n.x = coordinate(row.x, false, onPage, bw, 0);
        n.y = coordinate(row.y, true, onPage, bh, h * n.scaleY);
        named.emplace(row.picture, static_cast<int>(nodes.size()));
        nodes.push_back(std::move(n));
    }
    std::vector<int> top;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (nodes[i].parent == -1) top.push_back(i);
    std::stable_sort(top.begin(), top.end(), [&](int a, int b) { return nodes[a].z < nodes[b].z; });
    for (int i : top)
        drawNode(cr, nodes, i, true);
}

}  // namespace tools::scenesheet
