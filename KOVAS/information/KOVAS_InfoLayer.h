// The information and settings panel the main page opens with its info button: a framed,
// scrolling list of four cards (rate the app, the newsletter sign-up with its e-mail entry, the
// sound and music switches, the maker's links and the version). Every link and the rating go
// through the parental gate. Main thread only; the sign-up's answer arrives as a notification.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/information/KOVAS_Newsletter.h"
#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "KOVAS/touch/KOVAS_Selector.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine::scene {
class NineSliceSprite;
class Sprite;
}  // namespace engine::scene
namespace engine::ui {
class EditBox;
class ScrollView;
}  // namespace engine::ui

namespace kovas {

class KOVAS_Button;
class KOVAS_CheckBox;
class KOVAS_TouchObject;
class KOVAS_KidsControlButton2;
class KOVAS_LabelTTF;
class KOVAS_NotifyResponse;

class KOVAS_InfoLayer : public KOVAS_PanelLayer,
                        public engine::ui::EditBoxDelegate,
                        public engine::ui::ScrollViewDelegate {
  public:
    // The action that closes the e-mail entry after an answer or a malformed address.
    static constexpr int kCloseEntryActionTag = 1145;
    static constexpr float kCloseEntrySeconds = 2.f;
    static constexpr int kAnswerMessageSeconds = 3;
    static constexpr int kOfflineMessageSeconds = 4;
    // Four weeks in minutes: how far a rating from here pushes the next rating pop-up.
    static constexpr int kMinutesAfterRating = 40320;
    // The hidden debug switch: the site button clicked exactly this often and the Facebook
    // button exactly that often while the panel was open.
    static constexpr int kDebugSiteClicks = 3;
    static constexpr int kDebugFacebookClicks = 2;
    // A finger that moves the list further than this share of the window height is scrolling,
    // and the button it started on lets go without firing.
    static constexpr float kScrollSlopShare = 0.02f;

    // Null when the panel's background cannot be loaded.
    static KOVAS_InfoLayer* create();
    // Every picture the panel shows, so that they can be loaded off the frame before create.
    static const std::vector<std::string>& pictures();
    ~KOVAS_InfoLayer() override;

    // The main page's hook for the more-games setting; kept for it, no card fires it.
    void setSelectorMoreGamesChanged(engine::core::Ref* target, KOVAS_SenderMethod method) {
        moreGamesChangedCallback = KOVAS_Selector(target, method);
    }

    // The cards' actions (the guarded ones run after the gate).
    void buttonReview(engine::core::Ref* sender);
    void buttonMailClick(engine::core::Ref* sender);
    void buttonMailSend();
    static bool checkMail(const std::string& text) { return KOVAS_Newsletter::checkMail(text); }
    void postMail(const std::string& text);
    void closeEditbox();
    void switchEffettiSonoriChanged(engine::core::Ref* sender);
    void switchMusicaChanged(engine::core::Ref* sender);
    // One of the pieces' buttons: its choice is stored and shown as the chosen one.
    void pieceChoiceChanged(engine::core::Ref* sender);
    void buttonGoToInstagramPage(engine::core::Ref* sender);
    void buttonGoToFacebookPage(engine::core::Ref* sender);
    void buttonGoToPrivacy(engine::core::Ref* sender);
    void buttonGoToSite(engine::core::Ref* sender);
    void onResponseNotified(KOVAS_NotifyResponse* response);

    // The e-mail field's delegate.
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    // The list's delegate.
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    // The panel's parts, for the page and for tests.
    engine::ui::ScrollView* getListView() const { return listView; }
    engine::scene::Sprite* getBackground() const { return background; }
    KOVAS_KidsControlButton2* getRateButton() const { return rateButton; }
    KOVAS_Button* getSignUpButton() const { return signUpButton; }
    KOVAS_CheckBox* getEffectsSwitch() const { return effectsSwitch; }
    KOVAS_CheckBox* getMusicSwitch() const { return musicSwitch; }
    // Fewer, as drawn and more, in that order.
    const std::vector<KOVAS_Button*>& getPieceButtons() const { return pieceButtons; }
    KOVAS_KidsControlButton2* getInstagramButton() const { return instagramButton; }
    KOVAS_KidsControlButton2* getFacebookButton() const { return facebookButton; }
    KOVAS_KidsControlButton2* getPrivacyButton() const { return privacyButton; }
    KOVAS_KidsControlButton2* getSiteButton() const { return siteButton; }
    KOVAS_Button* getCloseButton() const { return closeButton; }
    engine::scene::Sprite* getMailBackground() const { return mailBackground; }
    engine::ui::EditBox* getMailField() const { return mailField; }
    engine::scene::Sprite* getOkIcon() const { return okIcon; }
    engine::scene::Sprite* getErrorIcon() const { return errorIcon; }
    // The cards from the top of the list down: rate, newsletter, settings, information.
    const std::vector<engine::scene::NineSliceSprite*>& getCards() const { return cards; }
    KOVAS_LabelTTF* getAboutLabel() const { return aboutLabel; }
    bool isMailOpen() const { return mailOpen; }
    KOVAS_Newsletter& getNewsletter() { return newsletter; }

    void onExit() override;

  protected:
    void onKeyReleased(int keyCode) override;
    // Every touch nothing on the panel kept: a new finger on the list.
    bool onTouchBegan(engine::input::Touch* touch) override;

  private:
    KOVAS_InfoLayer() = default;
    bool init() override;

    // Building the cards (in the cards' own source file).
    void addCards();
    engine::scene::NineSliceSprite* makeActionCard(const std::string& titleKey,
                                                   const std::string& textKey,
                                                   const std::string& icon, KOVAS_Button* button);
    engine::scene::NineSliceSprite* makeSettingsCard();
    // The pieces' label and its three buttons at `y` in the settings card; returns its height.
    float addPiecesLine(engine::scene::NineSliceSprite* card, float y);
    // The chosen button at full colour, the other two dimmed.
    void showPieceChoice(KOVAS_PieceCount::Choice choice);
    engine::scene::NineSliceSprite* makeInformationCard();
    // Anchored at its bottom middle and scaled to its share of the card's width; null (logged)
    // when the button could not be made.
    KOVAS_Button* makeCardButton(KOVAS_Button* button, const engine::core::Color3B& labelColour,
                                 float widthShare);
    // The caption at `captionShare` of the button's height, or smaller until it fits on one
    // line; returns the share it got.
    float fitCaption(KOVAS_Button* button, const std::string& labelText, float captionShare);
    KOVAS_LabelTTF* makeText(const std::string& text, float width);
    // The icon and title at `y` in a card; returns the height they take.
    float addHeading(engine::scene::Node* card, const std::string& titleKey,
                     const std::string& icon, float y);
    // Where card contents start: the margin inside the card's frame.
    float inset() const;
    void addMailEntry();
    void addCloseButton();

    // The buttons and switches on the cards.
    std::vector<KOVAS_TouchObject*> cardButtons() const;
    void setCardButtonsEnabled(bool enabled);
    void parkMailEntry();
    void scheduleCloseEntry();
    bool online();
    void countDebugClick(engine::core::Ref* sender);

    engine::scene::Sprite* background = nullptr;
    engine::ui::ScrollView* listView = nullptr;
    float cardWidth = 0.f;
    float textSize = 0.f;
    float titleSize = 0.f;
    float margin = 0.f;
    float gap = 0.f;
    std::vector<engine::scene::NineSliceSprite*> cards;  // children of listView's content
    KOVAS_KidsControlButton2* rateButton = nullptr;
    KOVAS_Button* signUpButton = nullptr;
    KOVAS_KidsControlButton2* instagramButton = nullptr;
    KOVAS_KidsControlButton2* facebookButton = nullptr;
    KOVAS_KidsControlButton2* privacyButton = nullptr;
    KOVAS_KidsControlButton2* siteButton = nullptr;
    KOVAS_Button* closeButton = nullptr;
    KOVAS_LabelTTF* aboutLabel = nullptr;
    engine::scene::Sprite* mailBackground = nullptr;  // children of the panel node
    engine::ui::EditBox* mailField = nullptr;
    engine::scene::Sprite* okIcon = nullptr;
    engine::scene::Sprite* errorIcon = nullptr;
    KOVAS_CheckBox* effectsSwitch = nullptr;
    KOVAS_CheckBox* musicSwitch = nullptr;
    std::vector<KOVAS_Button*> pieceButtons;  // children of the settings card
    bool mailOpen = false;
    // The list's offset when the current finger landed, and whether that finger has already
    // taken the press away from the button under it.
    float dragStartOffset = 0.f;
    bool dragTookPress = false;
    int debugPressCounts[2] = {0, 0};  // site, Facebook
    KOVAS_Selector moreGamesChangedCallback;
    KOVAS_Newsletter newsletter;
};

}  // namespace kovas
