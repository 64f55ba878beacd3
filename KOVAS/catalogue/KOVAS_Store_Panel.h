// The more-games catalogue: a full-screen panel over the main page with a header (logo and
// close button), the banner carousel and the scrolling icon sections of the maker's other
// apps. It shows the catalogue the promotion feed keeps when its pictures are all there, else
// the one shipped with the game. Opening an app's page asks for the parental gate once per
// panel. Main thread only; the catalogue is owned by the panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/promotion/KOVAS_Store_Config.h"

namespace engine::scene {
class Sprite;
}

namespace kovas {

class KOVAS_Button;
class KOVAS_Store_GridScrollViewLayer;
class KOVAS_Store_LoopScroll;

class KOVAS_Store_Panel : public KOVAS_PanelLayer {
  public:
    static constexpr int kTag = 8249;
    static constexpr int kZOrder = 103;
    static constexpr const char* kDefaultCatalogue = "list_store_default.xml";
    static constexpr const char* kScreenName = "Velmora Store";

    static KOVAS_Store_Panel* create();
    // Every picture the panel would show on a window of that size, so that they can be loaded
    // off the frame before create.
    static std::vector<std::string> pictures(const engine::core::Size& window);
    ~KOVAS_Store_Panel() override;

    void onIconClick(engine::core::Ref* sender);
    void onBannerClick(engine::core::Ref* sender);
    // The gate has been passed: every banner and icon opens its page directly from now on.
    void disableAllKidsControls();

    const KOVAS_Store_Config& getConfig() const { return *config; }
    bool getUsingDefault() const { return usingDefault; }
    bool getGatePassed() const { return gatePassed; }
    KOVAS_Store_GridScrollViewLayer* getGrid() const { return grid; }
    KOVAS_Store_LoopScroll* getCarousel() const { return carousel; }
    KOVAS_Button* getCloseButton() const { return closeButton; }
    engine::scene::Sprite* getLogo() const { return logo; }

  private:
    // The shares of the window height the banner strip and the icon area take, and the
    // pictures that fit the window's shape.
    struct Layout {
        const char* closePicture;
        const char* logoPicture;
        float bannerShare, iconShare;
    };
    static Layout layoutFor(const engine::core::Size& window);
    // The catalogue to show, and whether it is the one shipped with the game.
    struct Catalogue {
        std::unique_ptr<KOVAS_Store_Config> config;
        bool usingDefault = false;
    };
    static Catalogue readCatalogue();

    KOVAS_Store_Panel() = default;
    bool init() override;
    engine::scene::Sprite* addStretched(engine::scene::Node* panel, const char* picture,
                                        engine::core::Vec2 anchor, engine::core::Vec2 at,
                                        engine::core::Size size);
    void addGrid(engine::scene::Node* panel, float height);
    void addCarousel(engine::scene::Node* panel, float bottom, float height);
    void addHeader(engine::scene::Node* panel, const Layout& layout);
    // Opens the entry behind a tapped banner or icon.
    void openEntry(engine::core::Ref* sender, const char* kind);

    std::unique_ptr<KOVAS_Store_Config> config;
    bool usingDefault = false;
    bool gatePassed = false;
    engine::scene::Sprite* background = nullptr;
    engine::scene::Sprite* iconsBackground = nullptr;
    engine::scene::Sprite* bannersBackground = nullptr;
    engine::scene::Sprite* header = nullptr;
    engine::scene::Sprite* logo = nullptr;
    KOVAS_Store_GridScrollViewLayer* grid = nullptr;
    KOVAS_Store_LoopScroll* carousel = nullptr;
    KOVAS_Button* closeButton = nullptr;
};

}  // namespace kovas
