// Closing the window or the desktop's quit on the paint page: the game asks first, as Back on
// the main page does; no keeps the child colouring, yes ends the game, and a second request
// while the question shows ends it at once.
#include <gtest/gtest.h>

#include <csignal>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "engine/scene/Director.h"
#include "game/pages/QuitQuestion.h"
#include "tests/game/paint/PaintPageFixture.h"
#include "tests/support/LogCapture.h"

namespace paint_test {
namespace {

using game::QuitQuestion;

// The tests send quit requests through the harness or as signals, then read the outcome from the
// director's ending state and from the question box the fixture finds. Where listenForQuitRequests
// was called after start, a window request opens the box first and the answer decides; a signal
// ends the game even then.
bool ending() {
    return engine::scene::Director::getInstance().isEnding();
}

TEST_F(PaintPageTest, ClosingTheWindowAsksFirstAndNoGoesOnColouring) {
    start();
    QuitQuestion::listenForQuitRequests();
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    // This count is the yardstick after each answer: a no must leave the drawing as it was.
    const std::size_t painted = paintedPixels(drawing());
    struct Case {
        const char* name;
        // A pointer to a harness method lets one loop body send either request.
        void (testsupport::Harness::*request)();
        const char* answer;
    };
    const Case cases[] = {
        {"the close button, answered no", &testsupport::Harness::closeWindow, "btncancel.png"},
        {"the desktop's quit, answered with Back", &testsupport::Harness::requestQuit, "back"},
    };
    // Both cases run on the same page, so the second also shows that the question can be asked
    // again after a no.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (h().*c.request)();
        ASSERT_NE(box(), nullptr) << "one close is one question, not a quit";
        EXPECT_EQ(box()->getTag(), QuitQuestion::kTag);
        EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("exit", ""));
        EXPECT_FALSE(ending());
        wait(1.05f);
        if (std::string(c.answer) == "back")
            h().pressBack();
        else
            h().tap(boxButton(c.answer));
        wait(1.f);
        EXPECT_EQ(box(), nullptr);
        EXPECT_FALSE(ending());
        ASSERT_NE(page(), nullptr) << "the page stays";
        EXPECT_EQ(paintedPixels(drawing()), painted);
    }
    stroke(onPicture(kSunMiddle), onPicture({890.f, 150.f}));
    EXPECT_GE(paintedPixels(drawing()), painted);
}

TEST_F(PaintPageTest, YesOrASecondCloseEndsTheGameWithALogLine) {
    for (bool secondClose : {false, true}) {
        SCOPED_TRACE(secondClose ? "closed again while asked" : "answered yes");
        start();
        QuitQuestion::listenForQuitRequests();
        settle();
        // The capture has to exist before the request, or the line logged on quitting would be
        // missed.
        tests::LogCapture log;
        h().closeWindow();
        ASSERT_NE(box(), nullptr);
        // The first pass leaves the game ending, so this also checks that the new start cleared
        // that state.
        EXPECT_FALSE(ending());
        if (secondClose) {
            h().closeWindow();
        } else {
            wait(1.05f);
            h().tap(boxButton("btnok.png"));
        }
        EXPECT_TRUE(ending());
        EXPECT_NE(log.messages(engine::core::LogCode::None).find("quits the game"),
                  std::string::npos);
    }
}

TEST_F(PaintPageTest, TheSystemEndsTheGameWithoutAQuestion) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        start();
        QuitQuestion::listenForQuitRequests();
        settle();
        // std::raise returns only after the handler has run, and without a handler the default
        // action would kill the test process here. The ending is read after the window has been
        // polled.
        std::raise(signal);
        h().pollWindow();
        EXPECT_TRUE(ending());
        EXPECT_EQ(box(), nullptr);
    }
}

// The listening call is left out here, so the request needs no answer and no waiting.
TEST_F(PaintPageTest, WithoutTheQuestionAQuitEndsAtOnce) {
    start();
    h().requestQuit();
    EXPECT_TRUE(ending());
}

}  // namespace
}  // namespace paint_test
