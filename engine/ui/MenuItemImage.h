// A menu item shown by pictures: the normal one, the one shown while selected, and an
// optional one while disabled (without it a disabled item keeps its normal picture). The
// item takes the normal picture's size.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace engine::ui {

class MenuItemImage : public MenuItem {
  public:
    // Null (the picture's failure logged) when a named picture cannot be loaded; an empty
    // disabled name means none.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    // `disabled` may be null; null when `normal` or `selected` is.
    static MenuItemImage* createWithSprites(scene::Sprite* normal, scene::Sprite* selected,
                                            scene::Sprite* disabled, Callback callback);

    scene::Sprite* getNormalImage() const { return normal_; }
    scene::Sprite* getSelectedImage() const { return selected_; }
    scene::Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemImage() = default;
    bool initWithSprites(scene::Sprite* normal, scene::Sprite* selected, scene::Sprite* disabled,
                         Callback callback);

  private:
    // Shows the one picture that fits the item's state.
    void showState();

    // Children of this item, so owned by it.
    scene::Sprite* normal_ = nullptr;
    scene::Sprite* selected_ = nullptr;
    scene::Sprite* disabled_ = nullptr;
};

}  // namespace engine::ui
