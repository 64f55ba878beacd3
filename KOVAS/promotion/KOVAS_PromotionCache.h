// The folder where the promotion feed keeps its pictures, and the names it gives them. The
// names come from a server, so each is reduced to one plain file name or refused: nothing the
// feed sends can reach a file outside this folder, nor one of the game's own files. The folder
// holds only what the stored lists name, within caps of its own. Any thread: two downloads of
// one name each land whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace engine::render {
class Image;
}

namespace kovas {

class KOVAS_PromotionCache {
  public:
    // How much the folder may hold. A feed shows a few adv pictures, a banner or two and a
    // catalogue of some dozens of icons and banners: a hundred pictures and 32 MB hold that
    // many times over (a picture is at most 2 MB), and stop a feed that lists hundreds of
    // pictures from filling the device.
    struct Caps {
        std::size_t pictures = 100;
        std::uintmax_t bytes = 32u << 20;
    };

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
    // name only once complete. A picture that would take the folder past either cap is not
    // written (logged as CacheFull); one replacing a picture of its name counts without it.
    static bool storePicture(const engine::render::Image& picture, const std::string& folder,
                             const std::string& fileName, const Caps& caps);
    // Removes every picture of the folder whose name is not in `named`. Other files (a write
    // under way) stay.
    static void keepOnly(const std::set<std::string>& named);
    // The folder holds a readable file of that name; an empty or unsafe name is false.
    static bool hasPicture(const std::string& fileName);
    // Lets the platform bridge, which cannot see the folder, answer for it with hasPicture().
    // Part of connecting the feed (KOVAS_AdvManager::connect).
    static void connect();
};

}  // namespace kovas
