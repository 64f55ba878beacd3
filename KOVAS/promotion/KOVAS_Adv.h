// One promotion of the adv list: the picture shown on the main page's more-games tab.
#pragma once

#include "KOVAS/promotion/KOVAS_PromotionEntry.h"

namespace kovas {

class KOVAS_Adv : public KOVAS_PromotionEntry {
  public:
    KOVAS_Adv(int idObj, const char* name, const char* fileName, const char* linkImage,
              const char* linkAndroid, const char* linkIos, const char* linkAmazon, int displayTime)
        : KOVAS_PromotionEntry(idObj, name, fileName, linkAndroid, linkIos, linkAmazon),
          linkImage(textOrNull(linkImage)),
          displayTime(displayTime) {}

    virtual const std::string& getLinkImage() const { return linkImage; }
    virtual void setLinkImage(const std::string& value) { linkImage = value; }
    // Kept from the feed; the main page changes its picture on its own timer.
    virtual int getDisplayTime() const { return displayTime; }
    virtual void setDisplayTime(int value) { displayTime = value; }

  private:
    std::string linkImage;
    int displayTime;
};

}  // namespace kovas
