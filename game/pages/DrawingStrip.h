// The strip across the top of the paint page that offers the child's earlier drawings of the
// theme: a new page first (chosen as the page opens), then each kept drawing's small picture,
// newest first, each as big as a small finger needs. The chosen tile has a yellow frame, and
// a chosen drawing a bin at its corner. A strip with more than fit is dragged sideways. The
// small pictures decode on the texture cache's worker, so the page never waits for them, and
// only as their tiles come near the visible part.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "game/pages/KeptDrawings.h"

namespace engine::scene {
class Sprite;
}

namespace game {

class DrawingStrip : public engine::scene::Node {
  public:
    using Drawing = KeptDrawings::Drawing;
    struct Answers {
        std::function<void()> newPage;
        std::function<void(const Drawing&)> pick;
        std::function<void(const Drawing&)> bin;
    };
    // The tiles' height as a share of the window's height.
    static constexpr float kTileShare = 0.2f;
    static constexpr float kSlideSeconds = 0.4f;

    // `band`: where the strip may draw and take touches, in window points.
    static DrawingStrip* create(const KeptDrawings& store, std::vector<Drawing> drawings,
                                const engine::core::Rect& band, Answers answers);
    ~DrawingStrip() override;

    // Tile 0 is the new page, tile k the (k-1)th drawing.
    void choose(int tile);
    // The drawing's tile goes and the new page is chosen.
    void removeDrawing(const std::string& id);
    // Slides up out of the window and takes no more touches.
    void fold();
    bool isFolded() const { return folded; }

    int getChosen() const { return chosen; }
    const std::vector<Drawing>& getDrawings() const { return drawings; }
    // Small pictures shown so far, and those asked for and still decoding.
    int getLoadedCount() const { return loaded; }
    int getWaitingCount() const { return waiting; }
    // Where tile k and the bin are in the window.
    engine::core::Vec2 tileCentre(int tile) const;
    engine::scene::Node* getBin() const { return bin; }
    const engine::core::Rect& getBand() const { return band; }

    bool onTouchBegan(engine::input::Touch* touch);
    void onTouchMoved(engine::input::Touch* touch);
    void onTouchEnded(engine::input::Touch* touch);
    void onTouchCancelled(engine::input::Touch* touch);
    void onEnter() override;
    void visit(engine::render::Renderer& renderer, const engine::core::Mat4& parentTransform,
               std::uint32_t flags) override;

  private:
    DrawingStrip(const KeptDrawings& store, std::vector<Drawing> drawings,
                 const engine::core::Rect& band, Answers answers);
    bool init() override;
    engine::scene::Node* makeTile(int tile);
    void loadPicture(int tile);
    // Tiles side by side from the scroll offset; the frame and the bin follow the chosen one.
    void layOut();
    int tileAt(engine::core::Vec2 at) const;

    KeptDrawings store;
    std::vector<Drawing> drawings;
    engine::core::Rect band;
    Answers answers;
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> touchListener;
    std::vector<engine::scene::Node*> tiles;  // children from here on
    engine::scene::Node* frame = nullptr;
    engine::scene::Node* bin = nullptr;
    engine::core::Size tileSize;
    float gap = 0.f;
    float offset = 0.f;
    int chosen = 0;
    int loaded = 0;
    int waiting = 0;
    std::vector<bool> requested;  // by tile
    bool folded = false;
    // Touch state: where it began, the offset then, and whether it has become a drag.
    engine::input::Touch* activeTouch = nullptr;
    engine::core::Vec2 touchStart;
    float offsetAtStart = 0.f;
    bool dragging = false;
    // Answers from the worker find out whether the strip is still there.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace game
