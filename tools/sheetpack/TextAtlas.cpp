// Writes the page header and one block per region. The lines beyond name, xy and size
// (format, filter, orig, offset, index) are the usual ones other atlas readers expect; ours
// skips them.
#include "tools/sheetpack/TextAtlas.h"

#include <sstream>
#include <stdexcept>

namespace tools::sheetpack {

std::string textAtlas(const std::vector<PackedFrame>& regions, const std::string& pageFileName,
                      int pageWidth, int pageHeight) {
    std::ostringstream out;
    out << pageFileName << "\n"
        << "size: " << pageWidth << "," << pageHeight << "\n"
        << "format: RGBA8888\n"
        << "filter: Linear,Linear\n"
        << "repeat: none\n";
    for (const PackedFrame& r : regions) {
        // A name with a colon would read back as a setting, a blank one as the end of the page.
        if (r.name.empty() || r.name.find_first_of(":\n\r") != std::string::npos ||
            r.name.front() == ' ' || r.name.back() == ' ') {
            throw std::runtime_error("region name '" + r.name + "' cannot go in a text atlas");
        }
        out << r.name << "\n"
            << "  rotate: false\n"
            << "  xy: " << r.x << ", " << r.y << "\n"
            << "  size: " << r.width << ", " << r.height << "\n"
            << "  orig: " << r.width << ", " << r.height << "\n"
            << "  offset: 0, 0\n"
            << "  index: -1\n";
    }
    return out.str();
}

}  // namespace tools::sheetpack
