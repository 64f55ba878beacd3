// A font description for the game's labels: the font file used for the scripts the game's
// fonts cover, and the one meant for the languages drawn with the system font, each with the
// vertical offset (a fraction of the font size) that lines its glyphs up. Passed by value.
#pragma once

#include <string>

namespace kovas {

struct _csFont {
    std::string font1;
    float offset1 = 0.f;
    std::string font2;
    float offset2 = 0.f;

    // Titles, button captions, message boxes and the gate's title.
    static _csFont title() { return {"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f}; }
    // Running text: info cards, catalogue labels.
    static _csFont text() { return {"Trebuchet MS.ttf", 0.05f, "Trebuchet MS.ttf", 0.05f}; }
};

}  // namespace kovas
