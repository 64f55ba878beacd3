// A bridge that records the analytics and link requests the framework makes, answering the
// rest with the plain fallbacks, for tests that need to see what reached the platform.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/platform/KOVAS_Bridge.h"

namespace tests {

// Makes a test's own bridge the shared one; the shared slot keeps it alive.
template <class Bridge>
Bridge* installSharedBridge() {
    auto* bridge = new Bridge();
    kovas::KOVAS_Bridge::setSharedBridge(bridge);
    bridge->release();
    return bridge;
}

class RecordingBridge : public kovas::KOVAS_Bridge {
  public:
    static RecordingBridge* install() { return installSharedBridge<RecordingBridge>(); }

    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, int value) override {
        calls.push_back("trackEvent " + category + "|" + action + "|" + label + "|" +
                        std::to_string(value));
    }
    void openURL(const std::string& link) override { calls.push_back("openURL " + link); }
    void openStore(const std::string& link) override { calls.push_back("openStore " + link); }
    void initTrackingAmplitude() override { calls.push_back("initTrackingAmplitude"); }
    void sendPendingAttributionData() override { calls.push_back("sendPendingAttributionData"); }
    int getAndroidVersion() override { return androidLevel; }
    std::string getCountry() override { return country; }
    int getConnectionStatus() override { return connection; }

    std::vector<std::string> calls;
    int androidLevel = 23;
    std::string country = "IT";
    int connection = 1;
};

}  // namespace tests
