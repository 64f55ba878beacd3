// Writes the sheet plist in the one layout the sprite-frame cache parses; keep it in step
// with that reader.
#include "tools/sheetpack/SheetPlist.h"

#include <sstream>

namespace tools::sheetpack {

namespace {

// Builds the whole property list as one string in memory: the header, one dictionary per frame in
// the order given, then the metadata. Frame names and the texture name pass through escapeXml,
// which replaces the three characters that could be taken for markup and copies the rest byte for
// byte. Quotes can stay as they are because both names land in element text, not in attributes.
std::string escapeXml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

// Frame names become dictionary keys and are not checked for duplicates here, so the caller must
// pass distinct ones.
std::string sheetPlist(const std::vector<PackedFrame>& frames, const std::string& textureFileName,
                       int atlasWidth, int atlasHeight) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "    <key>frames</key>\n"
           "    <dict>\n";
    for (const PackedFrame& frame : frames) {
        // A 30 by 20 frame at 2,2 is written as {{2,2},{30,20}}. With nothing trimmed, the offset
        // is zero and sourceSize repeats the frame's own size.
        out << "        <key>" << escapeXml(frame.name) << "</key>\n"
            << "        <dict>\n"
            << "            <key>frame</key><string>{{" << frame.x << ',' << frame.y << "},{"
            << frame.width << ',' << frame.height << "}}</string>\n"
            << "            <key>offset</key><string>{0,0}</string>\n"
            << "            <key>rotated</key><false/>\n"
            << "            <key>sourceSize</key><string>{" << frame.width << ',' << frame.height
            << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n"
           "    <key>metadata</key>\n"
           "    <dict>\n"
           "        <key>format</key><integer>2</integer>\n"
        << "        <key>textureFileName</key><string>" << escapeXml(textureFileName)
        << "</string>\n"
        << "        <key>size</key><string>{" << atlasWidth << ',' << atlasHeight << "}</string>\n"
        << "    </dict>\n"
           "</dict>\n"
           "</plist>\n";
    return out.str();
}

}  // namespace tools::sheetpack
