// The identifier service's answer, read when analytics start for a new install: the form is
// sent and the input comes back as the answer's body.
#include <cstddef>
#include <cstdint>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "tests/fuzz/FuzzHttpClient.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// A device that is online and new enough to be tracked, so every run reaches the request.
class OnlineBridge : public kovas::KOVAS_Bridge {
  public:
    int getAndroidVersion() override { return 30; }
    int getConnectionStatus() override { return 1; }
};

fuzz::FuzzHttpClient* g_client = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::storage::FileUtils::getInstance().setWritablePath(fuzz::scratchFolder());
    engine::storage::SettingsStore::getInstance().open(fuzz::scratchFolder() + "settings.json");
    auto* bridge = new OnlineBridge();
    kovas::KOVAS_Bridge::setSharedBridge(bridge);
    bridge->release();
    g_client = &fuzz::FuzzHttpClient::install();
    g_client->answer.succeeded = true;
    g_client->answer.statusCode = 200;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& settings = engine::storage::SettingsStore::getInstance();
    settings.setBool("UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", true);
    settings.setBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", true);
    kovas::KOVAS_UserDefault::sharedUserDefault()->removeEncryptedKey("UDEF_USER_ID_AMPLITUDE");
    g_client->answer.body.assign(reinterpret_cast<const char*>(data), size);

    kovas::KOVAS_Bridge* bridge = kovas::KOVAS_Bridge::sharedBridge();
    bridge->initTracking();
    engine::core::MainThreadQueue::shared().runPending();
    // Answered, whatever it said: nothing may stay waiting for it.
    if (bridge->isIdentifierRequestInFlight()) __builtin_trap();
    engine::core::AutoreleasePool::current().drain();
    return 0;
}
