// The question's box, and the request handler that finds the page on screen to ask it on.
#include "game/pages/QuitQuestion.h"

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "QuitQuestion";

// The box calls its yes button's answer on an engine object.
class QuitAnswer : public engine::core::Ref {
  public:
    void yes(engine::core::Ref* /*box*/) { QuitQuestion::quitOnceKept(); }
};

QuitAnswer& answer() {
    static QuitAnswer* one = new QuitAnswer();
    return *one;
}

// The page of the running scene; none while the splash or a page change shows.
kovas::KOVAS_PageLayer* pageOnScreen() {
    engine::scene::Scene* scene = engine::scene::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::scene::Node* child : scene->getChildren())
        if (auto* page = dynamic_cast<kovas::KOVAS_PageLayer*>(child)) return page;
    return nullptr;
}

}  // namespace

void QuitQuestion::listenForQuitRequests() {
    engine::scene::Director::getInstance().getEventDispatcher().setQuitHandler(
        [] { onQuitRequested(); });
}

kovas::KOVAS_MessageBox* QuitQuestion::ask(kovas::KOVAS_Layer& page) {
    if (page.getChildByTag(kTag)) return nullptr;
    auto* box = kovas::KOVAS_MessageBox::create(
        kovas::KOVAS_LocalizedString("exit", "Really sure to quit?"), "popupmessage.png", 40.f,
        "btnok.png", "btncancel.png");
    if (!box) return nullptr;
    box->setTag(kTag);
    box->setYesButtonPressedSelector(&answer(), kovas::KOVAS_selector(&QuitAnswer::yes));
    box->setManageKeyBack(true);
    page.addChild(box, kovas::KOVAS_MessageBox::kZOrder);
    return box;
}

void QuitQuestion::quit() {
    engine::core::logInfo(kLogTag, "the player quits the game");
    engine::scene::Director::getInstance().end();
}

void QuitQuestion::quitOnceKept() {
    kovas::KOVAS_PageLayer* page = pageOnScreen();
    if (page && !page->keepBeforeQuit()) {
        engine::core::logInfo(kLogTag, "the game goes on: the page could not keep its work");
        return;
    }
    quit();
}

void QuitQuestion::onQuitRequested() {
    kovas::KOVAS_PageLayer* page = pageOnScreen();
    // Asked twice, or with no page to ask on: the request is meant.
    if (!page || page->getChildByTag(kTag) || !ask(*page)) quit();
}

}  // namespace game
