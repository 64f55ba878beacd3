/*
 * Drives the bridge's initTracking over real HTTP to a loopback server and checks the form it
 * posts, what it keeps from the XML answer and when it sends nothing. A test sets the Java answers
 * and reply_, points the bridge at the server, calls initTracking, then pumps the main-thread
 * queue until the request is no longer in flight. Results are read from the settings, the
 * encrypted store and the recorded Java calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/jni/JavaVmFixture.h"

namespace {

using engine::storage::SettingsStore;

// initTracking with issued identifiers switched on, against a loopback identifier service.
class IdentifierRequestTest : public tests::JavaVmFixture {
  protected:
    void SetUp() override {
        JavaVmFixture::SetUp();
        // Must follow the base SetUp, which opens the fresh settings file this flag is written to.
        SettingsStore::getInstance().setBool("UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", true);
    }

    // Runs main-thread work until the request has been answered (bounded in real time, so a
    // broken client cannot hang the test).
    void waitForAnswer() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (bridge_->isIdentifierRequestInFlight() && std::chrono::steady_clock::now() < until) {
            engine::core::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Declared before server_ so that it outlives it: the handler reads this string through the
    // captured pointer at each request. Set it before initTracking.
    std::string reply_;
    tests::LoopbackHttpServer server_{[this](const tests::ReceivedRequest&) {
        return tests::Reply{tests::Reply::Kind::Respond, 200, reply_};
    }};
};

TEST_F(IdentifierRequestTest, TheFormValuesArePercentEncodedAndTheIdentifierIsKept) {
    answer("startGetConnectionStatus", "1");
    // Left unescaped, this value would end the country field and add a second appId; the body
    // expected below has %26 and %3D instead.
    answer("startGetCountry", "IT&appId=Other");
    kovas::KOVAS_UserDefault::sharedUserDefault()->setEncryptedStringForKey(
        "UDEF_PREVIOUS_AMPLITUDE_ID", "old id+1");
    SettingsStore::getInstance().setString("UDEF_PENDING_ATTRIBUTION_DATA", "campaign");
    reply_ = "<response><error>0</error><user_id>user-42</user_id></response>";
    bridge_->setIdentifierServiceUrl(server_.url(""));
    // Empties the record, so the calls checked at the end come from initTracking onwards.
    takeCalls();

    bridge_->initTracking();
    EXPECT_TRUE(bridge_->isIdentifierRequestInFlight());
    waitForAnswer();
    ASSERT_TRUE(server_.waitForRequests(1));
    auto request = server_.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/mailing/get_amplitude_id.php");
    EXPECT_EQ(
        request.body,
        "country=IT%26appId%3DOther&appId=Quintaro&projFamily=Velmora&previousId=old%20id%2B1");
    EXPECT_EQ(kovas::KOVAS_UserDefault::sharedUserDefault()->getEncryptedStringForKey(
                  "UDEF_USER_ID_AMPLITUDE"),
              "user-42");
    std::string calls = takeCalls();
    EXPECT_NE(calls.find("startInitTrackingAmplitude"), std::string::npos);
    EXPECT_NE(calls.find("startSendPendingAttributionData"), std::string::npos);

    // With an identifier kept, the next start asks nobody.
    bridge_->initTracking();
    EXPECT_FALSE(bridge_->isIdentifierRequestInFlight());
}

TEST_F(IdentifierRequestTest, RefusalsSwitchAmplitudeOffUnless999AndDamagedAnswersAreDropped) {
    answer("startGetConnectionStatus", "1");
    bridge_->setIdentifierServiceUrl(server_.url(""));
    struct Case {
        const char* body;
        bool stillEnabled;
    };
    // The refusal with 5 stays last: it turns the flag off and nothing in the loop turns it on
    // again. The split literal ends the hex escape after FA, as 1C3 would otherwise be read as
    // more of its digits.
    const Case cases[] = {
        {"<response><error>999</error></response>", true},
        {"<response><error>0</error></response>", true},  // no identifier in it
        {"not xml <", true},
        // An identifier that is not UTF-8 would come back from the settings file as another.
        {"<response><error>0</error><user_id>abc\xFA"
         "1C3</user_id></response>",
         true},
        {"<response><error>5</error></response>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply_ = c.body;
        bridge_->initTracking();
        ASSERT_TRUE(bridge_->isIdentifierRequestInFlight());
        waitForAnswer();
        EXPECT_FALSE(bridge_->isIdentifierRequestInFlight());
        // The default of true makes a flag that was never written count as enabled.
        EXPECT_EQ(SettingsStore::getInstance().getBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", true),
                  c.stillEnabled);
        EXPECT_EQ(kovas::KOVAS_UserDefault::sharedUserDefault()->getEncryptedStringForKey(
                      "UDEF_USER_ID_AMPLITUDE"),
                  "");
    }
}

TEST_F(IdentifierRequestTest, OfflineAsksNobody) {
    answer("startGetConnectionStatus", "0");
    bridge_->setIdentifierServiceUrl(server_.url(""));
    bridge_->initTracking();
    EXPECT_FALSE(bridge_->isIdentifierRequestInFlight());
}

}  // namespace
