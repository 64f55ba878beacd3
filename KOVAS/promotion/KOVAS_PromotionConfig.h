// The promotion server's configuration document and what it switches: the parental gate's
// code and attempts, the analytics switches and their sampling, the identifier reset, the
// debug switch and the promotion pop-up. Kept by the promotion feed; main thread only.
#pragma once

namespace pugi {
class xml_node;
}

namespace kovas {

class KOVAS_PromotionConfig {
  public:
    // The sampling outcomes are seeded from the settings (absent: on).
    KOVAS_PromotionConfig();

    // Applies one configuration document's root element "listConfigRoot"; elements that are
    // missing or empty leave their value as it was.
    void apply(const pugi::xml_node& root);

    int configCode = 0;
    int configValue = 5;
    int configDebugMode = 0;
    bool trackAmplitudeEnabled;
    bool trackFirebaseEnabled;

  private:
    void applyResetOfIdentifier(int value);
};

}  // namespace kovas
