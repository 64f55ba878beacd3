// The parental gate: a modal panel that asks a small sum (such as 3 + 2 =) and shows the digit
// buttons; only the right digit lets a guarded action through, and three wrong answers close
// it. The simplified form (sums of 1 and 2, digits 1 to 4, more attempts) is asked for per
// button and switched on by the promotion configuration. Each gate is used once. Main thread.
#pragma once

#include <functional>

#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/touch/KOVAS_Selector.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"

namespace kovas {

class KOVAS_KidsControlPopUp : public KOVAS_PanelLayer {
  public:
    static constexpr int kTag = 8238;
    static constexpr int kZOrder = 101;

    // What the promotion configuration says about the gate: the code that switches the
    // simplified form on, and how many attempts it gives (used when 6 or more).
    struct PromotionConfig {
        int configCode = 0;
        int configValue = 5;
    };
    // Where the gate reads that configuration; the promotion feed installs itself here. Until
    // then the feed's defaults apply.
    static void setPromotionConfigSource(std::function<PromotionConfig()> source);

    // Null when the panel cannot be built.
    static KOVAS_KidsControlPopUp* create(bool simplifiedWanted);

    // Called with the gate as sender when the right answer is given.
    void setPlayButtonPressedSelector(engine::core::Ref* target, KOVAS_SenderMethod method) {
        unlockedSelector = KOVAS_Selector(target, method);
    }

    void btnPressed(engine::core::Ref* sender);
    void btnRelease(engine::core::Ref* sender);
    void endVibration(engine::core::Ref* sender);
    // Stops a shake still running, so nothing judges or moves the panel after the close.
    void runCloseAnimationAndRemove() override;
    // Hands the Back key back to the page below unless another box or panel shows there.
    void onExit() override;

    int getAnswer() const { return answer; }
    int getAttemptsLeft() const { return attemptsLeft; }
    int getPressCount() const { return pressCount; }
    bool isUnlocked() const { return unlocked; }
    bool isSimplified() const { return simplified; }
    KOVAS_LabelTTF* getSumLabel() const { return sumLabel; }

  private:
    KOVAS_KidsControlPopUp() = default;
    using KOVAS_PanelLayer::init;
    bool init(bool simplifiedWanted);
    void addDigitButtons(float pw, float ph);
    void addTitle(float pw, float ph);
    void addCloseButton(float pw, float ph);
    void showQuestion(int a, int b);

    KOVAS_Selector unlockedSelector;
    int answer = 0;
    int attemptsLeft = 3;
    int pressCount = 0;
    KOVAS_LabelTTF* sumLabel = nullptr;  // a child of the panel
    bool unlocked = false;
    bool simplified = false;
};

}  // namespace kovas
