// A page that does nothing, for the page types whose real page a test does not need: the
// game manager builds it where another page would lead.
#pragma once

#include "KOVAS/pages/KOVAS_PageLayer.h"

namespace tests {

class StandInPage : public kovas::KOVAS_PageLayer {
  public:
    static StandInPage* create() {
        auto* page = new StandInPage();
        return engine::core::autoreleasedOrNull(page, page->init());
    }
};

}  // namespace tests
