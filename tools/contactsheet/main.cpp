// contactsheet OUT.png IN1.(png|jpg) IN2.(png|jpg) ...
// Thumbnails in the order given, each labelled with its file name.
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tools/common/PictureFile.h"
#include "tools/common/ToolMain.h"
#include "tools/contactsheet/ContactSheet.h"

namespace {

using namespace tools;

void run(int argc, char** argv) {
    if (argc < 3) {
        throw std::runtime_error("usage: contactsheet OUT.png IN1.png [IN2.png ...]");
    }
    std::vector<contactsheet::Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        pictures.push_back(
            {std::filesystem::path(argv[i]).filename().string(), common::readPicture(argv[i])});
    }
    // Quality matters only if someone asks for a JPEG page.
    constexpr int kJpegQuality = 90;
    common::writePicture(argv[1], contactsheet::makeContactSheet(pictures), kJpegQuality);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("contactsheet", [&] { run(argc, argv); });
}
