// The game's own request to be rated: a picture with a message, a rate button behind the
// parental gate and a close button. The page that shows it decides what rating does. Main
// thread only.
#pragma once

#include <string>

#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/touch/KOVAS_Selector.h"

namespace kovas {

class KOVAS_Button;
class KOVAS_KidsControlButton2;
class KOVAS_PageLayer;

class KOVAS_VotePopup : public KOVAS_PanelLayer {
  public:
    static constexpr const char* kButtonPicture = "popup_button.png";
    static constexpr const char* kClosePicture = "X_popup.png";

    // `percent`: the share of the window width the picture takes. Null without the picture.
    static KOVAS_VotePopup* create(const std::string& text, const std::string& imagePath,
                                   float percent);
    // The game's rating request on `page`, one of its two pictures and messages at random: its
    // rate button opens the store's reviews (or says the device is offline), and its closing,
    // whichever button closed it, sets when the next request may come. Its pictures are
    // decoded off the frame and it springs up once they are in.
    static void showOn(KOVAS_PageLayer* page);

    // Called with the pop-up as sender when the rate button is used (after the gate).
    void setVoteButtonPressedSelector(engine::core::Ref* target, KOVAS_SenderMethod method) {
        voteCallback = KOVAS_Selector(target, method);
    }
    void onBtnVoteClick(engine::core::Ref* sender);

    KOVAS_KidsControlButton2* getVoteButton() const { return voteButton; }
    KOVAS_Button* getCloseButton() const { return closeButton; }

  private:
    KOVAS_VotePopup() = default;
    bool initWithText(const std::string& message, const std::string& picture, float share);
    static void show(KOVAS_PageLayer* page, const std::string& text, const std::string& picture);
    void rateOnStore(engine::core::Ref* sender);
    void scheduleNextRequest(engine::core::Ref* sender);

    // The page showing the request, which owns it.
    KOVAS_PageLayer* page_ = nullptr;

    std::string text;
    std::string imagePath;
    float percent = 60.f;
    KOVAS_Selector voteCallback;
    KOVAS_KidsControlButton2* voteButton = nullptr;
    KOVAS_Button* closeButton = nullptr;
};

}  // namespace kovas
