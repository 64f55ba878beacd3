// Online check over the bridge.
#include "KOVAS/KOVAS_Network.h"

#include "KOVAS/KOVAS_Bridge.h"

namespace kovas {

// Reads the online state from the platform bridge, and downloads a picture by blocking the calling
// thread until its request has ended. The two work independently: the static download does not ask
// for the connection state first and reports a failure through an empty image.
KOVAS_Network* KOVAS_Network::sharedInstance() {
    // Never released: it lives as long as the process.
    static KOVAS_Network* network = new KOVAS_Network();
    return network;
}

bool KOVAS_Network::checkConnection() const {
    return KOVAS_Bridge::sharedBridge()->getConnectionStatus() != 0;
}

}  // namespace kovas
