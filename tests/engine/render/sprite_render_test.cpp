// Sprites on real pixels: where the transform puts them, how quads batch into draw calls, the
// premultiplied-alpha rules on a semi-transparent pixel, custom programs and points, scissor.
#include <gtest/gtest.h>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/DrawHook.h"
#include "tests/engine/render/RenderFixture.h"

using engine::core::Color4B;
using engine::core::Vec2;
using engine::render::Image;
using engine::render::Renderer;
using engine::render::Texture2D;
using engine::scene::LayerColor;
using engine::scene::Node;
using engine::scene::Sprite;

namespace tests {
namespace {

// Builds small scenes of sprites, layers and hooks, draws one frame with step() and checks the
// window's pixels, the frame's draw call and quad counts, or both. Tables drive the cases for
// transforms, batching, alpha and fading, with expected boxes or counts written by hand. Batching
// relies on the order in which nodes are added, since neighbouring quads join only when their
// state matches. DrawHook lets a test put its own renderer calls between ordinary nodes.
enum class Art { Split, Solid };  // Split: an 8x4 picture, left half red, right half green

struct Placement {
    const char* name;
    Art art;
    Vec2 position;
    Vec2 anchor;
    // Rotation is in degrees, and positive values turn clockwise.
    float scaleX, scaleY, rotation;
    bool flippedX;
    // Expected: where the red and the green pixels land (x0, y0, x1, y1; green may be empty).
    int red[4];
    // Solid art has no green half, so its rows give {0, 0, 0, 0}, which paints nothing.
    int green[4];
};

// The art is 8x4, so centred on (32, 24) it covers x 28 to 36 and y 22 to 26. A clockwise quarter
// turn makes it 4 wide and 8 tall, x 30 to 34 and y 20 to 28, with the left, red half on top from
// y 24. The 540 degree row must equal a half turn, and NonUniformScale gives 8 * .5 = 4 by 4 * 3 =
// 12 pixels.
const Placement kPlacements[] = {
    {"BottomLeftAnchor",
     Art::Split,
     {20, 10},
     {0, 0},
     1,
     1,
     0,
     false,
     {20, 10, 24, 14},
     {24, 10, 28, 14}},
    {"CentreAnchor",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     1,
     1,
     0,
     false,
     {28, 22, 32, 26},
     {32, 22, 36, 26}},
    {"TopRightAnchor",
     Art::Split,
     {32, 24},
     {1, 1},
     1,
     1,
     0,
     false,
     {24, 20, 28, 24},
     {28, 20, 32, 24}},
    {"ClockwiseQuarter",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     1,
     1,
     90,
     false,
     {30, 24, 34, 28},
     {30, 20, 34, 24}},
    {"AnticlockwiseQuarter",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     1,
     1,
     -90,
     false,
     {30, 20, 34, 24},
     {30, 24, 34, 28}},
    {"HalfTurnPastAFullOne",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     1,
     1,
     540,
     false,
     {32, 22, 36, 26},
     {28, 22, 32, 26}},
    {"FlippedX",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     1,
     1,
     0,
     true,
     {32, 22, 36, 26},
     {28, 22, 32, 26}},
    {"MirroredByNegativeScale",
     Art::Split,
     {32, 24},
     {.5f, .5f},
     -1,
     1,
     0,
     false,
     {32, 22, 36, 26},
     {28, 22, 32, 26}},
    {"UniformScale",
     Art::Solid,
     {32, 24},
     {.5f, .5f},
     2,
     2,
     0,
     false,
     {24, 20, 40, 28},
     {0, 0, 0, 0}},
    {"NonUniformScale",
     Art::Solid,
     {10, 5},
     {0, 0},
     .5f,
     3,
     0,
     false,
     {10, 5, 14, 17},
     {0, 0, 0, 0}},
};

// Pairs a copy of a placement with a projection; the expected boxes stay in the placement because
// they hold for both projections.
struct TransformCase {
    Placement placement;
    Renderer::Projection projection;
};

class SpriteTransformTest : public RenderFixture,
                            public ::testing::WithParamInterface<TransformCase> {};

TEST_P(SpriteTransformTest, ColourLandsWhereTheTransformSays) {
    const Placement& p = GetParam().placement;
    // Set before the frame is drawn. The expected picture does not depend on it, so the
    // perspective camera has to map flat content to the same pixels as the orthographic one.
    renderer_->setProjection(GetParam().projection);
    Picture art(8, 4, kRed);
    if (p.art == Art::Split) art.fill(4, 0, 8, 4, kGreen);
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(art.toImage()));
    ASSERT_TRUE(sprite);
    sprite->setPosition(p.position);
    sprite->setAnchorPoint(p.anchor);
    // Runs for all rows; in MirroredByNegativeScale, a scaleX of -1 must give the same picture as
    // setFlippedX does in FlippedX.
    sprite->setScale(p.scaleX, p.scaleY);
    sprite->setRotation(p.rotation);
    sprite->setFlippedX(p.flippedX);
    scene_->addChild(sprite);
    step();

    Picture expected(kWidth, kHeight, kBlack);
    expected.fill(p.red[0], p.red[1], p.red[2], p.red[3], kRed);
    expected.fill(p.green[0], p.green[1], p.green[2], p.green[3], kGreen);
    expectPicture(expected, window());
}

// Doubles the table: ten placements under two projections make twenty cases, with the two variants
// of a placement next to each other.
std::vector<TransformCase> transformCases() {
    std::vector<TransformCase> cases;
    for (const Placement& p : kPlacements) {
        cases.push_back({p, Renderer::Projection::Perspective3D});
        cases.push_back({p, Renderer::Projection::Ortho2D});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SpriteTransformTest, ::testing::ValuesIn(transformCases()), [](const auto& info) {
        // The suffix is needed because each placement appears twice and GoogleTest requires unique
        // parameter names within a suite.
        return std::string(info.param.placement.name) +
               (info.param.projection == Renderer::Projection::Ortho2D ? "_Flat" : "_Camera");
    });

using SpriteRenderTest = RenderFixture;

// The parent's origin is 20 - 20 * .5 = 10 on both axes. Adding the child's offset of 5 gives 15,
// so the 4x2 sprite fills x 15 to 19 and y 15 to 17.
TEST_F(SpriteRenderTest, ChildPositionCountsFromTheParentsContentOriginWhateverItsAnchor) {
    Node* parent = Node::create();
    parent->setContentSize({20, 20});
    parent->setAnchorPoint({.5f, .5f});
    parent->setPosition(20, 20);  // content origin at (10, 10)
    Sprite* sprite =
        Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(4, 2, kRed)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(5, 5);
    parent->addChild(sprite);
    scene_->addChild(parent);
    step();
    expectPicture(Picture(kWidth, kHeight, kBlack).fill(15, 15, 19, 17, kRed), window());
}

// Sequences of quads: a letter is a sprite of that picture, '|' a custom command, 'n' a
// sprite of picture A with a non-default blend, 'L' a colour layer.
struct BatchCase {
    const char* name;
    const char* sequence;
    // Draw calls expected for the whole frame. An empty custom command adds none itself, so
    // "AAA|AAA" counts only the two runs around it.
    unsigned drawCalls;
};

// A run ends wherever neighbouring quads differ in state. "ABABABABAB" changes texture at each
// letter and costs 10 calls, while the same ten quads sorted as "AAAAABBBBB" cost 2.
const BatchCase kBatches[] = {
    {"SameTexture", "AAAAAAAAAA", 1},    {"AlternatingTextures", "ABABABABAB", 10},
    {"SortedTextures", "AAAAABBBBB", 2}, {"CustomCommandSplits", "AAA|AAA", 2},
    {"BlendChangeSplits", "AAnnAA", 3},  {"ColourLayersShareTheWhiteTexture", "LLL", 1},
};

class BatchingTest : public RenderFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchingTest, OneDrawCallPerRunOfTextureBlendAndProgram) {
    // The textures are made once and shared by the sprites below. A new texture for each sprite
    // would end the run at each quad, even in the row that uses only 'A'.
    Texture2D* a = Texture2D::createWithImage(Picture::solid(2, 2, kRed));
    Texture2D* b = Texture2D::createWithImage(Picture::solid(2, 2, kGreen));
    unsigned quads = 0;
    for (const char* c = GetParam().sequence; *c; ++c) {
        Node* node = nullptr;
        if (*c == '|') {
            // The command does nothing on purpose: its place in the queue alone has to split the
            // quads before it from those after it.
            node = DrawHook::create([](Renderer& r) { r.addCommand([] {}); });
        } else if (*c == 'L') {
            node = LayerColor::create({10, 20, 30, 255}, 4, 4);
            ++quads;
        } else {
            // Only 'B' selects the second texture. An 'n' falls through to texture A, so its blend
            // is the only thing that differs from its neighbours.
            Sprite* sprite = Sprite::createWithTexture(*c == 'B' ? b : a);
            if (*c == 'n')
                sprite->setBlendFunc({engine::render::BlendFactor::Zero,
                                      engine::render::BlendFactor::OneMinusSrcAlpha});
            node = sprite;
            ++quads;
        }
        scene_->addChild(node);
    }
    step();
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, GetParam().drawCalls);
    // Guards the draw call check: a low count must come from joining quads, not from sprites that
    // were left out.
    EXPECT_EQ(renderer_->getLastFrameStats().quads, quads);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BatchingTest, ::testing::ValuesIn(kBatches),
                         [](const auto& info) { return std::string(info.param.name); });

// One semi-transparent red pixel, alpha 128, over blue. Whichever way the texture holds its
// colour, what shows is the straight colour blended over the background:
// red 255 * 128/255 = 128, blue 255 * (1 - 128/255) = 127.
struct AlphaCase {
    const char* name;
    bool fromFile;  // decoded from a PNG (premultiplied on upload) or raw bytes (straight)
    bool premultipliedTexture;
    // The blend the sprite should pick by itself from its texture; the test compares it without
    // ever setting one.
    engine::render::BlendFunc blend;
};

const AlphaCase kAlphaCases[] = {
    {"DecodedPicture", true, true, engine::render::BlendFunc::premultiplied()},
    {"RawBytesMask", false, false, engine::render::BlendFunc::straight()},
};

class AlphaRulesTest : public RenderFixture, public ::testing::WithParamInterface<AlphaCase> {};

// Both rows expect the same pixels. A premultiplied texel already holds red 128 and is added as it
// is, while a straight texel holds 255 and is multiplied by its alpha during blending, which gives
// 128 again.
TEST_P(AlphaRulesTest, SemiTransparentPixelShowsItsStraightColourOverTheBackground) {
    Image straight = Picture::solid(4, 4, {255, 0, 0, 128});
    Texture2D* texture = nullptr;
    // Both branches start from the same pixels. Only the trip through a PNG makes the texture
    // premultiplied, which the check on hasPremultipliedAlpha confirms before anything is drawn.
    if (GetParam().fromFile) {
        Image decoded;
        ASSERT_TRUE(decoded.initWithFile(writePng("half.png", straight)));
        texture = Texture2D::createWithImage(decoded);
    } else {
        texture = Texture2D::createWithImage(straight);
    }
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->hasPremultipliedAlpha(), GetParam().premultipliedTexture);
    scene_->addChild(LayerColor::create({0, 0, 255, 255}));
    Sprite* sprite = Sprite::createWithTexture(texture);
    EXPECT_EQ(sprite->getBlendFunc(), GetParam().blend);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(8, 8);
    scene_->addChild(sprite);
    step();
    expectPicture(Picture(kWidth, kHeight, {0, 0, 255, 255}).fill(8, 8, 12, 12, {128, 0, 127, 255}),
                  window());
}

INSTANTIATE_TEST_SUITE_P(Textures, AlphaRulesTest, ::testing::ValuesIn(kAlphaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteRenderTest, OpacityFadesAPremultipliedSpriteWithoutBrighteningIt) {
    Image white;
    ASSERT_TRUE(
        white.initWithFile(writePng("white.png", Picture::solid(4, 4, {255, 255, 255, 255}))));
    scene_->addChild(LayerColor::create({0, 0, 255, 255}));
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(white));
    sprite->setAnchorPoint({0, 0});
    // On a premultiplied texture, opacity has to scale the colour as well as the alpha. If only
    // alpha faded, red would stay at 255 instead of 128; blue reaches 255 either way, so red is
    // the channel that tells.
    sprite->setOpacity(128);
    sprite->setColor({255, 0, 255});
    scene_->addChild(sprite);
    step();
    // Colour (255, 0, 255) at 128/255 over blue: 128, 0, 128 + 127.
    expectPicture(Picture(kWidth, kHeight, {0, 0, 255, 255}).fill(0, 0, 4, 4, {128, 0, 255, 255}),
                  window());
}

// A sprite faded out to nothing queues no quad, unless its blend overwrites the target; its
// children, which keep their own opacity, still draw.
struct FadedCase {
    const char* name;
    bool straightTexture;
    std::uint8_t opacity;
    // Turns blending off, so the sprite's pixels replace those of the target even where they are
    // fully transparent.
    bool overwrites;
    unsigned quads;  // the child's included
};

// The child always adds one quad, so 1 means that the parent was skipped and 2 that it was queued.
// Opacity 1 is the smallest value that must still queue the parent.
const FadedCase kFadedCases[] = {
    {"PremultipliedAtZero", false, 0, false, 1},
    {"StraightAtZero", true, 0, false, 1},
    {"AlmostGone", false, 1, false, 2},
    {"OverwritingAtZeroStillClears", false, 0, true, 2},
};

class FadedSpriteTest : public RenderFixture, public ::testing::WithParamInterface<FadedCase> {};

TEST_P(FadedSpriteTest, QueuesAQuadOnlyWhenItChangesThePicture) {
    const FadedCase& c = GetParam();
    Image picture = Picture::solid(8, 8, kRed);
    // Has to be set before the texture is created, because it decides how the pixels are uploaded.
    picture.setPremultipliedOnUpload(!c.straightTexture);
    Sprite* faded = Sprite::createWithTexture(Texture2D::createWithImage(picture));
    faded->setAnchorPoint({0, 0});
    faded->setOpacity(c.opacity);
    if (c.overwrites) faded->setBlendFunc(engine::render::BlendFunc::disabled());
    Sprite* child =
        Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(2, 2, kGreen)));
    child->setAnchorPoint({0, 0});
    faded->addChild(child);
    scene_->addChild(faded);
    step();
    EXPECT_EQ(renderer_->getLastFrameStats().quads, c.quads);
    // With the parent skipped, only the child's 2x2 green square may show. The other rows check
    // the quad count alone.
    if (c.opacity == 0 && !c.overwrites)
        expectPicture(Picture(kWidth, kHeight, kBlack).fill(0, 0, 2, 2, kGreen), window());
}

INSTANTIATE_TEST_SUITE_P(Cases, FadedSpriteTest, ::testing::ValuesIn(kFadedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes only the position from the sprite's vertices. u_pointSize matters only when points are
// drawn, so the sprite that uses this program never sets it.
const char* kFlatVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVP;
uniform float u_pointSize;
void main() {
    gl_Position = u_MVP * a_position;
    gl_PointSize = u_pointSize;
})";
// Ignores the texture and paints one flat colour, so a red sprite drawn with it must come out as
// whatever u_color holds.
const char* kFlatFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
})";

// Mixes three kinds of drawing in one frame: a batched sprite with its own program, raw points
// from a custom command, and a sprite with the default program. Each must keep its own state,
// although the first two share a program and change the same uniform.
TEST_F(SpriteRenderTest, CustomProgramOnASpriteAndPointsFromACustomCommand) {
    auto* program = engine::render::ShaderProgram::createWithSource(kFlatVertex, kFlatFragment);
    ASSERT_TRUE(program);
    // The custom command later sets the same uniform to blue. The sprite stays green only if its
    // quad is drawn before that command runs.
    program->setUniform("u_color", engine::core::Color4F{0.f, 1.f, 0.f, 1.f});
    Sprite* tinted =
        Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(4, 4, kRed)));
    tinted->setAnchorPoint({0, 0});
    tinted->setPosition(40, 30);
    tinted->setProgram(program);
    scene_->addChild(tinted);
    // The command captures this array by reference and runs during step(), after the hook's
    // callback has returned. The array must therefore live in the test body, outside both lambdas.
    const float point[2] = {20.f, 20.f};
    scene_->addChild(DrawHook::create([program, &point](Renderer& r) {
        r.addCommand([program, &point, &r] {
            // A raw draw has no batch to set up the program, so the command passes on the current
            // projection itself before drawing.
            program->setBuiltinUniforms(r.getCurrentProjection());
            program->setUniform("u_pointSize", 4.f);
            program->setUniform("u_color", engine::core::Color4F{0.f, 0.f, 1.f, 1.f});
            r.drawPoints(point, 1);
            // Raw drawing changes GL state behind the renderer's cache. Without this call the
            // renderer could take its remembered state for current and draw the next sprite with
            // the wrong settings.
            r.invalidateStateCache();
        });
    }));
    // Drawn after the raw points: the renderer must have set its own state again.
    Sprite* plain =
        Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(4, 4, kRed)));
    plain->setAnchorPoint({0, 0});
    scene_->addChild(plain);
    step();
    // One call each for the tinted sprite, the points and the plain sprite. The two sprites cannot
    // join because the command and the program change lie between them.
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 3u);
    // A point is centred on its position, so size 4 at (20, 20) covers 18 to 22 on both axes.
    expectPicture(Picture(kWidth, kHeight, kBlack)
                      .fill(40, 30, 44, 34, kGreen)
                      .fill(18, 18, 22, 22, {0, 0, 255, 255})
                      .fill(0, 0, 4, 4, kRed),
                  window());
}

// The vertex source is the working one from above, so the failure must come from the fragment
// source. A failed build has to return null and log exactly once.
TEST_F(SpriteRenderTest, BrokenShaderGivesNullAndALogLine) {
    EXPECT_FALSE(
        engine::render::ShaderProgram::createWithSource(kFlatVertex, "void main() { nope }"));
    EXPECT_EQ(log_.count(engine::core::LogCode::GlShaderFailed), 1u);
}

TEST_F(SpriteRenderTest, ScissorKeepsDrawingInsideItsRectangle) {
    Node* hook = DrawHook::create(
        [](Renderer& r) {
            // The rectangle is x, y, width, height, unlike the corner pairs of Picture::fill: {10,
            // 10, 20, 8} ends at (30, 18).
            r.beginScissor({10, 10, 20, 8});
        },
        [](Renderer& r) { r.endScissor(); });
    // Being a child of the hook, the window-sized layer is drawn between the two callbacks and so
    // falls under the scissor.
    hook->addChild(LayerColor::create({255, 0, 0, 255}));
    scene_->addChild(hook);
    // After the scissor ends, drawing reaches the whole window again.
    scene_->addChild(LayerColor::create({0, 255, 0, 255}, 4, 4));
    step();
    expectPicture(
        Picture(kWidth, kHeight, kBlack).fill(10, 10, 30, 18, kRed).fill(0, 0, 4, 4, kGreen),
        window());
}

TEST_F(SpriteRenderTest, PointSizeRangeAndStencilSupportAreReported) {
    EXPECT_GE(renderer_->getCaps().minPointSize, 1.f);
    EXPECT_GE(renderer_->getCaps().maxPointSize, 64.f);
    EXPECT_TRUE(renderer_->isStencilSupported());
    renderer_->getDevice().forceStencilUnsupported(true);
    // The forced setting must show at once, without drawing a frame, because clipping code asks
    // this question to choose its path.
    EXPECT_FALSE(renderer_->isStencilSupported());
}

}  // namespace
}  // namespace tests
