// The place where a developer build applies its own preferences before the first page shows.
// A release build applies none. Created on first use and never destroyed; main thread only.
#pragma once

namespace kovas {

class KOVAS_DebugManager {
  public:
    static KOVAS_DebugManager* sharedInstance();

    virtual ~KOVAS_DebugManager() = default;

    // Called once at launch, right before the splash page runs.
    virtual void configDebugPrefs() {}

  private:
    KOVAS_DebugManager() = default;
};

}  // namespace kovas
