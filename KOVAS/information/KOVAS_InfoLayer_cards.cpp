// Layout of the information panel's cards, each built from its bottom edge up (action button,
// text, icon and title), and of the e-mail entry and the close button laid over the list.
// Sizes come from the panel background's drawn height, so every window shape looks alike.
#include <algorithm>

#include "KOVAS/information/KOVAS_InfoLayer.h"
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/widgets/KOVAS_CheckBox.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/core/Log.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

namespace kovas {

namespace {

using engine::core::Color3B;
using engine::core::Size;
using engine::core::Vec2;
using engine::scene::NineSliceSprite;
using engine::scene::Sprite;

constexpr std::string_view kLogTag = "info";
constexpr const char* kCardPicture = "info_cella.png";
constexpr const char* kButtonPicture = "info_buttonbig.png";
constexpr const char* kButtonDownPicture = "info_buttonbig_down.png";
constexpr const char* kMailPicture = "info_mail_bg.png";

constexpr Color3B kTitleColour{60, 30, 6};
constexpr Color3B kButtonLabelColour{251, 252, 227};
constexpr Color3B kSocialLabelColour{255, 255, 255};

// Shares of the card's width.
constexpr float kActionButtonShare = 0.6f;
constexpr float kIconShare = 0.1f;
constexpr float kSwitchShare = 0.15f;
// Each of the three buttons of the pieces' choice.
constexpr float kPieceButtonShare = 0.2f;
// A caption's font size as a share of its button's height; a long one shrinks until it fits
// on one line, down to the smaller share.
constexpr float kCaptionShare = 0.48f;
// fitCaption tries no share below this one.
constexpr float kSmallestCaptionShare = 0.24f;
// The card picture's outline and inner line, in points (a nine-slice keeps its corners'
// size): card contents keep the margin inside it.
constexpr float kCardFrame = 14.f;
// The e-mail entry: its width as a share of the list's, the field's middle and width as
// shares of the entry picture's width (the white part of the picture), and the answer icons'
// place at its right end.
constexpr float kMailShare = 0.86f;
// The field reaches 0.28 to either side of its middle, from 0.16 to 0.72 of the picture's width,
// which leaves the right end free for the icon centred at 0.87.
constexpr float kFieldMiddleShare = 0.44f;
constexpr float kFieldWidthShare = 0.56f;
constexpr float kFieldHeightShare = 0.6f;
constexpr float kAnswerIconShare = 0.87f;

engine::core::Color4B opaque(const Color3B& c) {
    return {c.r, c.g, c.b, 255};
}

// A card's frame, anchored at its bottom left; its owner sets its size once it is filled.
NineSliceSprite* newCard() {
    // Null passes through the make...Card methods to addCards, which logs it and leaves the card
    // out. The bottom left anchor lets contents and cards be stacked by their lower edges.
    NineSliceSprite* card = NineSliceSprite::create(kCardPicture);
    if (card) card->setAnchorPoint({0.f, 0.f});
    return card;
}

}  // namespace

// Has to be kept in step with the picture names used by the panel's code: one that is missing here
// would not be loaded ahead of create. The list is built on the first call and shared afterwards.
const std::vector<std::string>& KOVAS_InfoLayer::pictures() {
    static const std::vector<std::string> all = {"info_bg.png",
                                                 kCardPicture,
                                                 kButtonPicture,
                                                 kButtonDownPicture,
                                                 kMailPicture,
                                                 "info_mail_ok.png",
                                                 "info_mail_error.png",
                                                 "info_close_btn.png",
                                                 "icon_send.png",
                                                 "icon_news.png",
                                                 "icon_gear.png",
                                                 "switch_off.png",
                                                 "switch_on.png",
                                                 "info_buttonfacebook.png",
                                                 "info_buttonfacebook_down.png",
                                                 "info_buttoninstagram.png",
                                                 "info_buttoninstagram_down.png",
                                                 KOVAS_PanelLayer::kBackdropPicture};
    return all;
}

// The margin grows with the card but the frame does not: a card 500 wide has a margin of 10 and an
// inset of 24, leaving 452 for text between the two sides.
float KOVAS_InfoLayer::inset() const {
    return margin + kCardFrame;
}

// Only the width is fixed. Callers read the label's height back to place whatever comes above it,
// as the number of lines depends on the language. Null when the label cannot be made.
KOVAS_LabelTTF* KOVAS_InfoLayer::makeText(const std::string& text, float width) {
    auto* label = KOVAS_LabelTTF::create(text, _csFont::text(), textSize, false, {width, 0.f},
                                         KOVAS_LabelTTF::HAlign::Left);
    if (!label) return nullptr;
    label->setTextColor({0, 0, 0, 255});
    label->setAnchorPoint({0.f, 0.f});
    return label;
}

// Accepts null, so the result of a create call can be passed straight in. It neither adds the
// button to a card nor sets its caption; callers do both once they get a non-null result.
KOVAS_Button* KOVAS_InfoLayer::makeCardButton(KOVAS_Button* button, const Color3B& labelColour,
                                              float widthShare) {
    if (!button) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, "card button");
        return nullptr;
    }
    button->setAnchorPoint({0.5f, 0.f});
    // The scale comes from the picture's own width: on a card 500 wide, a share of 0.6 draws a 600
    // wide button at 0.5, 300 wide, and its height follows.
    button->setScale(cardWidth * widthShare / button->getContentSize().width);
    button->setLabelColor(labelColour);
    return button;
}

float KOVAS_InfoLayer::fitCaption(KOVAS_Button* button, const std::string& labelText,
                                  float captionShare) {
    // The unscaled height, because the caption is the button's child and is scaled along with it.
    const float height = button->getContentSize().height;
    float share = captionShare;
    // Each round sets the caption anew, five percent smaller. On a button 100 high the sizes tried
    // are 48, then 45.6, then 43.32, until one gives a single line.
    for (; share >= kSmallestCaptionShare; share *= 0.95f) {
        button->setText(labelText, _csFont::title(), height * share);
        auto* caption =
            dynamic_cast<KOVAS_LabelTTF*>(button->getChildByTag(KOVAS_Button::kLabelTag));
        // Without a label child there is nothing to measure, so the first size is kept.
        if (!caption || caption->getLineCount() <= 1) break;
    }
    return share;
}

float KOVAS_InfoLayer::addHeading(engine::scene::Node* card, const std::string& titleKey,
                                  const std::string& icon, float y) {
    // Starts as the icon's intended width and becomes its drawn height once the picture exists. If
    // the picture cannot be loaded, the share still keeps a row for the title.
    float iconSide = cardWidth * kIconShare;
    if (Sprite* picture = Sprite::create(icon)) {
        picture->setScale(iconSide / picture->getContentSize().width);
        iconSide = picture->getBoundingBox().size.height;
        picture->setAnchorPoint({0.f, 0.f});
        picture->setPosition(inset(), y);
        card->addChild(picture);
    }
    // Computed from the share and not from the picture, so titles line up on every card, with or
    // without an icon. On a card 500 wide the title starts at 24 + 10 + 50 = 84 and may be 392
    // wide.
    const float titleX = inset() + margin + cardWidth * kIconShare;
    if (auto* title = KOVAS_LabelTTF::create(KOVAS_LocalizedString(titleKey, ""), _csFont::title(),
                                             titleSize, false, {cardWidth - titleX - inset(), 0.f},
                                             KOVAS_LabelTTF::HAlign::Left)) {
        title->setTextColor(opaque(kTitleColour));
        title->setAnchorPoint({0.f, 0.5f});
        // The title is centred on the middle of the icon, with the font's own offset added.
        title->setPosition(titleX, y + iconSide * 0.5f + title->getVerticalOffset());
        card->addChild(title);
        // The taller of the two counts, so a title that wraps onto more lines makes its card
        // higher.
        return std::max(iconSide, title->getContentSize().height);
    }
    return iconSide;
}

// y is the lower edge of the next part. With a gap of 15, a button 60 high, text 100 high and a
// heading of 50, it goes 15, 90, 205, and the card becomes 205 + 50 + 15 = 270 high.
NineSliceSprite* KOVAS_InfoLayer::makeActionCard(const std::string& titleKey,
                                                 const std::string& textKey,
                                                 const std::string& icon, KOVAS_Button* button) {
    NineSliceSprite* card = newCard();
    if (!card) return nullptr;
    float y = gap;
    // A missing button takes no room: the text moves down to the first gap.
    if (button) {
        button->setPosition(cardWidth * 0.5f, y);
        card->addChild(button);
        y += button->getBoundingBox().size.height + gap;
    }
    if (KOVAS_LabelTTF* text =
            makeText(KOVAS_LocalizedString(textKey, ""), cardWidth - 2 * inset())) {
        text->setPosition(inset(), y);
        card->addChild(text);
        y += text->getContentSize().height + gap;
    }
    // The heading is added while the size is being worked out, as its height is known only then.
    // The parts below it keep their places because they are measured from the card's bottom left.
    card->setContentSize({cardWidth, y + addHeading(card, titleKey, icon, y) + gap});
    return card;
}

NineSliceSprite* KOVAS_InfoLayer::makeSettingsCard() {
    NineSliceSprite* card = newCard();
    if (!card) return nullptr;
    // The keys say what is disabled, so they are negated for the switch. With nothing stored yet,
    // both switches show as on.
    const auto& settings = engine::storage::SettingsStore::getInstance();
    struct Line {
        const char* textKey;
        bool on;
        // Points at the panel's own member, so the loop can fill musicSwitch or effectsSwitch.
        KOVAS_CheckBox** field;
        KOVAS_SenderMethod changed;
    };
    // From the bottom up: music under the effects.
    const Line lines[] = {
        {"config_musica", !settings.getBool("MUSIC_DISABLED", false), &musicSwitch,
         KOVAS_selector(&KOVAS_InfoLayer::switchMusicaChanged)},
        {"config_suoni", !settings.getBool("SFX_DISABLED", false), &effectsSwitch,
         KOVAS_selector(&KOVAS_InfoLayer::switchEffettiSonoriChanged)},
    };
    float y = gap;
    for (const Line& line : lines) {
        KOVAS_CheckBox* box = KOVAS_CheckBox::create("switch_off.png", "switch_on.png", line.on);
        // Without its switch the whole line is left out, label included, and the member stays
        // null, which cardButtons allows for.
        if (!box) continue;
        box->setScale(cardWidth * kSwitchShare / box->getContentSize().width);
        box->setAnchorPoint({1.f, 0.f});
        box->setPosition(cardWidth - inset(), y);
        // Must stay on the press: both callbacks take getChecked() for the state before the flip,
        // and on a later event they would store the opposite.
        box->setSelectorPressed(this, line.changed);
        card->addChild(box);
        *line.field = box;
        const float height = box->getBoundingBox().size.height;
        // What is left beside the switch. On a card 500 wide the switch covers 401 to 476, and the
        // label gets 425 - 48 - 10 = 367, from 24 to 391, one margin short of it.
        const float textWidth = cardWidth * (1.f - kSwitchShare) - 2 * inset() - margin;
        if (KOVAS_LabelTTF* text = makeText(KOVAS_LocalizedString(line.textKey, ""), textWidth)) {
            text->setAnchorPoint({0.f, 0.5f});
            text->setPosition(inset(), y + height * 0.5f + text->getVerticalOffset());
            card->addChild(text);
        }
        y += height + gap;
    }
    // The row goes above the effects line and reports its height, so the heading follows one gap
    // higher.
    y += addPiecesLine(card, y) + gap;
    card->setContentSize(
        {cardWidth, y + addHeading(card, "titolo_setting", "icon_gear.png", y) + gap});
    return card;
}

// Works from the last choice to the first, right to left, then gives the label the width that
// remains. The captions are fitted twice: first each by itself to find the smallest share, then
// all at that share.
float KOVAS_InfoLayer::addPiecesLine(NineSliceSprite* card, float y) {
    // Right-aligned like the switches, the last choice at the card's right edge.
    const float buttonShare = kPieceButtonShare;
    // The middle of the rightmost button. On a card 500 wide the buttons are 100 wide and the
    // middles are 426, 321 and 216, each step being a button and half a margin.
    float x = cardWidth - inset() - cardWidth * buttonShare * 0.5f;
    float height = 0.f, captionShare = kCaptionShare;
    // Filled by push to the front below, so it has to start empty.
    pieceButtons.clear();
    for (auto it = std::rbegin(KOVAS_PieceCount::kChoices);
         it != std::rend(KOVAS_PieceCount::kChoices); ++it) {
        KOVAS_Button* button =
            makeCardButton(KOVAS_Button::create(kButtonPicture, kButtonDownPicture, ""),
                           kButtonLabelColour, buttonShare);
        if (!button) continue;
        captionShare =
            std::min(captionShare,
                     fitCaption(button, KOVAS_LocalizedString(KOVAS_PieceCount::textKey(*it), ""),
                                kCaptionShare));
        button->setSelectorRelease(this, KOVAS_selector(&KOVAS_InfoLayer::pieceChoiceChanged));
        button->setPosition(x, y);
        card->addChild(button);
        // The loop runs backwards, so inserting at the front restores the order of kChoices, by
        // which pieceChoiceChanged and showPieceChoice index this vector.
        pieceButtons.insert(pieceButtons.begin(), button);
        height = std::max(height, button->getBoundingBox().size.height);
        x -= cardWidth * buttonShare + margin * 0.5f;
    }
    // The three captions share one size, so the row reads as one choice.
    for (std::size_t k = 0; k < pieceButtons.size(); ++k)
        fitCaption(
            pieceButtons[k],
            KOVAS_LocalizedString(KOVAS_PieceCount::textKey(KOVAS_PieceCount::kChoices[k]), ""),
            captionShare);
    // x has already moved one step past the leftmost button. In the example it is 111, so the
    // label gets 111 + 50 - 24 - 10 = 127 and ends at 151, before the button's edge at 166.
    const float textWidth = x + cardWidth * buttonShare * 0.5f - inset() - margin;
    if (KOVAS_LabelTTF* text = makeText(KOVAS_LocalizedString("pezzi_titolo", ""), textWidth)) {
        text->setAnchorPoint({0.f, 0.5f});
        text->setPosition(inset(), y + height * 0.5f + text->getVerticalOffset());
        card->addChild(text);
    }
    // Comes after the loop because it colours the buttons in pieceButtons. The stored choice is
    // thereby marked as soon as the panel opens.
    showPieceChoice(KOVAS_PieceCount::stored());
    return height;
}

// Unlike the other cards it has no heading: text lines at the bottom, the link buttons above them.
NineSliceSprite* KOVAS_InfoLayer::makeInformationCard() {
    NineSliceSprite* card = newCard();
    if (!card) return nullptr;
    float y = gap;
    // The text lines under the buttons, from the bottom up: about, web address, contact.
    const std::string about =
        std::string(build::kMakerName) + " \xC2\xA9 " + std::string(build::kCopyrightYear) +
        " - Version: " + KOVAS_Bridge::sharedBridge()->getAppVersion() + " (f)";
    const std::string lines[] = {about, std::string(build::kMakerSiteLabel),
                                 std::string(build::kMakerContact)};
    for (const std::string& line : lines) {
        KOVAS_LabelTTF* text = makeText(line, cardWidth - 2 * inset());
        if (!text) continue;
        // The label is as wide as the card's inside and starts at the inset, so centring its text
        // centres it on the card.
        text->setHorizontalAlignment(KOVAS_LabelTTF::HAlign::Center);
        text->setPosition(inset(), y);
        card->addChild(text);
        // The label is recognised by its text, so a line that could not be made leaves aboutLabel
        // null.
        if (line == about) aboutLabel = text;
        y += text->getContentSize().height + gap * 0.5f;
    }
    // The lines are half a gap apart; this second half gives the buttons a whole gap above the
    // last line.
    y += gap * 0.5f;

    struct Link {
        // Where the finished button is kept. It stays null when the button cannot be made, and the
        // loops below test for that.
        KOVAS_KidsControlButton2** field;
        const char* picture;
        const char* pressed;
        std::string caption;
        Color3B colour;
        KOVAS_SenderMethod action;
    };
    // From the bottom up, so the social pages come first under the previous card.
    const Link links[] = {
        {&siteButton, kButtonPicture, kButtonDownPicture, std::string(build::kMakerSiteLabel),
         kButtonLabelColour, KOVAS_selector(&KOVAS_InfoLayer::buttonGoToSite)},
        {&privacyButton, kButtonPicture, kButtonDownPicture, "Privacy Policy", kButtonLabelColour,
         KOVAS_selector(&KOVAS_InfoLayer::buttonGoToPrivacy)},
        {&facebookButton, "info_buttonfacebook.png", "info_buttonfacebook_down.png",
         "Facebook Page", kSocialLabelColour,
         KOVAS_selector(&KOVAS_InfoLayer::buttonGoToFacebookPage)},
        {&instagramButton, "info_buttoninstagram.png", "info_buttoninstagram_down.png",
         "Instagram Page", kSocialLabelColour,
         KOVAS_selector(&KOVAS_InfoLayer::buttonGoToInstagramPage)},
    };
    // The four captions share the size at which the longest fits, so the stack looks even.
    float captionShare = kCaptionShare;
    for (const Link& link : links) {
        KOVAS_KidsControlButton2* button =
            KOVAS_KidsControlButton2::create(link.picture, link.pressed, "");
        // Only the null test is used. The button's own pointer is kept, since the member and the
        // gate's hook need the derived type.
        if (!makeCardButton(button, link.colour, kActionButtonShare)) continue;
        captionShare = std::min(captionShare, fitCaption(button, link.caption, kCaptionShare));
        button->setSelectorRelease(this, link.action);
        button->setPosition(cardWidth * 0.5f, y);
        card->addChild(button);
        *link.field = button;
        // Stacks by the drawn height, so buttons with pictures of different proportions keep the
        // same gap.
        y += button->getBoundingBox().size.height + gap;
    }
    for (const Link& link : links)
        if (*link.field) fitCaption(*link.field, link.caption, captionShare);
    // The hidden debug switch counts clicks on these two, whether the gate is passed or not.
    for (KOVAS_KidsControlButton2* counted : {siteButton, facebookButton})
        if (counted)
            counted->setSelectorPreOpenKids(this,
                                            KOVAS_selector(&KOVAS_InfoLayer::countDebugClick));
    // The last button has already added its gap, which serves as the card's upper border.
    card->setContentSize({cardWidth, y});
    return card;
}

// The two action buttons are made first because makeActionCard needs their drawn height to stack
// the text above them. A button that cannot be made is null, and its card is built without it.
void KOVAS_InfoLayer::addCards() {
    rateButton = KOVAS_KidsControlButton2::create(kButtonPicture, kButtonDownPicture, "");
    if (makeCardButton(rateButton, kButtonLabelColour, kActionButtonShare)) {
        fitCaption(rateButton, KOVAS_LocalizedString("vota_btn", ""), kCaptionShare);
        rateButton->setSelectorRelease(this, KOVAS_selector(&KOVAS_InfoLayer::buttonReview));
    }
    // The sign-up stays inside the panel, so it needs no gate.
    signUpButton = KOVAS_Button::create(kButtonPicture, kButtonDownPicture, "");
    if (makeCardButton(signUpButton, kButtonLabelColour, kActionButtonShare)) {
        fitCaption(signUpButton, KOVAS_LocalizedString("sconti_iscriviti", ""), kCaptionShare);
        signUpButton->setSelectorRelease(this, KOVAS_selector(&KOVAS_InfoLayer::buttonMailClick));
    }

    // Top to bottom as the list shows them; stacked from the bottom.
    NineSliceSprite* built[] = {
        makeActionCard("titolo_iTunes", "vota_iTunes", "icon_send.png", rateButton),
        makeActionCard("sconti_titolo", "sconti_testo", "icon_news.png", signUpButton),
        makeSettingsCard(),
        makeInformationCard(),
    };
    // Built from the bottom, so the array is walked backwards. With a gap of 15 and cards 400,
    // 300, 270 and 270 high from the bottom up, they start at 15, 430, 745 and 1030, and the
    // content is 1315 high.
    float y = gap;
    for (auto it = std::rbegin(built); it != std::rend(built); ++it) {
        NineSliceSprite* card = *it;
        if (!card) {
            engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, kCardPicture);
            // y does not move, so a missing card leaves no hole in the list.
            continue;
        }
        card->setPosition(0.f, y);
        listView->addChild(card);
        y += card->getContentSize().height + gap;
    }
    // A second pass in the array's order, so that cards runs from the top down as getCards()
    // promises.
    for (NineSliceSprite* card : built)
        if (card) cards.push_back(card);
    // The height is known only after the stacking. jumpToTop has to follow, since the cards start
    // at the content's bottom and the first one to be read lies at its upper end.
    listView->setContainerSize({listView->getViewSize().width, y});
    listView->jumpToTop();
}

void KOVAS_InfoLayer::addMailEntry() {
    mailBackground = Sprite::create(kMailPicture);
    // mailBackground and mailField both stay null, and buttonMailClick then refuses to open the
    // entry.
    if (!mailBackground) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, kMailPicture);
        return;
    }
    // The picture's own size, not the drawn one: the field and the icons are its children, placed
    // in its units and scaled with it.
    const Size picture = mailBackground->getContentSize();
    mailBackground->setScale(listView->getViewSize().width * kMailShare / picture.width);
    // Above the list at 1 and the close button at 4.
    panelNode->addChild(mailBackground, 5);

    // The field draws no frame of its own: the entry picture is its frame.
    if (NineSliceSprite* frame = NineSliceSprite::create(kMailPicture)) {
        frame->setOpacity(0);
        mailField = engine::ui::EditBox::create(
            {picture.width * kFieldWidthShare, picture.height * kFieldHeightShare}, frame,
            picture.height * 0.32f);
    }
    if (mailField) {
        mailField->setPosition(picture.width * kFieldMiddleShare, picture.height * 0.5f);
        mailField->setInputMode(engine::ui::EditBox::InputMode::Email);
        // The same limit the newsletter's own code defines, so the field takes no more characters
        // than that constant.
        mailField->setMaxLength(static_cast<int>(KOVAS_Newsletter::kMaxAddressLength));
        mailField->setPlaceholder(KOVAS_LocalizedString("email", ""));
        // Through the delegate, the return key sends the address and new typing cancels a pending
        // close.
        mailField->setDelegate(this);
        mailBackground->addChild(mailField, 1);
    }
    for (auto [icon, file] :
         {std::pair{&okIcon, "info_mail_ok.png"}, std::pair{&errorIcon, "info_mail_error.png"}}) {
        *icon = Sprite::create(file);
        // A missing icon stays null; the panel's methods test for it before each use.
        if (!*icon) continue;
        (*icon)->setScale(picture.height * 0.6f / (*icon)->getContentSize().height);
        (*icon)->setPosition(picture.width * kAnswerIconShare, picture.height * 0.5f);
        (*icon)->setVisible(false);
        mailBackground->addChild(*icon, 2);
    }
    // Comes last because it needs the scaled picture's height. The entry waits there until
    // buttonMailClick brings it up.
    parkMailEntry();
}

void KOVAS_InfoLayer::addCloseButton() {
    closeButton = KOVAS_Button::create("info_close_btn.png");
    if (!closeButton) return;
    // Size and place follow the drawn background. At 600 by 720 the button is 86.4 high and sits
    // 240 to the right of and 252 above the background's position.
    const Size bg = background->getBoundingBox().size;
    closeButton->setAnchorPoint({0.5f, 0.5f});
    closeButton->setScale(bg.height * 0.12f / closeButton->getContentSize().height);
    closeButton->setPosition(background->getPosition() + Vec2{bg.width * 0.4f, bg.height * 0.35f});
    // On the press: a child's quick tap must be enough to leave.
    closeButton->setSelectorPressed(this, KOVAS_selector(&KOVAS_PanelLayer::onBtnCloseClick));
    // A child of the panel and not of the background, whose scale would otherwise apply to it as
    // well.
    panelNode->addChild(closeButton, 4);
}

}  // namespace kovas
