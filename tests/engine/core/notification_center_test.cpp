// Named notifications: every observer of the name hears a post at once, with the payload;
// observers come and go safely while a post is being delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using engine::core::NotificationCenter;
using engine::core::Ref;
using Names = std::vector<std::string>;

class NotificationCenterTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Nodes made here were never through a frame; give the pool's references back.
        engine::core::AutoreleasePool::current().drain();
        engine::scene::Director::destroyInstance();
    }

    NotificationCenter::Callback note(const std::string& who) {
        return [this, who](Ref*) { heard_.push_back(who); };
    }

    NotificationCenter center_;
    Names heard_;
    int pageA_ = 0, pageB_ = 0, box_ = 0;
};

TEST_F(NotificationCenterTest, DeliversToEveryObserverOfTheNameInOrder) {
    center_.addObserver(&pageA_, note("a"), "NOTIFY_EnterBackground");
    center_.addObserver(&box_, note("box"), "NOTIFY_DisablePropagateEvent");
    center_.addObserver(&pageB_, note("b"), "NOTIFY_EnterBackground");
    center_.postNotification("NOTIFY_EnterBackground");
    EXPECT_EQ(heard_, (Names{"a", "b"}));
    center_.postNotification("nobody listens");
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(NotificationCenterTest, PayloadAndSenderFilter) {
    engine::core::RefPtr<engine::scene::Node> client = engine::scene::Node::create();
    engine::core::RefPtr<engine::scene::Node> other = engine::scene::Node::create();
    std::vector<Ref*> payloads;
    center_.addObserver(
        &pageA_, [&](Ref* p) { payloads.push_back(p); }, "NOTIFY_HttpResponse");
    center_.addObserver(&pageB_, note("only client"), "NOTIFY_HttpResponse", client.get());
    center_.postNotification("NOTIFY_HttpResponse", client);
    center_.postNotification("NOTIFY_HttpResponse", other);
    EXPECT_EQ(payloads, (std::vector<Ref*>{client.get(), other.get()}));
    EXPECT_EQ(heard_, (Names{"only client"}));
}

TEST_F(NotificationCenterTest, RemovalByNameAndByTarget) {
    center_.addObserver(&pageA_, note("a back"), "back");
    center_.addObserver(&pageA_, note("a front"), "front");
    center_.addObserver(&pageB_, note("b back"), "back");
    center_.removeObserver(&pageA_, "back");
    center_.postNotification("back");
    center_.postNotification("front");
    EXPECT_EQ(heard_, (Names{"b back", "a front"}));
    center_.removeAllObservers(&pageA_);
    EXPECT_EQ(center_.observerCount("front"), 0u);
    EXPECT_EQ(center_.observerCount("back"), 1u);
}

TEST_F(NotificationCenterTest, ObserversChangingDuringAPostAreSafe) {
    // The first observer's reaction removes the second and the third observer itself, and
    // adds a newcomer: the removed ones are not called, the newcomer waits for the next post.
    center_.addObserver(
        &pageA_,
        [&](Ref*) {
            heard_.push_back("a");
            center_.removeObserver(&pageB_, "go");
            center_.removeAllObservers(&pageA_);
            center_.addObserver(&pageA_, note("newcomer"), "go");
        },
        "go");
    center_.addObserver(&pageB_, note("b"), "go");
    center_.addObserver(
        &box_,
        [&](Ref*) {
            heard_.push_back("box");
            center_.removeAllObservers(&box_);  // removing itself while it runs
        },
        "go");
    center_.postNotification("go");
    EXPECT_EQ(heard_, (Names{"a", "box"}));
    heard_.clear();
    center_.postNotification("go");
    EXPECT_EQ(heard_, (Names{"newcomer"}));
}

TEST_F(NotificationCenterTest, OneCentreForTheGame) {
    EXPECT_EQ(&NotificationCenter::getInstance(), &NotificationCenter::getInstance());
}

}  // namespace
