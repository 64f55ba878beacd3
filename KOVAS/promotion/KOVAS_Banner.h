// One promotion of the banner list, shown by the full-screen promotion pop-up: its pictures for
// wide and tall windows, how often it comes back, and whom it is offered to.
#pragma once

#include "KOVAS/promotion/KOVAS_PromotionEntry.h"

namespace kovas {

class KOVAS_Banner : public KOVAS_PromotionEntry {
  public:
    KOVAS_Banner(int idObj, const char* name, const char* fileName, const char* linkImageLandscape,
                 const char* linkImagePortrait, const char* linkAndroid, const char* linkIos,
                 const char* linkAmazon, int repeatTime, bool exclusive, bool discount)
        : KOVAS_PromotionEntry(idObj, name, fileName, linkAndroid, linkIos, linkAmazon),
          linkImageLandscape(textOrNull(linkImageLandscape)),
          linkImagePortrait(textOrNull(linkImagePortrait)),
          repeatTime(repeatTime),
          exclusive(exclusive),
          discount(discount) {}

    virtual const std::string& getLinkImageLandscape() const { return linkImageLandscape; }
    virtual void setLinkImageLandscape(const std::string& value) { linkImageLandscape = value; }
    virtual const std::string& getLinkImagePortrait() const { return linkImagePortrait; }
    virtual void setLinkImagePortrait(const std::string& value) { linkImagePortrait = value; }
    // Hours between two showings; 0 shows it once.
    virtual int getRepeatTime() const { return repeatTime; }
    virtual void setRepeatTime(int value) { repeatTime = value; }
    virtual bool getExclusive() const { return exclusive; }
    virtual void setExclusive(bool value) { exclusive = value; }
    virtual bool getDiscount() const { return discount; }
    virtual void setDiscount(bool value) { discount = value; }

  private:
    std::string linkImageLandscape, linkImagePortrait;
    int repeatTime;
    bool exclusive, discount;
};

}  // namespace kovas
