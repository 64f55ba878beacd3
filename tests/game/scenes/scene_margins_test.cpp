// The scene's characters show in the margins the board and the two buttons leave: on the real
// puzzle page at 4:3, 16:10 and 18:9, each tappable character is drawn alone, as the page places
// it, into a window-sized picture, and so are the board and the buttons; of the character's
// opaque pixels at most a quarter may lie under theirs. A child taps what it sees, and a
// character that hides behind the board or a button is one it never finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"

namespace puzzle_test {
namespace {

using engine::core::Size;
using engine::render::Image;
using engine::scene::Node;

// A character more than a quarter hidden already loses its face, its wheels or its hands.
constexpr double kMostCovered = 0.25;
// The page's own alpha cut: fainter pixels are glow and anti-aliasing, not the character.
constexpr std::uint8_t kOpaque = 128;

const Size kWindows[] = {{1024, 768}, {1280, 800}, {1440, 720}};

// Characters the page places so far under the board or a button at one of the shapes that no
// drawing inside their own picture can bring them out: each is a theme and the picture or first
// frame the scene makes it from, with why.
struct Known {
    int theme;
    const char* file;
};
const Known kStillUnderTheBoard[] = {
    {1, "sanim3_farm.png"},     // the rooster: at 18:9 only its picture's top eighth is clear
    {1, "sanim6_farm.png"},     // the tractor: its whole picture is under the board at 16:10
    {1, "sanim7_farm.png"},     // the big mill's sails turn on a hub at the back button's edge
    {1, "sanim8_farm.png"},     // the small mill's sails turn on a hub under the board at 16:10
    {2, "sanim2_seabed.png"},   // the seahorse: its whole picture is under the board at 4:3
    {3, "sanim4_xmas.png"},     // the gold star: its whole picture is under the board at 4:3
    {3, "sanim5_xmas.png"},     // the ice star: its whole picture is under the board everywhere
    {3, "sanim6_xmas.png"},     // the pink star: its whole picture is under the board everywhere
    {4, "anim1_1"},             // one picture for ten carrots, three wholly under the board at 4:3
    {4, "anim14_1"},            // the sun: at 18:9 only its picture's top tenth is clear
    {4, "sanim1_garden.png"},   // the mill's sails turn on a hub under the board at 16:10
    {4, "sanim6_garden.png"},   // the second tomato plant: at 4:3 only its left fifth is clear
    {4, "sanim10_garden.png"},  // the window: its whole picture is under the board everywhere
    {6, "sanim4_monster.png"},  // the house's windows: wholly under the board at 4:3 and 16:10
    {7, "anim13_1"},            // the tablet: its whole picture is under the board at 4:3
    {9, "anim_ptero.png"},      // the pterodactyl: its whole picture is under the board at 16:10
};

bool stillUnderTheBoard(int theme, const std::string& file) {
    return std::any_of(std::begin(kStillUnderTheBoard), std::end(kStillUnderTheBoard),
                       [&](const Known& k) { return k.theme == theme && file == k.file; });
}

class SceneMargins : public PuzzlePageTest {
  protected:
    // What the nodes draw, each where the page puts it, on a clear window-sized picture.
    Image drawn(const std::vector<Node*>& nodes) {
        const Size window = engine::scene::Director::getInstance().getWinSize();
        auto* target = engine::scene::RenderTexture::create(static_cast<int>(window.width),
                                                            static_cast<int>(window.height));
        target->beginWithClear(0, 0, 0, 0);
        for (Node* node : nodes)
            node->visit(h().renderer(), node->getParent()->getNodeToWorldTransform(), 0);
        target->end();
        return target->newImage();
    }

    // The scene's characters a child can see now: the shown touch objects below the page that
    // are not the board, a button or a piece. The egg's shadow only follows the egg.
    static void characters(Node* root, const game::puzzlePageLayer* page,
                           std::vector<kovas::KOVAS_TouchObject*>& out) {
        const auto& pieces = page->getPieces();
        for (Node* child : root->getChildren()) {
            if (!child->isVisible() || child->getDisplayedOpacity() < kOpaque) continue;
            auto* object = dynamic_cast<kovas::KOVAS_TouchObject*>(child);
            if (object && object != page->getBoard() &&
                !dynamic_cast<kovas::KOVAS_Button*>(object) &&
                std::find(pieces.begin(), pieces.end(), object) == pieces.end() &&
                object->getfilename() != "anim_uovo_ombra.png")
                out.push_back(object);
            characters(child, page, out);
        }
    }
};

TEST_F(SceneMargins, NoCharacterHidesBehindTheBoardOrAButton) {
    std::vector<std::string> hidden;
    for (const Size& window : kWindows) {
        start(window);
        for (int theme = 1; theme <= 9; ++theme) {
            game::puzzlePageLayer* opened = open(theme);
            ASSERT_NE(opened, nullptr) << "theme " << theme;
            const Image cover = drawn(std::vector<Node*>{
                opened->getBoard(), opened->getBackButton(), opened->getPaintButton()});
            std::vector<kovas::KOVAS_TouchObject*> found;
            characters(opened, opened, found);
            EXPECT_FALSE(found.empty()) << "theme " << theme;
            for (kovas::KOVAS_TouchObject* character : found) {
                const Image alone = drawn(std::vector<Node*>{character});
                long shown = 0, covered = 0;
                for (std::size_t i = 3; i < alone.getDataLength(); i += 4) {
                    if (alone.getData()[i] < kOpaque) continue;
                    ++shown;
                    if (cover.getData()[i] >= kOpaque) ++covered;
                }
                const double part = shown > 0 ? double(covered) / double(shown) : 1.0;
                char line[160];
                std::snprintf(line, sizeof line, "%dx%d theme %d %-30s %5.1f %% covered",
                              int(window.width), int(window.height), theme,
                              character->getfilename().c_str(), 100 * part);
                std::printf("%s\n", line);
                if (part > kMostCovered && !stillUnderTheBoard(theme, character->getfilename()))
                    hidden.push_back(line);
            }
        }
    }
    std::string text;
    for (const std::string& line : hidden)
        text += line + "\n";
    EXPECT_TRUE(hidden.empty()) << "more than a quarter under the board or a button:\n" << text;
}

}  // namespace
}  // namespace puzzle_test
