// The configuration document: the parental gate's values, the analytics switches and their
// sampling, the identifier reset, the debug switch and the promotion pop-up switch.
#include "tests/KOVAS/promotion/FeedFixture.h"

#include <algorithm>

#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_KidsControlSettings.h"

namespace promotion_test {
namespace {

std::string configDocument(const std::string& elements) {
    return "<listConfigRoot>" + elements + "</listConfigRoot>";
}

class ConfigTest : public FeedTest {
  protected:
    void configure(const std::string& elements) {
        answer("/feed/getConfig_xml.php", ok(configDocument(elements)));
        feed_->loadKOVAS_Config();
        settle();
    }
    bool called(const std::string& name) const {
        return std::count(bridge_->calls.begin(), bridge_->calls.end(), name) > 0;
    }
};

TEST_F(ConfigTest, TheGateValuesAndSwitchesComeFromTheDocumentWhenGiven) {
    EXPECT_EQ(feed_->getConfigCode(), 0);
    EXPECT_EQ(feed_->getConfigValue(), 5);
    configure(
        "<configCode>482916</configCode><configValue>8</configValue>"
        "<enableCustomAmplitudeId>0</enableCustomAmplitudeId>"
        "<trackOnlyPaidUsers>1</trackOnlyPaidUsers>"
        "<trackOnlyCampaignUsers>2</trackOnlyCampaignUsers><unknown>4</unknown>");
    EXPECT_EQ(feed_->getConfigCode(), 482916);
    EXPECT_EQ(feed_->getConfigValue(), 8);
    EXPECT_FALSE(settings().getBool("UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", true));
    EXPECT_TRUE(settings().getBool("UDEF_TRACK_ONLY_PAID", false));
    EXPECT_TRUE(settings().getBool("UDEF_TRACK_ONLY_CAMPAIGN", false));

    // Empty or missing elements leave what the last answer set.
    configure("<configCode></configCode><trackOnlyPaidUsers/>");
    EXPECT_EQ(feed_->getConfigCode(), 482916);
    EXPECT_EQ(feed_->getConfigValue(), 8);
    EXPECT_TRUE(settings().getBool("UDEF_TRACK_ONLY_PAID", false));

    // A damaged answer or a failed request changes nothing.
    answer("/feed/getConfig_xml.php", ok("<listConfigRoot><configCode>1</configCode>"));
    feed_->loadKOVAS_Config();
    settle();
    answer("/feed/getConfig_xml.php",
           Reply{Reply::Kind::Respond, 500, configDocument("<configCode>2</configCode>")});
    feed_->loadKOVAS_Config();
    settle();
    EXPECT_EQ(feed_->getConfigCode(), 482916);
}

TEST_F(ConfigTest, ThePromotionPopUpIsOnOnlyWithTheEnablingCode) {
    struct Case {
        std::string elements;
        bool disabled;
    };
    const std::string code = std::to_string(kovas::build::kPromotionPopupCode);
    const Case cases[] = {
        {"<configRange>" + code + "</configRange>", false},
        {"", true},
        {"<configRange>" + code + "</configRange>", false},
        {"<configRange>" + std::to_string(kovas::build::kPromotionPopupCode + 1) + "</configRange>",
         true},
        {"<configRange></configRange>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        bridge_->calls.clear();
        configure(c.elements);
        EXPECT_EQ(settings().getBool("BANNER_DISABLED", !c.disabled), c.disabled);
        // Analytics start through every configuration answer (this bridge reports Android 23).
        EXPECT_TRUE(called("initTrackingAmplitude"));
    }
}

TEST_F(ConfigTest, SamplingDrawsOncePerPercentAndAllOrNoneAtTheEnds) {
    struct Case {
        int sent;
        bool outcomeBefore;  // what the install had before this answer
        bool expected;
        int stored;
    };
    const Case cases[] = {
        {100, false, true, 100},   // a new percent: everyone is in
        {100, false, false, 100},  // the same percent again draws nothing: the outcome stays
        {0, true, false, 0},      {250, false, true, 100},  // limited to 100
        {-5, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        feed_->setConfigTrackAmplitudeEnabled(c.outcomeBefore);
        settings().setBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", c.outcomeBefore);
        configure("<configTrackVolumeAmplitude>" + std::to_string(c.sent) +
                  "</configTrackVolumeAmplitude><configTrackVolumeFirebase>" +
                  std::to_string(c.sent) + "</configTrackVolumeFirebase>");
        EXPECT_EQ(feed_->getConfigTrackAmplitudeEnabled(), c.expected);
        EXPECT_EQ(settings().getBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", !c.expected),
                  c.expected);
        EXPECT_EQ(settings().getInt("UDEF_TRACK_VOLUME_AMPLITUDE", -1), c.stored);
        EXPECT_EQ(settings().getInt("UDEF_TRACK_VOLUME_FIREBASE", -1), c.stored);
    }
    // The next run starts from the kept outcome.
    restart();
    EXPECT_FALSE(feed_->getConfigTrackAmplitudeEnabled());
}

TEST_F(ConfigTest, AHigherResetNumberAsksForANewAnalyticsIdentifier) {
    auto* store = kovas::KOVAS_UserDefault::sharedUserDefault();
    store->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "user-1");
    struct Case {
        const char* elements;
        const char* current;
        const char* previous;
    };
    const Case cases[] = {
        // Without issued identifiers the reset is not read.
        {"<configResetAmplitudeID>3</configResetAmplitudeID>", "user-1", ""},
        {"<enableCustomAmplitudeId>1</enableCustomAmplitudeId>"
         "<configResetAmplitudeID>3</configResetAmplitudeID>",
         "", "user-1"},
        {"<configResetAmplitudeID>3</configResetAmplitudeID>", "user-2", "user-1"},
        {"<configResetAmplitudeID>4</configResetAmplitudeID>", "", "user-2"},
    };
    // The analytics start that follows asks the loopback server, which has no identifier.
    bridge_->setIdentifierServiceUrl(server_.url(""));
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        if (step++ == 2) store->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "user-2");
        configure(c.elements);
        EXPECT_EQ(store->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "?"), c.current);
        EXPECT_EQ(store->getEncryptedStringForKey("UDEF_PREVIOUS_AMPLITUDE_ID", ""), c.previous);
    }
}

TEST_F(ConfigTest, DebuggingIsSwitchedOffUnlessTheDocumentAllowsIt) {
    struct Case {
        const char* elements;
        int mode;
        bool debugAfter;
    };
    const Case cases[] = {
        {"<configDebugMode>1</configDebugMode>", 1, true},
        {"", 1, true},  // the last answer's mode still allows it
        {"<configDebugMode>0</configDebugMode>", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        settings().setBool("DEBUG_MODE", true);
        configure(c.elements);
        EXPECT_EQ(feed_->getConfigDebugMode(), c.mode);
        EXPECT_EQ(settings().getBool("DEBUG_MODE", false), c.debugAfter);
    }
}

// The game's own feed, connected as the platform's entry connects it: the app shell's hooks,
// the parental gate and the bridge's analytics switches read what its answers set.
TEST_F(ConfigTest, TheConnectedFeedDrivesTheGateAndTheAnalyticsSwitches) {
    KOVAS_AdvManager* shared = KOVAS_AdvManager::sharedInstance();
    shared->setServerUrl(server_.url("/feed"));
    KOVAS_AdvManager::connect();
    auto& services = kovas::KOVAS_Services::get();
    answer("/feed/getConfig_xml.php",
           ok(configDocument("<configCode>" +
                             std::to_string(kovas::build::kKidsControlSimplificationCode) +
                             "</configCode><configValue>7</configValue>"
                             "<configTrackVolumeAmplitude>0</configTrackVolumeAmplitude>")));
    services.loadKOVAS_Config();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shared->hasPendingRequests() && std::chrono::steady_clock::now() < until) {
        engine::core::MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    engine::core::RefPtr<kovas::KOVAS_KidsControlPopUp> gate(
        kovas::KOVAS_KidsControlPopUp::create(true));
    ASSERT_NE(gate.get(), nullptr);
    EXPECT_TRUE(gate->isSimplified());
    EXPECT_EQ(gate->getAttemptsLeft(), 7);
    EXPECT_FALSE(services.getConfigTrackAmplitudeEnabled());
    // The bridge switches Amplitude off here when the identifier service refuses.
    services.setConfigTrackAmplitudeEnabled(true);
    EXPECT_TRUE(shared->getConfigTrackAmplitudeEnabled());

    kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
    kovas::KOVAS_KidsControlPopUp::setPromotionConfigSource({});
    shared->setServerUrl("");
}

// The shared feed lives as long as the process, while the app shell's hooks can be filled
// afresh (a new application object, every game test): connecting the feed then lets the
// bridge see its pictures again, whenever the feed itself was made.
TEST_F(ConfigTest, TheConnectedFeedLetsTheBridgeSeeItsPictures) {
    ASSERT_TRUE(engine::storage::atomicWrite(kovas::KOVAS_PromotionCache::folder() + "sea.png",
                                             pngOfWidth(12)));
    KOVAS_AdvManager::sharedInstance();
    kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
    EXPECT_FALSE(bridge_->existCacheFile("sea.png")) << "no feed connected";
    KOVAS_AdvManager::connect();
    EXPECT_TRUE(bridge_->existCacheFile("sea.png"));
    EXPECT_FALSE(bridge_->existCacheFile("reef.png"));

    kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
    kovas::KOVAS_KidsControlPopUp::setPromotionConfigSource({});
}

}  // namespace
}  // namespace promotion_test
