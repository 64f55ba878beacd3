// The pictures and titles of the catalogue's banners and icons, made the same way for the
// carousel and the icon grid. A picture that cannot be loaded leaves its entry out and marks
// the stored catalogue for a fresh download. Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "KOVAS/promotion/KOVAS_Store_Config.h"

namespace kovas {

class KOVAS_KidsControlButton2;
class KOVAS_LabelTTF;

class KOVAS_Store_Entry {
  public:
    // The tappable picture of `item`: with the default catalogue its "img" is an asset name,
    // otherwise the picture is the promotion cache's copy. Null when it cannot be loaded; then
    // "DATACHECK_FILE_STORE" is reset so that the next catalogue answer fetches everything.
    static KOVAS_KidsControlButton2* createButton(const KOVAS_Store_Config::Item& item,
                                                  bool usingDefault, const char* logTag);
    // The picture file createButton shows for `item`; empty when the cache has no copy.
    static std::string pictureOf(const KOVAS_Store_Config::Item& item, bool usingDefault);

    // `title` cut to its first `keep` characters and "..." when it has more than `longest`.
    // Characters, not bytes: a letter is never split.
    static std::string cutTitle(const std::string& title, std::size_t keep, std::size_t longest);

    // A black caption in the running-text font with a drop shadow; null when no font loads.
    static KOVAS_LabelTTF* createTitle(const std::string& text, float size);
    // Four characters at a time go, with "..." after the rest, while the label is wider than
    // `width` (in the label's parent's units, through `scale`).
    static void fitTitle(KOVAS_LabelTTF* label, float width, float scale = 1.f);
};

}  // namespace kovas
