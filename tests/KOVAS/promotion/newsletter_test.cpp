// The newsletter sign-up against a real HTTP server on 127.0.0.1: which addresses are sent,
// what the form carries, and how subscribed, already listed, refused and unreachable answers
// come back as notifications.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "KOVAS/information/KOVAS_Newsletter.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

namespace promotion_test {
namespace {

using kovas::KOVAS_Newsletter;
using tests::Reply;

TEST(NewsletterTest, AddressCheck) {
    const std::string longLocal(146, 'a');  // + "@b.co": 151 characters
    // Letters outside ASCII are one character each, as the entry field counts them, though
    // two bytes: 145 of them + "@b.co" is 150 characters and 295 bytes.
    std::string longAccented;
    for (int i = 0; i < 145; ++i)
        longAccented += "\xC3\xBC";  // ü
    const struct {
        std::string address;
        bool passes;
    } cases[] = {
        {"child@home.it", true},
        {"a@b.c", false},  // four from the sign on
        {"a@b.cd", true},
        {"a@bc.d", true},
        {"@home.it", false},
        {"child.home.it", false},
        {"child@homeit", false},
        {"", false},
        {"x.y@home", false},
        {longLocal + "@b.co", false},
        {longLocal.substr(1) + "@b.co", true},
        {longAccented + "@b.co", true},
        {longAccented + "\xC3\xBC@b.co", false},
        {"kind@\xC3\xBC.d", false},  // four characters from the sign on, in five bytes
        {"kind@\xC3\xBC.de", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(KOVAS_Newsletter::checkMail(c.address), c.passes);
    }
}

class NewsletterServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_ = std::make_unique<testsupport::Harness>(engine::core::Size{1024.f, 768.f});
        ASSERT_TRUE(harness_->ok());
        engine::storage::SettingsStore::getInstance().open(
            engine::storage::FileUtils::getInstance().getWritablePath() + "settings.json");
        tests::RecordingBridge::install();
        // The callback captures this fixture, so TearDown has to remove the observer before the
        // fixture is destroyed.
        engine::core::NotificationCenter::getInstance().addObserver(
            this,
            [this](engine::core::Ref* payload) {
                // A payload of another type, or none, gives a null cast and is left out of
                // answers_.
                if (auto* r = dynamic_cast<kovas::KOVAS_NotifyResponse*>(payload))
                    answers_.push_back(r->getResponse());
            },
            kovas::kNotifyResponseMessage);
    }
    void TearDown() override {
        engine::core::NotificationCenter::getInstance().removeObserver(
            this, kovas::kNotifyResponseMessage);
    }

    // Answers delivered on the main thread (bounded in real time so a fault fails, not hangs).
    void settle(KOVAS_Newsletter& list) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // When the 20 seconds run out the loop just ends, and the caller's expectations on
        // answers_ report the failure.
        while (list.isPending() && std::chrono::steady_clock::now() < until) {
            engine::core::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more pass delivers what was queued after the loop's last one.
        engine::core::MainThreadQueue::shared().runPending();
    }

    std::unique_ptr<testsupport::Harness> harness_;
    std::vector<std::int32_t> answers_;
    void setReply(Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    std::mutex mutex_;  // the server answers on its own threads
    Reply reply_;
    // Declared last, so it is destroyed first: its handler uses mutex_ and reply_, which must
    // outlive it.
    tests::LoopbackHttpServer server_{[this](const tests::ReceivedRequest&) {
        std::lock_guard lock(mutex_);
        return reply_;
    }};
};

TEST_F(NewsletterServerTest, EveryAnswerOfTheListIsNotified) {
    const struct {
        const char* name;
        Reply reply;
        std::int32_t answer;
        bool unreachable;  // no answer at all, rather than a refusal
    } cases[] = {
        {"subscribed", {Reply::Kind::Respond, 200, "OK"}, 6000, false},
        {"already listed", {Reply::Kind::Respond, 409, "exists"}, 6002, false},
        {"refused", {Reply::Kind::Respond, 400, "bad address"}, 6001, false},
        {"server broken", {Reply::Kind::Respond, 500, ""}, 6001, false},
        {"connection reset", {Reply::Kind::Reset, 0, ""}, 6001, true},
    };
    // The server keeps the requests of earlier cases, so the count runs on through the loop. The
    // reset connection counts too, since its request was received before the reset.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setReply(c.reply);
        // Emptied for each case, so that the comparison below also proves there was exactly one
        // notification.
        answers_.clear();
        KOVAS_Newsletter list;
        list.setUrl(server_.url("/subscribe"));
        list.subscribe("mum+kids@home.it");
        settle(list);
        EXPECT_EQ(answers_, std::vector<std::int32_t>{c.answer});
        // A refusal and a reset both notify 6001; only this flag tells them apart.
        EXPECT_EQ(list.wasUnreachable(), c.unreachable);
        // An assertion rather than an expectation, because back() below needs at least one
        // request.
        ASSERT_TRUE(server_.waitForRequests(++sent));
        const auto request = server_.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/subscribe");
        // Typed text is encoded: a "+" or "&" in it cannot change the form.
        EXPECT_EQ(request.body.rfind("email=mum%2Bkids%40home.it&", 0), 0u) << request.body;
    }
}

// A malformed address is refused inside subscribe itself: the answer is there without settle and
// no request goes out. An unreachable server gives the same 6001, but only after the attempt has
// failed.
TEST_F(NewsletterServerTest, MalformedAddressesAndAnUnreachableListAreFailures) {
    // One capture spans both halves, so the failure count goes from 1 to 2.
    tests::LogCapture log;
    KOVAS_Newsletter list;
    list.setUrl(server_.url("/subscribe"));
    list.subscribe("@home.it");
    EXPECT_EQ(answers_, std::vector<std::int32_t>{6001});
    EXPECT_EQ(log.count(engine::core::LogCode::HttpFailed), 1u);
    EXPECT_TRUE(server_.requests().empty());

    answers_.clear();
    list.setUrl("http://127.0.0.1:1/subscribe");  // nobody listens there
    // Shorter than settle's 20 seconds, so the request gives up before the test does.
    list.setTimeout(std::chrono::seconds(5));
    list.subscribe("child@home.it");
    settle(list);
    EXPECT_EQ(answers_, std::vector<std::int32_t>{6001});
    EXPECT_TRUE(list.wasUnreachable());
    EXPECT_EQ(log.count(engine::core::LogCode::HttpFailed), 2u);
}

// The list exists before the setting is written and setUrl is not called, so the request to
// "/mine" shows that the setting is read after construction.
TEST_F(NewsletterServerTest, TheSettingsReplaceTheBuildsAddress) {
    KOVAS_Newsletter list;
    EXPECT_EQ(list.getUrl(), "https://newsletter.velmora.example/subscribe");
    engine::storage::SettingsStore::getInstance().setString("NEWSLETTER_URL", server_.url("/mine"));
    setReply({Reply::Kind::Respond, 200, "OK"});
    list.subscribe("child@home.it");
    settle(list);
    EXPECT_EQ(answers_, std::vector<std::int32_t>{6000});
    ASSERT_TRUE(server_.waitForRequests(1));
    EXPECT_EQ(server_.requests().back().target, "/mine");
}

}  // namespace
}  // namespace promotion_test
