// Whether the device is online, as the platform bridge reports it.
#pragma once

#include "engine/core/Ref.h"

namespace kovas {

class KOVAS_Network : public engine::core::Ref {
  public:
    static KOVAS_Network* sharedInstance();

    // True unless the bridge reports connection status 0.
    bool checkConnection() const;

  private:
    KOVAS_Network() = default;
};

}  // namespace kovas
