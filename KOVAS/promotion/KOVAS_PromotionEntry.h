// What every promotion of the feed's adv and banner lists carries: the promoted app, the name
// of its cached picture and its store links. Never changed after the feed builds it, so a
// worker thread may read it while the main thread builds the next list.
#pragma once

#include <string>

namespace kovas {

class KOVAS_PromotionEntry {
  public:
    // A null text is kept as "null", the way the feed writes a missing link.
    KOVAS_PromotionEntry(int idObj, const char* name, const char* fileName, const char* linkAndroid,
                         const char* linkIos, const char* linkAmazon);
    virtual ~KOVAS_PromotionEntry() = default;

    virtual int getIdObj() const { return idObj; }
    virtual void setIdObj(int value) { idObj = value; }
    // The promoted app's identifier.
    virtual const std::string& getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    // The picture's name in the promotion cache; empty when the entry keeps no picture.
    virtual const std::string& getFileName() const { return fileName; }
    virtual void setFileName(const std::string& value) { fileName = value; }
    virtual const std::string& getLinkAndroid() const { return linkAndroid; }
    virtual void setLinkAndroid(const std::string& value) { linkAndroid = value; }
    virtual const std::string& getLinkIos() const { return linkIos; }
    virtual void setLinkIos(const std::string& value) { linkIos = value; }
    virtual const std::string& getLinkAmazon() const { return linkAmazon; }
    virtual void setLinkAmazon(const std::string& value) { linkAmazon = value; }

  protected:
    static std::string textOrNull(const char* text) {
        return text ? std::string(text) : std::string("null");
    }

  private:
    int idObj;
    std::string name, fileName, linkAndroid, linkIos, linkAmazon;
};

}  // namespace kovas
