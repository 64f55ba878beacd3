// The promotion pop-up: the feed's current banner picture filling most of the screen, behind
// the simplified parental gate, with a close button on its corner. Tapping it (after the gate)
// opens the promoted app's store page. Main thread only.
#pragma once

#include <string>

#include "KOVAS/pages/KOVAS_PanelLayer.h"

namespace kovas {

class KOVAS_Button;
class KOVAS_KidsControlButton2;
class KOVAS_PageLayer;

class KOVAS_PromoBox : public KOVAS_PanelLayer {
  public:
    static constexpr const char* kClosePicture = "X_banner.png";

    // `percent`: the share of the screen the banner fills along its limiting side. Null when
    // the picture cannot be loaded.
    static KOVAS_PromoBox* create(const std::string& imagePath, float percent);
    // The feed's current banner on `page`, when it is due and its picture is downloaded; true
    // when shown. The picture is decoded off the frame and the box springs up once it is in (a
    // picture that then does not decode shows nothing). The showing is remembered in the
    // settings and counted by analytics.
    static bool showDueBannerOn(KOVAS_PageLayer* page);

    void onBannerClick(engine::core::Ref* sender);

    KOVAS_KidsControlButton2* getBannerButton() const { return bannerButton; }
    KOVAS_Button* getCloseButton() const { return closeButton; }

  private:
    KOVAS_PromoBox() = default;
    bool initWithImage(const std::string& path, float share);
    void addCloseButton(engine::scene::Node* panel);

    std::string imagePath;
    float percent = 80.f;
    KOVAS_KidsControlButton2* bannerButton = nullptr;
    KOVAS_Button* closeButton = nullptr;
};

}  // namespace kovas
