// The more-games catalogue as stored by the promotion feed: its version text, the banners of
// its carousel and its sections of app icons. Read from the stored list on the main thread or
// on the feed's worker thread; each reader has its own copy.
#pragma once

#include <string>
#include <vector>

namespace kovas {

class KOVAS_Store_Config {
  public:
    // A carousel banner or a section's icon: both carry the same things.
    class Item {
      public:
        virtual ~Item() = default;
        virtual int getDataId() const { return dataId; }
        virtual void setDataId(int value) { dataId = value; }
        // The promoted app's identifier.
        virtual const std::string& getDataName() const { return dataName; }
        virtual void setDataName(const std::string& value) { dataName = value; }
        virtual const std::string& getDataImageUrl() const { return dataImageUrl; }
        virtual void setDataImageUrl(const std::string& value) { dataImageUrl = value; }
        // The store link.
        virtual const std::string& getDataUrl() const { return dataUrl; }
        virtual void setDataUrl(const std::string& value) { dataUrl = value; }
        virtual bool getDataIsLink() const { return dataIsLink; }
        virtual void setDataIsLink(bool value) { dataIsLink = value; }
        virtual const std::string& getDataTitle() const { return dataTitle; }
        virtual void setDataTitle(const std::string& value) { dataTitle = value; }

      private:
        int dataId = 0;
        std::string dataName, dataImageUrl, dataUrl;
        bool dataIsLink = false;
        std::string dataTitle;
    };
    using Banner = Item;
    using Icon = Item;

    class Section {
      public:
        virtual ~Section() = default;
        virtual int getDataId() const { return dataId; }
        virtual void setDataId(int value) { dataId = value; }
        virtual const std::string& getDataTitle() const { return dataTitle; }
        virtual void setDataTitle(const std::string& value) { dataTitle = value; }
        virtual const std::vector<Icon>& getIcons() const { return icons; }
        virtual void setIcons(std::vector<Icon> value) { icons = std::move(value); }

      private:
        int dataId = 0;
        std::string dataTitle;
        std::vector<Icon> icons;
    };

    // This app's identifier in the promotion service: entries naming it are left out.
    explicit KOVAS_Store_Config(std::string ownAppId) : ownAppId_(std::move(ownAppId)) {}
    virtual ~KOVAS_Store_Config() = default;

    virtual const std::string& getDataCheck() const { return dataCheck; }
    virtual void setDataCheck(const std::string& value) { dataCheck = value; }
    const std::vector<Banner>& getBanners() const { return banners; }
    const std::vector<Section>& getSections() const { return sections; }
    // Every banner, then every section's icons, in order: the entries with a picture.
    std::vector<const Item*> getPictureItems() const;

    // Reads the stored catalogue, keeping the entries with a store link and a picture that
    // promote another app, and the sections left with at least one icon. False when the file
    // cannot be read or is no XML.
    bool deserialize(const std::string& path);

  private:
    bool keeps(const Item& item) const;

    std::string ownAppId_;
    std::string dataCheck;
    std::vector<Banner> banners;
    std::vector<Section> sections;
};

}  // namespace kovas
