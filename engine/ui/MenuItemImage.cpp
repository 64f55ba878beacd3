// MenuItemImage: three pictures as children, one visible at a time.
#include "engine/ui/MenuItemImage.h"

namespace engine::ui {

// Builds a menu item from a normal, a selected and an optional disabled sprite, all added as
// children at the same corner. State changes go to the MenuItem base, which holds the flags, and
// showState then turns them into which sprite is visible.
MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, {}, std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    scene::Sprite* disabled = nullptr;
    if (!disabledFile.empty()) {
        disabled = scene::Sprite::create(disabledFile);
        // Leaving out the disabled picture is fine, but one that is named and cannot be loaded
        // makes the whole creation fail.
        if (!disabled) return nullptr;
    }
    return createWithSprites(scene::Sprite::create(normalFile), scene::Sprite::create(selectedFile),
                             disabled, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(scene::Sprite* normal, scene::Sprite* selected,
                                                scene::Sprite* disabled, Callback callback) {
    auto* item = new MenuItemImage();
    return core::autoreleasedOrNull(
        item, item->initWithSprites(normal, selected, disabled, std::move(callback)));
}

bool MenuItemImage::initWithSprites(scene::Sprite* normal, scene::Sprite* selected,
                                    scene::Sprite* disabled, Callback callback) {
    if (!normal || !selected || !initWithCallback(std::move(callback))) return false;
    normal_ = normal;
    selected_ = selected;
    disabled_ = disabled;
    // The normal picture alone sets the size, and so the touch area given by rect(), even if the
    // others are larger.
    setContentSize(normal->getContentSize());
    for (scene::Sprite* sprite : {normal, selected, disabled}) {
        if (!sprite) continue;
        sprite->setAnchorPoint({0.f, 0.f});
        sprite->setPosition(0.f, 0.f);
        addChild(sprite);
    }
    showState();
    return true;
}

void MenuItemImage::selected() {
    // The base must update its flag first, since showState reads it back.
    MenuItem::selected();
    showState();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemImage::showState() {
    // Disabled wins over selected. Without a disabled picture, a switched-off item keeps its
    // normal or selected look. The flag is read through isSelected() because selected_ here is the
    // sprite.
    scene::Sprite* shown = !isEnabled() && disabled_ ? disabled_
                           : isSelected()            ? selected_
                                                     : normal_;
    for (scene::Sprite* sprite : {normal_, selected_, disabled_})
        if (sprite) sprite->setVisible(sprite == shown);
}

}  // namespace engine::ui
