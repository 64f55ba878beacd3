// One theme button of the main page as "MenuButtonsPos.xml" describes it: the theme, where its
// centre stands on the background picture (pixels from the picture's top-left) and its size
// factor. The file decides which themes the main page shows, where, and in which order.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace game {

class MenuButtonPosObj final {
  public:
    using List = std::vector<std::unique_ptr<MenuButtonPosObj>>;

    MenuButtonPosObj(int key, int x, int y, float scale);

    // Appends one entry per "menuButtonsPos/key" element of `xml`, in document order. A
    // document that cannot be parsed, or whose root has another name, adds nothing; values
    // that are absent or not numbers read as 0. `source` only names the file in the log.
    static void appendFromXml(std::string_view xml, std::string_view source, List& into);

    virtual engine::core::Vec2 getPosition() const { return position_; }
    virtual void setPosition(const engine::core::Vec2& position) { position_ = position; }
    virtual float getScalatura() const { return scalatura_; }
    virtual void setScalatura(float scale) { scalatura_ = scale; }
    virtual bool getFound() const { return found_; }
    virtual void setFound(bool found) { found_ = found; }
    virtual int getKey() const { return key_; }
    virtual void setKey(int key) { key_ = key; }

  private:
    engine::core::Vec2 position_;
    float scalatura_ = 0.f;
    bool found_ = false;
    int key_ = 0;
};

}  // namespace game
