// Tiles, the chosen frame and the bin, sideways dragging, and the small pictures' loading.
#include "game/pages/DrawingStrip.h"

#include <algorithm>
#include <cmath>

#include "KOVAS/touch/KOVAS_OwnTouchListener.h"
#include "engine/actions/MoveTo.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace game {
namespace {

using engine::core::Color4B;
using engine::core::Vec2;
using engine::scene::LayerColor;

constexpr Color4B kCard{255, 255, 255, 255};
constexpr Color4B kEdge{60, 60, 70, 255};
constexpr Color4B kChosenFrame{255, 200, 0, 255};
constexpr Color4B kPlus{24, 180, 80, 255};
constexpr const char* kBinPicture = "drawing_bin.png";
// Shares of the tile's height.
constexpr float kGapShare = 0.12f;
// Width of the chosen frame on each side: a tile 200 high gets a border of 12, so the frame is 24
// wider and higher than the tile.
constexpr float kFrameShare = 0.06f;
constexpr float kBinShare = 0.42f;
// A touch that moves less than this share of the window's height is a tap.
constexpr float kTapShare = 0.02f;

LayerColor* rectangle(Color4B colour, float width, float height, Vec2 at) {
    LayerColor* layer = LayerColor::create(colour, width, height);
    layer->setPosition(at);
    return layer;
}

}  // namespace

// The constructor only stores what it is given and makes the listener; the child nodes are built
// in init(), which can fail, and a failure gives the caller null.
DrawingStrip* DrawingStrip::create(const KeptDrawings& store, std::vector<Drawing> drawings,
                                   const engine::core::Rect& band, Answers answers) {
    auto* strip = new DrawingStrip(store, std::move(drawings), band, std::move(answers));
    return engine::core::autoreleasedOrNull(strip, strip->init());
}

DrawingStrip::DrawingStrip(const KeptDrawings& s, std::vector<Drawing> d,
                           const engine::core::Rect& b, Answers a)
    : store(s), drawings(std::move(d)), band(b), answers(std::move(a)) {
    // Swallowing keeps a touch that onTouchBegan() accepts from also reaching the page behind the
    // strip.
    touchListener = kovas::createOwnTouchListener(this);
    touchListener->setSwallowTouches(true);
}

// Loads under way hold a weak pointer to alive. Clearing the flag first makes their callbacks drop
// the picture instead of reaching into a strip that is gone.
DrawingStrip::~DrawingStrip() {
    *alive = false;
    kovas::releaseOwnTouchListener(touchListener.get());
    // The cache may be gone before the strip when the game shuts down; then there are no pictures
    // left to give back.
    if (!engine::render::TextureCache::hasInstance()) return;
    // The small pictures are only ever shown here.
    for (const Drawing& drawing : drawings)
        engine::render::TextureCache::getInstance().removeTextureForKey(
            store.thumbnailPath(drawing.id));
}

bool DrawingStrip::init() {
    if (!Node::init()) return false;
    const engine::core::Size window = engine::scene::Director::getInstance().getWinSize();
    const float height = window.height * kTileShare;
    // Tiles have the window's proportions, as small pages: in a window of 1024 by 768, a tile 192
    // high is 256 wide.
    tileSize = {height * window.width / window.height, height};
    gap = height * kGapShare;
    // Added before the tiles, so they are drawn over it and just its border shows around the
    // chosen one.
    frame = rectangle(kChosenFrame, tileSize.width + 2.f * height * kFrameShare,
                      tileSize.height + 2.f * height * kFrameShare, {});
    addChild(frame);
    // There is one tile more than there are drawings: tile 0 is the blank page and tile k shows
    // drawings[k - 1]. requested runs parallel to tiles, and its entry 0 starts true because the
    // blank page has no picture to load.
    for (int tile = 0; tile <= static_cast<int>(drawings.size()); ++tile) {
        tiles.push_back(makeTile(tile));
        addChild(tiles.back());
        requested.push_back(tile == 0);
    }
    // The strip works without the bin's picture, which is why each use of bin tests it. The order
    // of 1 puts it above the tiles.
    auto* binSprite = engine::scene::Sprite::create(kBinPicture);
    if (binSprite) {
        binSprite->setScale(height * kBinShare / binSprite->getContentSize().height);
        addChild(binSprite, 1);
        bin = binSprite;
    }
    // Comes last because it places the frame, tiles and bin made above, and asks for the first
    // pictures.
    layOut();
    return true;
}

// Builds the card at the origin; layOut() gives it its place. The edge is a larger rectangle at
// order -1, behind the card, and is at least 2 wide: a height of 100 would give 1.5 and is raised
// to 2, a height of 200 gives 3.
engine::scene::Node* DrawingStrip::makeTile(int tile) {
    engine::scene::Node* node = rectangle(kCard, tileSize.width, tileSize.height, {});
    // A dark edge sets each page off from the picture behind the strip.
    const float edge = std::max(2.f, tileSize.height * 0.015f);
    node->addChild(
        rectangle(kEdge, tileSize.width + 2.f * edge, tileSize.height + 2.f * edge, {-edge, -edge}),
        -1);
    if (tile == 0) {
        // A big plus on the blank page: "a new one".
        const float arm = tileSize.height * 0.5f, thick = tileSize.height * 0.14f;
        // Two crossed bars centred on the card. On a tile of 256 by 192 the arm is 96, so the flat
        // bar runs from x = 80 to 176 around the middle at 128.
        const Vec2 middle{tileSize.width / 2.f, tileSize.height / 2.f};
        node->addChild(
            rectangle(kPlus, arm, thick, {middle.x - arm / 2.f, middle.y - thick / 2.f}));
        node->addChild(
            rectangle(kPlus, thick, arm, {middle.x - thick / 2.f, middle.y - arm / 2.f}));
    }
    return node;
}

// Takes a tile number from 1 up; tile 0 has no drawing. The callback keeps the drawing rather than
// the tile number, because tiles move down when one before them is removed during the load.
void DrawingStrip::loadPicture(int tile) {
    std::weak_ptr<bool> stillHere = alive;
    const Drawing drawing = drawings[static_cast<std::size_t>(tile - 1)];
    // Marked before the load starts, so that the next layOut(), which runs on every drag step,
    // does not ask for the same picture again.
    requested[static_cast<std::size_t>(tile)] = true;
    ++waiting;
    const std::string path = store.thumbnailPath(drawing.id);
    engine::render::TextureCache::getInstance().addImageAsync(
        path, [this, stillHere, drawing, path](engine::render::Texture2D* texture) {
            // Both tests matter: the pointer can have expired, or still be held elsewhere with the
            // flag already false. No member may be touched before this.
            std::shared_ptr<bool> here = stillHere.lock();
            if (!here || !*here) {
                // Arrived after the strip went: nothing else shows it.
                if (texture) engine::render::TextureCache::getInstance().removeTextureForKey(path);
                return;
            }
            --waiting;
            // An unreadable picture takes its drawing out of the strip as well as setting it aside
            // in the store, so no empty card stays behind. The choice then falls back to the blank
            // page.
            if (!texture) {
                store.setAside(drawing.id, "its small picture cannot be read");
                removeDrawing(drawing.id);
                return;
            }
            // Looks the drawing up again by id, since it may have been removed or have changed
            // place while the picture was loading.
            const auto found = std::find_if(drawings.begin(), drawings.end(),
                                            [&](const Drawing& d) { return d.id == drawing.id; });
            if (found == drawings.end()) return;
            engine::scene::Node* card =
                tiles[static_cast<std::size_t>(found - drawings.begin()) + 1];
            auto* picture = engine::scene::Sprite::createWithTexture(texture);
            if (!picture) return;
            // With the corner as anchor and a separate scale for each direction, the picture
            // covers the card exactly, whatever its own size.
            picture->setAnchorPoint({0.f, 0.f});
            picture->setScale(tileSize.width / picture->getContentSize().width,
                              tileSize.height / picture->getContentSize().height);
            card->addChild(picture);
            ++loaded;
            // The picture arrives outside any touch or action, so the redraw is asked for here;
            // otherwise a still page could go on showing the blank card.
            engine::core::RedrawRequest::request();
        });
}

// Puts everything in its place from offset, chosen and the list of tiles. Whatever changes one of
// these has to call it afterwards; it also brings offset back into range.
void DrawingStrip::layOut() {
    // n tiles have n - 1 gaps, hence the one taken off. Five tiles of 100 with gaps of 12 make
    // 548: in a band of 400 the offset may run from -148 to 0, in a band of 600 it stays 0.
    const float whole = static_cast<float>(tiles.size()) * (tileSize.width + gap) - gap;
    // A strip that fits stands still at its left end; a longer one stops at either end.
    offset = std::clamp(offset, std::min(0.f, band.size.width - whole), 0.f);
    // Leaves the border's width free above the tiles, so the chosen frame ends at the band's upper
    // edge and is not cut off by visit().
    const float y = band.getMaxY() - tileSize.height - tileSize.height * kFrameShare;
    for (std::size_t k = 0; k < tiles.size(); ++k)
        tiles[k]->setPosition(
            band.getMinX() + offset + static_cast<float>(k) * (tileSize.width + gap), y);
    // Small pictures are asked for as their tiles come near the band, so a long strip costs
    // only what the child scrolls through.
    for (std::size_t k = 1; k < tiles.size(); ++k) {
        // Near means within one band's width on either side: for a band from 0 to 400, tiles that
        // touch the range from -400 to 800.
        const float x = tiles[k]->getPositionX();
        if (!requested[k] && x + tileSize.width >= band.getMinX() - band.size.width &&
            x <= band.getMaxX() + band.size.width)
            loadPicture(static_cast<int>(k));
    }
    const Vec2 at = tiles[static_cast<std::size_t>(chosen)]->getPosition();
    const float border = tileSize.height * kFrameShare;
    frame->setPosition(at.x - border, at.y - border);
    // The blank page cannot be thrown away, so the bin is hidden on tile 0. onTouchEnded() relies
    // on this: a visible bin means that chosen is at least 1.
    if (bin) {
        bin->setVisible(chosen > 0);
        bin->setPosition(at.x + tileSize.width - bin->getBoundingBox().size.width * 0.35f,
                         at.y + bin->getBoundingBox().size.height * 0.35f);
    }
    engine::core::RedrawRequest::request();
}

engine::core::Vec2 DrawingStrip::tileCentre(int tile) const {
    const Vec2 corner = tiles[static_cast<std::size_t>(tile)]->getPosition();
    return convertToWorldSpace({corner.x + tileSize.width / 2.f, corner.y + tileSize.height / 2.f});
}

// Takes a window point and gives -1 for the gaps between tiles and for the space around them.
int DrawingStrip::tileAt(Vec2 at) const {
    const Vec2 local = convertToNodeSpace(at);
    for (std::size_t k = 0; k < tiles.size(); ++k)
        if (engine::core::Rect(tiles[k]->getPosition(), tileSize).containsPoint(local))
            return static_cast<int>(k);
    return -1;
}

// Numbers outside the strip are ignored. The answers are not called from here; a tap reports its
// choice in onTouchEnded().
void DrawingStrip::choose(int tile) {
    if (tile < 0 || tile >= static_cast<int>(tiles.size())) return;
    chosen = tile;
    layOut();
}

// Does nothing for an unknown id. id is not read after the erase, so it may refer to the very
// drawing that is being removed.
void DrawingStrip::removeDrawing(const std::string& id) {
    const auto found = std::find_if(drawings.begin(), drawings.end(),
                                    [&](const Drawing& d) { return d.id == id; });
    if (found == drawings.end()) return;
    const std::size_t tile = static_cast<std::size_t>(found - drawings.begin()) + 1;
    engine::render::TextureCache::getInstance().removeTextureForKey(store.thumbnailPath(id));
    // tiles, requested and drawings lose their entries together to keep tile k at drawings[k - 1].
    // Removing drawings[2] takes out tile 3, and the former tile 4 becomes tile 3.
    removeChild(tiles[tile], true);
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(tile));
    requested.erase(requested.begin() + static_cast<std::ptrdiff_t>(tile));
    drawings.erase(found);
    // The old number could now mean another drawing or lie past the end, so the choice returns to
    // the blank page before layOut() uses it.
    chosen = 0;
    layOut();
}

// Slides the strip up by the distance from the band's lower edge to the window's top: with a
// window 768 high and a band starting at 568, to y = 200. It cannot be folded twice, and from the
// first call on onTouchBegan() refuses touches.
void DrawingStrip::fold() {
    if (folded) return;
    folded = true;
    const engine::core::Size window = engine::scene::Director::getInstance().getWinSize();
    runAction(engine::actions::MoveTo::create(kSlideSeconds,
                                              {getPositionX(), window.height - band.getMinY()}));
}

void DrawingStrip::onEnter() {
    Node::onEnter();
    // onEnter() can run again when the node returns to a scene, and the listener must not be added
    // a second time.
    if (!touchListener->isRegistered())
        engine::scene::Director::getInstance()
            .getEventDispatcher()
            .addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

// Cuts the drawing to the band, so tiles scrolled past its ends do not show. The cut stays at the
// band while fold() moves the strip, and the two scissor calls have to stay paired.
void DrawingStrip::visit(engine::render::Renderer& renderer,
                         const engine::core::Mat4& parentTransform, std::uint32_t flags) {
    if (!isVisible()) return;
    // The frame reaches a little outside the tiles, above and below.
    engine::core::Rect clip = band;
    renderer.beginScissor(clip);
    Node::visit(renderer, parentTransform, flags);
    renderer.endScissor();
}

// One finger at a time: while activeTouch is set, a second touch is refused. A touch on a gap in
// the band is accepted too, since a drag may start there.
bool DrawingStrip::onTouchBegan(engine::input::Touch* touch) {
    if (folded || activeTouch || !band.containsPoint(touch->getLocation())) return false;
    activeTouch = touch;
    touchStart = touch->getLocation();
    offsetAtStart = offset;
    dragging = false;
    return true;
}

// In a window 768 high the finger has to move more than 15.36 in either direction to count as
// dragging. After that the touch stays a drag, even if it comes back to where it began.
void DrawingStrip::onTouchMoved(engine::input::Touch* touch) {
    if (touch != activeTouch) return;
    const float dx = touch->getLocation().x - touchStart.x;
    const float threshold = engine::scene::Director::getInstance().getWinSize().height * kTapShare;
    if (!dragging && std::abs(dx) <= threshold &&
        std::abs(touch->getLocation().y - touchStart.y) <= threshold)
        return;
    dragging = true;
    // Measured from the start of the touch rather than added step by step, so the clamping in
    // layOut() loses nothing: a finger that went past the end and returns finds the strip under it
    // as before.
    offset = offsetAtStart + dx;
    layOut();
}

// The touch is released first, so every way out of here leaves the strip ready for the next one. A
// drag ends without choosing anything.
void DrawingStrip::onTouchEnded(engine::input::Touch* touch) {
    if (touch != activeTouch) return;
    activeTouch = nullptr;
    if (dragging) return;
    const Vec2 at = touch->getLocation();
    // Tested before the tiles because the bin lies over the chosen one. The drawing is not removed
    // here; the callback decides that and can use removeDrawing().
    if (bin && bin->isVisible() && bin->getBoundingBox().containsPoint(convertToNodeSpace(at))) {
        if (answers.bin) answers.bin(drawings[static_cast<std::size_t>(chosen - 1)]);
        return;
    }
    const int tile = tileAt(at);
    if (tile < 0 || tile == chosen) return;
    // The choice is made and laid out before the callback runs, so the callback already sees the
    // strip with the new tile chosen.
    choose(tile);
    if (tile == 0) {
        if (answers.newPage) answers.newPage();
    } else if (answers.pick) {
        answers.pick(drawings[static_cast<std::size_t>(tile - 1)]);
    }
}

// A cancelled touch chooses nothing; a strip that was dragged stays where the drag left it.
void DrawingStrip::onTouchCancelled(engine::input::Touch* touch) {
    if (touch == activeTouch) activeTouch = nullptr;
}

}  // namespace game
