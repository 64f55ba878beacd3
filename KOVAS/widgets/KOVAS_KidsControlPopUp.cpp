// Building the gate, judging the digits, the shake after a wrong answer and the closing.
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"

#include <cstdio>
#include <cstdlib>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_ModalLayers.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlSettings.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"

namespace kovas {

namespace {

using engine::actions::MoveTo;

std::function<KOVAS_KidsControlPopUp::PromotionConfig()>& configSource() {
    static std::function<KOVAS_KidsControlPopUp::PromotionConfig()> source;
    return source;
}

KOVAS_KidsControlPopUp::PromotionConfig promotionConfig() {
    return configSource() ? configSource()() : KOVAS_KidsControlPopUp::PromotionConfig{};
}

// The question's own record: the sum in the title font whatever the language, since digits
// and "+" are in every font.
const _csFont kSumFont{"LuckiestGuy.ttf", -0.1f, "LuckiestGuy.ttf", -0.1f};

constexpr float kShakeStepSeconds = 0.08f;
constexpr float kShakeBackSeconds = 0.1f;
// The shake after a wrong answer, found by it when the gate closes first.
constexpr int kShakeTag = 8239;

// The form's layout and rules.
struct Form {
    int attempts;
    int gridSize;
    float cellWidth;  // fraction of the panel width
    float rowHeight;  // fraction of the panel height
    float buttonScale;
    int shakes;
};

Form formFor(bool simplified) {
    if (!simplified) return {3, 3, 0.25f, 0.18f, 1.f, 3};
    const int configured = promotionConfig().configValue;
    return {configured >= 6 ? configured : 5, 2, 1.f / 3.f, 0.24f, 1.5f, 1};
}

}  // namespace

void KOVAS_KidsControlPopUp::setPromotionConfigSource(std::function<PromotionConfig()> source) {
    configSource() = std::move(source);
}

KOVAS_KidsControlPopUp* KOVAS_KidsControlPopUp::create(bool simplifiedWanted) {
    auto* gate = new KOVAS_KidsControlPopUp();
    return engine::core::autoreleasedOrNull(gate, gate->init(simplifiedWanted));
}

bool KOVAS_KidsControlPopUp::init(bool simplifiedWanted) {
    if (!KOVAS_PanelLayer::init()) return false;
    unlocked = false;
    unlockedSelector.clear();
    simplified =
        simplifiedWanted && promotionConfig().configCode == build::kKidsControlSimplificationCode;

    auto* panel = engine::scene::Sprite::create("kidscontrol_panel.png");
    if (!panel) return false;
    setPanelNode(panel);
    const float pw = panel->getContentSize().width, ph = panel->getContentSize().height;

    attemptsLeft = formFor(simplified).attempts;
    pressCount = 0;
    addDigitButtons(pw, ph);

    auto* sumBox = engine::scene::Sprite::create("kidscontrol_sfondo_somma.png");
    const engine::core::Vec2 sumAt{0.5f * pw, 0.7f * ph};
    if (sumBox) {
        sumBox->setPosition(sumAt);
        panel->addChild(sumBox);
    }

    // Drawn in this order, so a seeded generator gives the same question every time.
    int a = std::rand() % 4 + 1;
    int b = std::rand() % 4 + 1;
    if (simplified) {
        a = std::rand() % 2 + 1;
        b = std::rand() % 2 + 1;
    }
    answer = a + b;
    sumLabel = KOVAS_LabelTTF::create("", kSumFont, 120.f, true);
    if (!sumLabel) return false;
    showQuestion(a, b);
    sumLabel->setTextColor({0, 175, 237, 255});
    sumLabel->setPosition(sumAt.x, sumAt.y + sumLabel->getVerticalOffset());
    panel->addChild(sumLabel);

    addTitle(pw, ph);
    addCloseButton(pw, ph);

    const engine::core::Size win = screenSize;
    panel->setScale(win.width <= win.height ? 0.8f * win.width / pw : 0.8f * win.height / ph);
    return true;
}

void KOVAS_KidsControlPopUp::addDigitButtons(float pw, float ph) {
    const Form form = formFor(simplified);
    const int n = form.gridSize;
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int digit = (i - 1) * n + j + 1;
            auto* button =
                KOVAS_Button::create("kidscontrol_btn_" + std::to_string(digit) + ".png");
            if (!button) continue;
            button->setScale(form.buttonScale * panelNode->getScale());
            button->setPosition(form.cellWidth * pw * static_cast<float>(j + 1),
                                0.67f * ph - form.rowHeight * ph * static_cast<float>(i));
            button->setTag(digit);
            button->setSelectorPressed(this, KOVAS_selector(&KOVAS_KidsControlPopUp::btnPressed));
            button->setSelectorRelease(this, KOVAS_selector(&KOVAS_KidsControlPopUp::btnRelease));
            // The release counts wherever the finger is lifted.
            button->setDisableCheckTouchInside(true);
            panelNode->addChild(button);
        }
    }
}

void KOVAS_KidsControlPopUp::addTitle(float pw, float ph) {
    KOVAS_LabelTTF* title = KOVAS_LabelTTF::create(
        KOVAS_LocalizedString("kidscontrol_title", "title of the parental gate"), _csFont::title(),
        36.f, true, {0.77f * pw, 0.f}, KOVAS_LabelTTF::HAlign::Left);
    if (!title) return;
    title->setTextColor({72, 72, 72, 255});
    title->setAnchorPoint({0.f, 1.f});
    title->setPosition(0.22f * pw, 0.95f * ph);
    panelNode->addChild(title);
}

void KOVAS_KidsControlPopUp::addCloseButton(float pw, float ph) {
    auto* close = KOVAS_Button::create("kidscontrol_btn_close.png");
    if (!close) return;
    close->setAnchorPoint({0.5f, 0.5f});
    close->setScale(0.12f * ph / close->getContentSize().height);
    close->setPosition(pw, ph);
    // A press, not a release, closes the gate.
    close->setSelectorPressed(this, KOVAS_selector(&KOVAS_PanelLayer::onBtnCloseClick));
    panelNode->addChild(close);
}

void KOVAS_KidsControlPopUp::showQuestion(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%i + %i =", a, b);
    sumLabel->setString(text);
}

void KOVAS_KidsControlPopUp::btnPressed(engine::core::Ref*) {
    ++pressCount;
}

void KOVAS_KidsControlPopUp::btnRelease(engine::core::Ref* sender) {
    if (unlocked || isClosing()) return;
    // While the panel moves (dropping in or shaking) the normal form takes no answer.
    if (panelNode->getNumberOfRunningActions() > 0 && !simplified) return;
    auto* button = dynamic_cast<KOVAS_Button*>(sender);
    if (!button) return;
    if (button->getTag() == answer && (pressCount == 1 || simplified)) {
        // Before the closing starts, so a store page the action opens opens as the gate drops.
        unlockedSelector.fire(this);
        unlocked = true;
        runCloseAnimationAndRemove();
        return;
    }
    // The simplified form hears digits during a shake: a wrong one there is no new attempt,
    // and a second shake on top would leave the panel where the first had moved it.
    if (panelNode->getActionByTag(kShakeTag)) return;
    const engine::core::Vec2 at = positionPanelIn;
    auto* shake = engine::actions::Sequence::create(
        {MoveTo::create(kShakeStepSeconds, {1.03f * at.x, at.y}),
         MoveTo::create(kShakeStepSeconds, {0.97f * at.x, at.y})});
    auto* vibration = engine::actions::Sequence::create(
        {engine::actions::Repeat::create(shake, static_cast<unsigned>(formFor(simplified).shakes)),
         MoveTo::create(kShakeBackSeconds, at),
         engine::actions::CallFunc::create([this] { endVibration(this); })});
    vibration->setTag(kShakeTag);
    panelNode->runAction(vibration);
}

void KOVAS_KidsControlPopUp::endVibration(engine::core::Ref*) {
    if (--attemptsLeft <= 0) {
        runCloseAnimationAndRemove();
    } else if (simplified) {
        // The simplified form shows the answer itself, plus 0.
        showQuestion(answer, 0);
    } else {
        const int a = std::rand() % 4 + 1;
        const int b = std::rand() % 4 + 1;
        answer = a + b;
        showQuestion(a, b);
    }
    pressCount = 0;
}

void KOVAS_KidsControlPopUp::runCloseAnimationAndRemove() {
    // A shake still running would pull the dropping panel back and judge once more.
    panelNode->stopActionByTag(kShakeTag);
    KOVAS_PanelLayer::runCloseAnimationAndRemove();
}

void KOVAS_KidsControlPopUp::onExit() {
    // The Back key goes to whatever the action opened on the same layer, which hands it back
    // when it leaves. An action that opened nothing there (a link, a panel that could not be
    // built) leaves the page its Back key, whatever the button asked for.
    enabledManageKeyBackOnExit = !otherModalShownOn(getParent(), this);
    KOVAS_PanelLayer::onExit();
}

}  // namespace kovas
