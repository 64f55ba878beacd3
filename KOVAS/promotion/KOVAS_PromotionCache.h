// The folder where the promotion feed keeps its pictures, and the names it gives them. The
// names come from a server, so each is reduced to one plain file name or refused: nothing the
// feed sends can reach a file outside this folder, nor one of the game's own files. Any
// thread: two downloads of one name each land whole.
#pragma once

#include <string>
#include <string_view>

namespace engine::render {
class Image;
}

namespace kovas {

class KOVAS_PromotionCache {
  public:
    // The writable folder's "promotion/" subfolder, ending in "/", created when missing.
    static std::string folder();

    // `name` when it is one plain file name (letters, digits, '-', '_' and '.', no "..", no
    // leading '.', at most 100 characters), else empty.
    static std::string safeName(std::string_view name);
    // The adv list's picture: name + the address's ending from its last '.'.
    static std::string advFileName(std::string_view name, std::string_view address);
    // The banner list's picture: name + "_banner" + the address's ending.
    static std::string bannerFileName(std::string_view name, std::string_view address);
    // The catalogue's pictures: the address's last path segment.
    static std::string catalogueFileName(std::string_view address);

    // Writes a decoded picture into `folder` (one that folder() gave) as PNG (name ending in
    // .png) or JPEG (.jpg), either case; any other ending is not written. The file takes its
    // name only once complete.
    static bool storePicture(const engine::render::Image& picture, const std::string& folder,
                             const std::string& fileName);
    // The folder holds a readable file of that name; an empty or unsafe name is false.
    static bool hasPicture(const std::string& fileName);
};

}  // namespace kovas
