/*
 * Runs the Android bridge, the protected store and the native entry points against a real JVM and
 * checks what crosses the JNI boundary in both directions. Outbound, a test sets canned Java
 * answers with answer(), calls the C++ side, then compares the return value and the text log that
 * takeCalls() hands over. Inbound, Java calls a native method and the tests follow the response
 * through the main thread queue to the notification observers. The bridge, the store, the services
 * and the settings are process-wide, so the order of steps inside a test matters.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "tests/engine/audio/Mp3Tone.h"
#include "tests/jni/JavaVmFixture.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" void Java_com_varnetti_utils_UtilActivity_nativeSetResponse(JNIEnv*, jclass, jint, jint);

namespace {

using kovas::android::KOVAS_BridgeANDROID;
using kovas::android::KOVAS_UserDefaultANDROID;

// Adds nothing to the fixture but the suite's name; bridge_, vm_, folder_, env(), answer() and
// takeCalls() are inherited from JavaVmFixture.
class JniWireTest : public tests::JavaVmFixture {};

TEST_F(JniWireTest, EveryOutboundCallReachesItsJavaMethodWithItsArguments) {
    engine::storage::SettingsStore::getInstance().setString("UDEF_PENDING_ATTRIBUTION_DATA", "x");
    // Left unset, the connection answer is 0, as the next test shows. The requestAttributionData
    // row expects the connection to be asked first and the data fetched after it, so the answer
    // here is 1.
    answer("startGetConnectionStatus", "1");
    // Two RGBA pixels, matching the 8 bytes and the 2x1 size passed below. 255 and 128 do not fit
    // Java's signed byte, where they read as -1 and -128, so the expected text proves that the
    // bits arrive whole.
    const std::uint8_t pixels[8] = {1, 2, 3, 255, 4, 5, 6, 128};
    struct Case {
        std::function<void()> call;
        const char* expected;
    };
    // Each row pairs one bridge call with the exact log it must leave, with a line break between
    // Java calls. openStore shares Java's openURL, and an empty text means that the call must not
    // reach Java at all.
    const Case cases[] = {
        {[&] { bridge_->openURL("https://velmora.example/?a=1&b=2"); },
         "openURL https://velmora.example/?a=1&b=2"},
        {[&] { bridge_->openStore("market://details?id=com.x"); },
         "openURL market://details?id=com.x"},
        {[&] { bridge_->openSettings(); }, "openSettings"},
        {[&] { bridge_->openReviewsPage(); }, "openReviewsPage"},
        {[&] { bridge_->openFacebookUrlScheme("fb://page/1", "https://f.example/1"); },
         "openFacebookUrlScheme fb://page/1 https://f.example/1"},
        {[&] { bridge_->takeScreenshot(pixels, 8, 2, 1); },
         "takeScreenshot 2x1 1 2 3 255 4 5 6 128"},
        {[&] { bridge_->isPhotoLibraryPermissionStatusDetermined(true); },
         "isPhotoLibraryPermissionStatusDetermined true"},
        {[&] { bridge_->hasPhotoLibraryPermission(); }, "hasPhotoLibraryPermission"},
        {[&] { bridge_->getConnectionStatus(); }, "startGetConnectionStatus"},
        {[&] { bridge_->getCountry(); }, "startGetCountry"},
        {[&] { bridge_->getAndroidVersion(); }, "startGetAndroidVersion"},
        {[&] { bridge_->getAppVersion(); }, "startGetAppVersion"},
        {[&] { bridge_->getBundleIdentifier(); }, "startGetBundleID"},
        {[&] { bridge_->requestAttributionData(); },
         "startGetConnectionStatus\ngetAttributionData"},
        {[&] { bridge_->sendPendingAttributionData(); }, "startSendPendingAttributionData"},
        {[&] { bridge_->initTrackingAmplitude(); },
         "startInitTrackingAmplitude 00000000000000000000000000000000"},
        {[&] { bridge_->getIsAmplitudeInitialized(); }, "getIsAmplitudeInitialized"},
        {[&] { bridge_->trackScreen("Main Page"); }, "startTrackScreenFirebase Main Page"},
        {[&] { EXPECT_FALSE(bridge_->requestReview()); }, ""},
        {[&] { bridge_->impactFeedBack(1); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        c.call();
        // Taking the log after each row keeps rows apart: the expected text holds that row's calls
        // alone, so an extra call fails the row that made it.
        EXPECT_EQ(takeCalls(), c.expected);
        // A Java exception left pending makes most later JNI calls invalid, so it is checked after
        // each row, before the next one runs.
        EXPECT_FALSE(env()->ExceptionCheck());
    }
}

TEST_F(JniWireTest, AnswersComeBackAndBadOnesGiveTheFallback) {
    EXPECT_EQ(bridge_->getAppVersion(), "3.1.4");
    EXPECT_EQ(bridge_->getCountry(), "IT");
    EXPECT_EQ(bridge_->getAndroidVersion(), 30);
    EXPECT_EQ(bridge_->getBundleIdentifier(), "com.velmora.quintaro");
    EXPECT_TRUE(bridge_->hasPhotoLibraryPermission());
    EXPECT_EQ(bridge_->getConnectionStatus(), 0);
    EXPECT_FALSE(kovas::KOVAS_Network::sharedInstance()->checkConnection());
    // The accented letters take two bytes each in UTF-8, so a conversion that treated bytes as
    // characters would change the text. They lie in the range where JNI's modified UTF-8 and plain
    // UTF-8 agree.
    answer("startGetCountry", "Ünïcødé");
    EXPECT_EQ(bridge_->getCountry(), "Ünïcødé");

    // A null string from Java must become the fallback "1.0", told apart from the usual answer
    // "3.1.4".
    answer("nullVersion", "yes");
    EXPECT_EQ(bridge_->getAppVersion(), "1.0");
    answer("throw", "yes");
    EXPECT_EQ(bridge_->getAppVersion(), "1.0");
    // The fallback alone is not enough: the exception must also have been cleared, or it would
    // still be pending here.
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(JniWireTest, MissingClassMethodOrVmGivesEveryFallbackWithoutCrashing) {
    for (const char* cls : {"com/varnetti/utils/Missing", "com/varnetti/utils/EmptyActivity"}) {
        SCOPED_TRACE(cls);
        engine::core::RefPtr<KOVAS_BridgeANDROID> bridge(KOVAS_BridgeANDROID::create(cls));
        EXPECT_EQ(bridge->getAppVersion(), "1.0");
        EXPECT_EQ(bridge->getBundleIdentifier(), "com.velmora");
        // The fallback is 1 while the Java side's unset answer is 0, so this value also shows that
        // Java did not supply it.
        EXPECT_EQ(bridge->getConnectionStatus(), 1);
        EXPECT_EQ(bridge->getCountry(), "");
        EXPECT_EQ(bridge->getAndroidVersion(), 0);
        EXPECT_FALSE(bridge->hasPhotoLibraryPermission());
        EXPECT_FALSE(bridge->isPhotoLibraryPermissionStatusDetermined(true));
        EXPECT_FALSE(bridge->getIsAmplitudeInitialized());
        bridge->openURL("https://x.example");
        bridge->trackEvent("c", "a", "l", 1);
        EXPECT_FALSE(env()->ExceptionCheck());
        KOVAS_UserDefaultANDROID store(cls);
        store.setEncryptedStringForKey("k", "v");
        // The caller's default travels to Java as an argument and is not applied on the C++ side.
        // When the call cannot be made the result is therefore "", 0 or false, and not the "d", 7
        // or true given here.
        EXPECT_EQ(store.getEncryptedStringForKey("k", "d"), "");
        EXPECT_EQ(store.getEncryptedIntegerForKey("k", 7), 0);
        EXPECT_FALSE(store.getEncryptedBoolForKey("k", true));
    }
    // The VM pointer is shared by all JNI calls, so it must be put back before the test ends. The
    // checks in between are EXPECT and not ASSERT, so a failure still reaches the line that
    // restores it.
    kovas::android::JniCall::setJavaVM(nullptr);
    EXPECT_EQ(bridge_->getAppVersion(), "1.0");
    EXPECT_EQ(bridge_->getConnectionStatus(), 1);
    EXPECT_FALSE(bridge_->hasPhotoLibraryPermission());
    EXPECT_FALSE(bridge_->isPhotoLibraryPermissionStatusDetermined(false));
    kovas::android::JniCall::setJavaVM(vm_);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniWireTest, ADetachedThreadIsAttachedForItsCall) {
    std::string version;
    // A JNIEnv belongs to one thread, and a new std::thread has none until it is attached to the
    // JVM. The join comes before version is read, so the two threads never touch it at the same
    // time.
    std::thread([&] { version = bridge_->getAppVersion(); }).join();
    EXPECT_EQ(version, "3.1.4");
}

TEST_F(JniWireTest, EventsFollowTheUsersSwitchAndTheEnabledServices) {
    auto& services = kovas::KOVAS_Services::get();
    bool amplitude = true, firebase = true;
    services.getConfigTrackAmplitudeEnabled = [&] { return amplitude; };
    services.getConfigTrackFirebaseEnabled = [&] { return firebase; };

    // The user's switch outranks both services: with both enabled, an event and a screen still
    // leave the log empty, without even the question whether Amplitude is initialised.
    engine::storage::SettingsStore::getInstance().setBool("UDEF_USER_ENABLE_TRACK", false);
    bridge_->trackEvent("Error", "x", "y", 0);
    bridge_->trackScreen("Paint Page");
    EXPECT_EQ(takeCalls(), "");
    engine::storage::SettingsStore::getInstance().setBool("UDEF_USER_ENABLE_TRACK", true);

    amplitude = false;  // only Firebase, Amplitude not initialised
    // The caller passes three texts and a number; the bridge adds "Full" before the number, giving
    // Button|Main Page|Info|Full|3. Amplitude's state is asked even though its service is off.
    bridge_->trackEvent("Button", "Main Page", "Info", 3);
    EXPECT_EQ(takeCalls(),
              "getIsAmplitudeInitialized\nstartTrackEventFirebase Button|Main Page|Info|Full|3");
    answer("getIsAmplitudeInitialized", "true");
    amplitude = true;
    // With both services on and Amplitude initialised, one event goes out twice, to Amplitude
    // first and then to Firebase.
    bridge_->trackEvent("a", "b", "c", 4);
    EXPECT_EQ(takeCalls(),
              "getIsAmplitudeInitialized\nstartTrackEventAmplitude a|b|c|Full|4\n"
              "startTrackEventFirebase a|b|c|Full|4");
    // Screens go to Firebase alone, so switching it off silences trackScreen although Amplitude is
    // still on.
    firebase = false;
    bridge_->trackScreen("Paint Page");
    EXPECT_EQ(takeCalls(), "");
    // With both services off, trackEvent stops before it asks for Amplitude's state, so the log
    // stays empty.
    amplitude = false;
    bridge_->trackEvent("a", "b", "c", 4);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniWireTest, ProtectedStoreCallsPassKeysAndValuesAsTheyAre) {
    auto* store = kovas::KOVAS_UserDefault::sharedUserDefault();
    store->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "u=1&2");
    EXPECT_EQ(store->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE"), "u=1&2");
    store->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", 9);
    EXPECT_EQ(store->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1), 9);
    store->setEncryptedBoolForKey("B", true);
    EXPECT_TRUE(store->getEncryptedBoolForKey("B"));
    store->removeEncryptedKey("UDEF_USER_ID_AMPLITUDE");
    EXPECT_EQ(store->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "none"), "none");
    EXPECT_EQ(takeCalls(),
              "setString UDEF_USER_ID_AMPLITUDE=u=1&2\n"
              "getString UDEF_USER_ID_AMPLITUDE default \n"
              "setInt UDEF_RESET_AMPLITUDE_ID=9\n"
              "getInt UDEF_RESET_AMPLITUDE_ID default -1\n"
              "setBool B=true\n"
              "getBool B default false\n"
              "remove UDEF_USER_ID_AMPLITUDE\n"
              "getString UDEF_USER_ID_AMPLITUDE default none");
    // The plain settings file never sees the protected values.
    EXPECT_EQ(engine::storage::SettingsStore::getInstance().getInt("UDEF_RESET_AMPLITUDE_ID", -1),
              -1);
}

TEST_F(JniWireTest, JavaAnswersFromAnyThreadPostTheirResponsesOnTheMainThread) {
    // The JVM finds the answer method by its exported name, as in the app's library.
    void* symbol = dlsym(RTLD_DEFAULT, "Java_com_varnetti_utils_UtilActivity_nativeSetResponse");
    // Comparing addresses proves that the exported name leads to this very function, not merely
    // that some symbol of that name exists.
    ASSERT_EQ(symbol,
              reinterpret_cast<void*>(&Java_com_varnetti_utils_UtilActivity_nativeSetResponse));
    jclass util = env()->FindClass("com/varnetti/utils/UtilActivity");
    // JNI declares these fields as plain char*, hence the casts. "(II)V" means two ints in and
    // nothing back, and must match the Java declaration or the registration fails.
    JNINativeMethod method{const_cast<char*>("nativeSetResponse"), const_cast<char*>("(II)V"),
                           symbol};
    ASSERT_EQ(env()->RegisterNatives(util, &method, 1), JNI_OK);
    jmethodID answerMethod = env()->GetStaticMethodID(util, "answer", "(II)V");

    std::vector<int> posted;
    std::vector<std::thread::id> postedOn;
    // The address of posted serves as the observer's key, and the same address removes it below.
    // The removal must come before posted goes out of scope, since the callback writes to it.
    engine::core::NotificationCenter::getInstance().addObserver(
        &posted,
        [&](engine::core::Ref* payload) {
            auto* response = dynamic_cast<kovas::KOVAS_NotifyResponse*>(payload);
            posted.push_back(response ? response->getResponse() : -1);
            postedOn.push_back(std::this_thread::get_id());
        },
        kovas::kNotifyResponseMessage);
    // Kind 6 with codes 600 to 603 becomes 4000 to 4003. Codes 599 and 604 lie just outside that
    // range, and kinds 3 and 7 are not 6, so those four answers post nothing.
    const std::pair<int, int> answers[] = {{6, 600}, {6, 601}, {6, 602}, {6, 603},
                                           {6, 604}, {3, 0},   {6, 599}, {7, 600}};
    for (auto [kind, code] : answers)
        env()->CallStaticVoidMethod(util, answerMethod, kind, code);
    // The Java part's own thread, attached for the call as the app's threads are.
    std::thread([&] {
        JNIEnv* threadEnv = nullptr;
        ASSERT_EQ(vm_->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr), JNI_OK);
        // The local reference util is valid only in the thread that made it, so the class is
        // looked up again here. A jmethodID has no such limit and is shared.
        jclass threadUtil = threadEnv->FindClass("com/varnetti/utils/UtilActivity");
        threadEnv->CallStaticVoidMethod(threadUtil, answerMethod, 6, 602);
        threadEnv->DeleteLocalRef(threadUtil);
        vm_->DetachCurrentThread();
    }).join();
    EXPECT_TRUE(posted.empty()) << "posted before the main thread's next frame";
    // The native method only queues its responses; this call delivers them on the current thread,
    // in order. The closing 4002 is the 602 sent from the second thread.
    engine::core::MainThreadQueue::shared().runPending();
    EXPECT_EQ(posted, (std::vector<int>{4000, 4001, 4002, 4003, 4002}));
    EXPECT_EQ(postedOn, std::vector<std::thread::id>(posted.size(), std::this_thread::get_id()));
    engine::core::NotificationCenter::getInstance().removeAllObservers(&posted);
    env()->DeleteLocalRef(util);
}

TEST_F(JniWireTest, AnalyticsStayOffBelowAndroidLevel23) {
    answer("startGetAndroidVersion", "22");
    bridge_->initTracking();
    // The version is the only thing asked: at level 22 initTracking stops there, before any start
    // of a tracking service.
    EXPECT_EQ(takeCalls(), "startGetAndroidVersion");
}

TEST_F(JniWireTest, NativeEntryInstallsTheAndroidSideAndMakesTheApplication) {
    ASSERT_EQ(JNI_OnLoad(vm_, nullptr), JNI_VERSION_1_4);
    // The casts check the concrete types behind the shared accessors, so they fail if JNI_OnLoad
    // leaves another implementation in place.
    EXPECT_NE(dynamic_cast<KOVAS_BridgeANDROID*>(kovas::KOVAS_Bridge::sharedBridge()), nullptr);
    EXPECT_NE(
        dynamic_cast<KOVAS_UserDefaultANDROID*>(kovas::KOVAS_UserDefault::sharedUserDefault()),
        nullptr);
    // A second load replaces the first application object without trouble, and the sound
    // player the first one ended on its way out plays again.
    EXPECT_EQ(JNI_OnLoad(vm_, nullptr), JNI_VERSION_1_4);
    const std::string tone = folder_.file("tone.mp3");
    ASSERT_TRUE(engine::audio::testing::writeToneMp3(tone, 0.2));
    engine::audio::AudioEngine* player = kovas::KOVAS_Services::get().audioEngine;
    ASSERT_NE(player, nullptr);
    // play returns a negative number on failure; 0 counts as a valid result.
    EXPECT_GE(player->play(tone, false, 1.0f), 0) << "silent after the second load";
    player->stopAll();
}

}  // namespace
