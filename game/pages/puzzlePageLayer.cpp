// Building the puzzle page, the pieces' scatter and fly-in, the play with its snapping and
// hint, and the way out of the page.
#include "game/pages/puzzlePageLayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "KOVAS/pages/KOVAS_ModalLayers.h"
#include "KOVAS/pages/KOVAS_ScreenShape.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseCurve.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/pages/GameManager.h"
#include "game/personal/PersonalPicture.h"
#include "game/personal/PersonalTheme.h"
#include "game/puzzle/ThemeRecut.h"
#include "game/scenes/PuzzleSelector.h"

namespace game {

namespace {

using engine::actions::ActionEase;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseCurve;
using engine::actions::Sequence;
using engine::core::Rect;
using engine::core::Vec2;
using kovas::KOVAS_Button;

constexpr std::string_view kLogTag = "puzzlePageLayer";
constexpr const char* kBellSound = "servicebell.mp3";
constexpr const char* kDropSound = "piecetap.mp3";
constexpr const char* kCheerSound = "wow.mp3";
constexpr const char* kApplauseSound = "applausi.mp3";
constexpr int kSnapHaptic = 2;
constexpr float kFadeOthersSeconds = 0.2f;
constexpr float kHintAngle = 8.f;
constexpr const char* kHappyMusic = "happy_win_long.mp3";
constexpr const char* kBalloonSkeleton = "balloon.json";
constexpr const char* kBalloonAtlas = "balloon.atlas";
// While the theme's name is said over the celebration tune, the tune steps back (about -14 dB)
// so a child hears the name through it; the applause keeps a hush for the name by itself.
constexpr float kTuneUnderName = 0.2f;
// The longest spoken name with its tail.
constexpr float kNameSeconds = 1.6f;
// Enough to silence everything the page may still be playing when it leaves: older effects
// have long ended.
constexpr std::size_t kKeptPageSounds = 32;

struct PopKind {
    const char* animation;
    const char* sound;
    bool deflates;  // tilts and slows down as it goes
};
constexpr PopKind kPops[] = {
    {"explosion 1", "balloon_pop_1.mp3", false},  {"explosion 2", "balloon_pop_2.mp3", false},
    {"explosion 3", "balloon_pop_3.mp3", false},  {"deflate", "balloon_deflating_1.mp3", true},
    {"deflate", "balloon_deflating_2.mp3", true}, {"deflate", "balloon_deflating_3.mp3", true},
};
constexpr const char* kColours[] = {"set 1", "set 2", "set 3"};

// One draw of the runtime's generator as a fraction 0 <= u < 1.
float randomFraction() {
    return static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0);
}

// The balloon leaves one second after the animation of `entry` ends.
void removeWhenDone(engine::skeleton::TrackEntry* entry, kovas::KOVAS_SkeletonNode* balloon) {
    // The entry lives in the balloon's own skeleton, so the listener cannot outlive it.
    if (entry)
        entry->setCompleteListener([balloon](engine::skeleton::TrackEntry*) {
            balloon->removeSkeletonFromParentWithDelay();
        });
}

puzzlePageLayer::SecondsSource& secondsSource() {
    static puzzlePageLayer::SecondsSource source;
    return source;
}

std::uint32_t seedSeconds() {
    if (secondsSource()) return secondsSource()();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A whole-numbered centre for a piece `extent` long on an axis `room` long, from the next
// random draw. The truncated half extent could put the piece's edge half a point off the
// window, so the centre is kept where the whole piece shows; a piece as long as the window has
// no room to move and is centred.
float randomCentre(float room, float extent) {
    const int span = std::max(1, static_cast<int>(room - extent));
    const int centre = static_cast<int>(extent / 2.f + static_cast<float>(std::rand() % span));
    const int lowest = static_cast<int>(std::ceil(extent / 2.f));
    const int highest = std::max(lowest, static_cast<int>(std::floor(room - extent / 2.f)));
    return static_cast<float>(std::clamp(centre, lowest, highest));
}

kovas::KOVAS_AudioEngine* audio() {
    return kovas::KOVAS_AudioEngine::sharedInstance();
}

// One left-right rock: to +8 degrees, over to -8 and back upright.
engine::actions::Action* hintWobble() {
    using engine::actions::RotateTo;
    return Sequence::create({RotateTo::create(0.4f, kHintAngle),
                             RotateTo::create(0.8f, -kHintAngle), RotateTo::create(0.4f, 0.f)});
}

}  // namespace

engine::scene::Scene* puzzlePageLayer::scene() {
    auto* scene = engine::scene::Scene::create();
    if (auto* page = create()) scene->addChild(page);
    return scene;
}

puzzlePageLayer* puzzlePageLayer::create() {
    auto* page = new puzzlePageLayer();
    return engine::core::autoreleasedOrNull(page, page->init());
}

void puzzlePageLayer::registerWithGameManager() {
    GameManager::sharedInstance()->registerPage(GameManager::SCENE_PUZZLE_PAGE,
                                                [] { return puzzlePageLayer::create(); });
    // A picture of the child's own opens as the tenth theme's puzzle.
    PersonalTheme::shared().setOpener([](kovas::KOVAS_PageLayer& page) {
        GameManager::sharedInstance()->setKey(PersonalPicture::kThemeIndex);
        PuzzleSelector::sharedInstance()->initPuzzleSelector(PersonalPicture::kThemeIndex);
        page.runScene(GameManager::SCENE_PUZZLE_PAGE, true,
                      kovas::KOVAS_PageLayer::TRANSITION_CURTAIN);
    });
}

void puzzlePageLayer::setSecondsSource(SecondsSource source) {
    secondsSource() = std::move(source);
}

puzzlePageLayer::puzzlePageLayer() = default;

puzzlePageLayer::~puzzlePageLayer() {
    engine::core::NotificationCenter::getInstance().removeObserver(
        this, kovas::kNotifyDisablePropagateEvent);
}

bool puzzlePageLayer::init() {
    if (!KOVAS_PageLayer::init()) return false;
    enableSingleTouch(PRIORITY_FIXED);
    puzzleCompleted = false;
    piecesReady = false;
    pictureSoundId = 0;
    happyMusicId = -1;
    paintPulseStarted = false;

    themeIndex = GameManager::sharedInstance()->getKey();
    layoutRecord = PersonalTheme::layoutFor(themeIndex, screenSize);
    if (!layoutRecord) {
        layoutRecord = std::make_unique<kovas::KOVAS_PositionsObj>(themeIndex, screenSize);
        // Cut into fewer or more pieces: the same picture at the same place and size, with
        // the pieces where the cut put them.
        recut = ThemeRecut::shared().take(themeIndex);
        if (recut) {
            layoutRecord->setPositions(recut->positions);
            layoutRecord->setFinalPosition({0.f, 0.f});
        }
    }

    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->loadSfondoPuzzle(this);
    selector->loadAdvPuzzle(this);
    addBoard();
    addButtons();
    addPieces();
    raiseButtons();
    runAction(Sequence::create(
        {DelayTime::create(kFlyInSeconds), CallFunc::create([this] { endOfDelayTime(); })}));
    flyIn();
    selector->loadAnimazioni(this);
    balloonFiles = engine::skeleton::SkeletonFiles::load(kBalloonSkeleton, kBalloonAtlas);
    schedule([this](float dt) { showHint(dt); }, hintInterval, "showHint");
    // A box opening over the page cuts a drag short, as it does a button's press.
    engine::core::NotificationCenter::getInstance().addObserver(
        this, [this](engine::core::Ref*) { letGoOfDraggedPiece(); },
        kovas::kNotifyDisablePropagateEvent);
    kovas::KOVAS_Bridge::sharedBridge()->trackScreen("Puzzle Page");
    return true;
}

// --- Building ----------------------------------------------------------------------------

void puzzlePageLayer::addBoard() {
    const std::string picture = recut ? recut->boardName : std::to_string(themeIndex) + ".png";
    board = kovas::KOVAS_TouchObject::create(picture);
    if (!board) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, picture);
        return;
    }
    board->setSelectorRelease(this, KOVAS_selector(&puzzlePageLayer::buttonEffectCallback));
    board->setNotPassThrough(false);
    board->setDiscardTouchOnAlphaChannel(true);
    const float W = screenSize.width, H = screenSize.height;
    const auto size = board->getContentSize();
    const float fit = size.width / size.height > W / H ? W / size.width : H / size.height;
    board->setScale(fit * layoutRecord->getPuzzleScale());
    board->setPosition(W / 2.f, H / 2.f + H * layoutRecord->getPuzzleOffsetY() / 100.f);
    addChild(board, kBoardZOrder);
}

void puzzlePageLayer::addButtons() {
    const float W = screenSize.width, H = screenSize.height;
    backButton = KOVAS_Button::create("btn_back.png");
    if (backButton) {
        backButton->setScale(H / backButton->getContentSize().height * 0.166f);
        backButton->setAnchorPoint({0.5f, 0.5f});
        const auto size = backButton->getBoundingBox().size;
        backButton->setPosition(size.width / 2.f, H - size.height / 2.f);
        backButton->setSelectorRelease(this,
                                       KOVAS_selector(&puzzlePageLayer::buttonIndietroCallback));
        addChild(backButton, kButtonZOrder);
    }
    paintButton = KOVAS_Button::create("btn_paint.png");
    if (paintButton) {
        paintButton->setScale(H / paintButton->getContentSize().height * 0.2f);
        paintButton->setAnchorPoint({0.5f, 0.5f});
        const auto size = paintButton->getBoundingBox().size;
        paintButton->setPosition(W - size.width / 2.f, H - size.height / 2.f);
        paintButton->setSelectorRelease(this,
                                        KOVAS_selector(&puzzlePageLayer::buttonPaintCallback));
        addChild(paintButton, kButtonZOrder);
    }
}

void puzzlePageLayer::addPieces() {
    // Without the picture there is nowhere to put the pieces home.
    if (!board) return;
    const Vec2 boardAt = board->getPosition();
    const float s = board->getScale();
    const auto boardSize = board->getContentSize();
    const Vec2 picture = layoutRecord->getFinalPosition();
    const std::vector<Vec2> places = layoutRecord->getPositions();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string file =
            recut ? recut->pieceNames[i]
                  : std::to_string(themeIndex) + "_" + std::to_string(i + 1) + ".png";
        Piece* piece = Piece::create(file);
        if (!piece) {
            // The puzzle is played with the pieces there are.
            engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, file);
            continue;
        }
        piece->setDisableDispatcher(true);
        const auto size = piece->getContentSize();
        piece->setFinalPosition({boardAt.x + s * ((places[i].x + size.width / 2.f) -
                                                  (picture.x + boardSize.width / 2.f)),
                                 boardAt.y + s * ((picture.y + boardSize.height / 2.f) -
                                                  (places[i].y + size.height / 2.f))});
        piece->setScale(s);
        piece->setRestingShadow(true);
        bool placed = false;
        for (int attempt = 1; attempt <= kScatterAttempts && !placed; ++attempt) {
            SetRandomPosition(piece, attempt);
            placed = IsValidPosition(piece->getBoundingBox());
        }
        // No free place: it may lie on other pieces, never on a button.
        if (!placed) moveOffTheButtons(piece);
        pieces.push_back(piece);
        addChild(piece, kLooseZOrder);
        // With QUINTARO_DEBUG=1, where each piece lands and belongs, for playing by script.
        const Vec2 at = piece->getInitialPosition(), home = piece->getFinalPosition();
        engine::core::logDebug(kLogTag, "puzzle piece " + std::to_string(i + 1) + " at " +
                                            std::to_string(at.x) + "," + std::to_string(at.y) +
                                            " home " + std::to_string(home.x) + "," +
                                            std::to_string(home.y));
    }
}

void puzzlePageLayer::SetRandomPosition(Piece* piece, int attempt) {
    // Re-seeded on every attempt from the time, so within one second every piece tries the
    // same places in the same order and equal pieces move on to later attempts.
    std::srand(seedSeconds() * static_cast<std::uint32_t>(attempt));
    const float W = screenSize.width, H = screenSize.height;
    const auto box = piece->getBoundingBox().size;
    // The draws in a fixed order, the height's first: as arguments of one call their order
    // would be the compiler's choice, and 64-bit ARM's differs from the PC's.
    const float y = randomCentre(H, box.height);
    const float x = randomCentre(W, box.width);
    const Vec2 at(x, y);
    piece->setPosition(at);
    piece->setInitialPosition(at);
}

bool puzzlePageLayer::IsValidPosition(const Rect& rect) const {
    for (const Piece* other : pieces)
        if (rect.intersectsRect(other->getBoundingBox())) return false;
    for (const KOVAS_Button* button : {backButton, paintButton})
        if (button && rect.intersectsRect(button->getBoundingBox())) return false;
    return true;
}

void puzzlePageLayer::moveOffTheButtons(Piece* piece) {
    const Rect box = piece->getBoundingBox();
    std::optional<float> below;
    for (const KOVAS_Button* button : {backButton, paintButton})
        if (button && box.intersectsRect(button->getBoundingBox()))
            below = std::min(below.value_or(box.getMaxY()), button->getBoundingBox().getMinY());
    if (!below) return;
    // Whole-numbered like every scattered place, a point clear of the buttons (a rectangle
    // meeting another's edge overlaps it), and the whole piece on the window.
    const float half = box.size.height / 2.f;
    const Vec2 at(piece->getPositionX(),
                  std::max(std::floor(*below - half) - 1.f, std::ceil(half)));
    piece->setPosition(at);
    piece->setInitialPosition(at);
}

void puzzlePageLayer::raiseButtons() {
    for (KOVAS_Button* button : {backButton, paintButton})
        if (button) reorderChild(button, kButtonZOrder);
}

KOVAS_Button* puzzlePageLayer::buttonAt(Vec2 at) const {
    for (KOVAS_Button* button : {backButton, paintButton})
        if (button && button->isVisible() && button->containsTouchLocation(at)) return button;
    return nullptr;
}

void puzzlePageLayer::flyIn() {
    const Vec2 centre(screenSize.width / 2.f, screenSize.height / 2.f);
    for (Piece* piece : pieces) {
        piece->setPosition(centre);
        piece->runAction(ActionEase::create(
            engine::actions::MoveTo::create(kFlyInSeconds, piece->getInitialPosition()),
            EaseCurve::inOut(5.f)));
    }
}

void puzzlePageLayer::endOfDelayTime() {
    piecesReady = true;
}

// --- Play --------------------------------------------------------------------------------

puzzlePageLayer::Piece* puzzlePageLayer::getPezzo(engine::input::Touch* touch) const {
    const Vec2 at = touch->getLocation();
    for (Piece* piece : pieces)
        if (!piece->getLocked() && piece->containsTouchLocation(at)) return piece;
    return nullptr;
}

puzzlePageLayer::Piece* puzzlePageLayer::pieceSeenAt(Vec2 at) {
    // In drawing order, so the last one drawn is the one on top, even before the next frame
    // sorts the pieces reordered meanwhile.
    sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* piece = dynamic_cast<Piece*>(*it);
        if (!piece || piece->getLocked() || !piece->isVisible() ||
            std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            continue;
        if (piece->isOpaqueAt(piece->convertToNodeSpace(at)).value_or(false)) return piece;
    }
    return nullptr;
}

puzzlePageLayer::Piece* puzzlePageLayer::getGreaterZorder() const {
    for (Piece* piece : pieces)
        if (piece->getLocalZOrder() == kDraggedZOrder) return piece;
    return nullptr;
}

bool puzzlePageLayer::onTouchBegan(engine::input::Touch* touch) {
    if (selectedPiece) return false;
    // A box or panel over the page takes every touch; the pieces wait under it.
    if (kovas::otherModalShownOn(this, nullptr)) return false;
    // The buttons are drawn above the loose pieces and take their own taps.
    if (buttonAt(touch->getLocation())) return false;
    Piece* hit = pieceSeenAt(touch->getLocation());
    const bool seen = hit != nullptr;
    if (!hit) hit = getPezzo(touch);
    if (!hit) return false;
    hit->stopAllActions();
    hit->setRotation(0.f);
    if (!piecesReady) return false;

    hit->setCurrTouchId(touch->getID());
    piecesReady = false;
    abandonedTouchId = -1;
    Piece* raised = getGreaterZorder();
    selectedPiece =
        !seen && raised && raised->containsTouchLocation(touch->getLocation()) ? raised : hit;
    selectedPiece->showShadow();
    lastTouchLocation = touch->getLocation();
    reorderChild(selectedPiece, kDraggedZOrder);

    bool othersLoose = false;
    for (Piece* other : pieces)
        if (other != hit && !other->getLocked()) othersLoose = true;
    if (othersLoose) {
        // Newest of the loose layer, so it is drawn above the buttons as well; the other loose
        // pieces fade away while it is in the finger.
        reorderChild(hit, kLooseZOrder);
        for (Piece* other : pieces) {
            if (other == hit || other->getLocked()) continue;
            other->runAction(engine::actions::FadeTo::create(kFadeOthersSeconds, 0));
            other->hideShadow();
        }
    }
    return true;
}

void puzzlePageLayer::onTouchMoved(engine::input::Touch* touch) {
    if (!selectedPiece || touch->getID() != selectedPiece->getCurrTouchId()) return;
    lastTouchLocation = touch->getLocation();
    Vec2 at = selectedPiece->getPosition() + touch->getDelta();
    const float W = screenSize.width, H = screenSize.height;
    // The centre stays on screen; half the piece may leave it.
    at.x = std::clamp(at.x, 0.f, W);
    at.y = std::clamp(at.y, 0.f, H);
    selectedPiece->setPosition(at);

    const float threshold = kSnapPercent * H / 100.f;
    const Vec2 home = selectedPiece->getFinalPosition();
    if (std::fabs(home.x - at.x) < threshold && std::fabs(home.y - at.y) < threshold)
        snapHome(selectedPiece);
}

void puzzlePageLayer::snapHome(Piece* piece) {
    piece->setPosition(piece->getFinalPosition());
    piece->setLocked(true);
    // At home the piece is part of the picture again, lying flat in it.
    piece->setRestingShadow(false);
    piece->hideShadow();
    reorderChild(piece, kPlacedZOrder);
    selectedPiece = nullptr;
    playPageEffect(kBellSound);
    kovas::KOVAS_Bridge::sharedBridge()->impactFeedBack(kSnapHaptic);
}

void puzzlePageLayer::onTouchEnded(engine::input::Touch* touch) {
    if (touch->getID() == abandonedTouchId) {
        abandonedTouchId = -1;
        piecesReady = true;
        return;
    }
    endClaimedTouch(true);
}

// The system took the touch away (a call, a gesture of the system): the piece is let go where
// it is, like a drop, so it is never left raised with the other pieces hidden; and a touch
// that placed the last piece still finishes the puzzle.
void puzzlePageLayer::onTouchCancelled(engine::input::Touch* touch) {
    if (touch->getID() == abandonedTouchId) {
        abandonedTouchId = -1;
        piecesReady = true;
        return;
    }
    endClaimedTouch(false);
}

void puzzlePageLayer::endClaimedTouch(bool dropSound) {
    piecesReady = true;
    if (selectedPiece) {
        selectedPiece->hideShadow();
        if (dropSound) playPageEffect(kDropSound);
    }
    std::size_t placed = 0;
    for (Piece* piece : pieces) {
        piece->stopAllActions();
        piece->setOpacity(255);
        piece->hideShadow();
        if (piece->getLocked()) ++placed;
    }
    // The piece that was in the finger was drawn above the buttons; it goes below them again.
    raiseButtons();
    if (!pieces.empty() && placed == pieces.size() && !puzzleCompleted) {
        playPageEffect(kCheerSound);
        playPageEffect(kApplauseSound);
        puzzleCompleted = true;
        showBalloons();
        runAction(Sequence::create(
            {DelayTime::create(1.f), CallFunc::create([this] { buttonEffectCallback(this); })}));
    }
    selectedPiece = nullptr;
}

void puzzlePageLayer::letGoOfDraggedPiece() {
    if (!selectedPiece) return;
    const int touchId = selectedPiece->getCurrTouchId();
    endClaimedTouch(true);
    // The finger is still down: the page stays closed to new drags until it lifts.
    piecesReady = false;
    abandonedTouchId = touchId;
}

void puzzlePageLayer::showHint(float /*dt*/) {
    if (selectedPiece) return;
    for (Piece* piece : pieces) {
        if (piece->getLocked()) continue;
        piece->runAction(hintWobble());
        return;
    }
}

// --- Leaving and the picture's sound -----------------------------------------------------

void puzzlePageLayer::buttonIndietroCallback(engine::core::Ref* /*sender*/) {
    if (selectedPiece) return;
    runScene(GameManager::SCENE_MAIN_PAGE, true, TRANSITION_CURTAIN);
}

void puzzlePageLayer::buttonPaintCallback(engine::core::Ref* /*sender*/) {
    if (selectedPiece) return;
    // A picture of the child's own that gave no shapes has no colouring page: the box says so.
    if (themeIndex == PersonalPicture::kThemeIndex && !PersonalTheme::shared().hasOutline()) {
        showMessageBox(PersonalPicture::noOutlineText(), 0, "", false, false, 0);
        return;
    }
    runScene(GameManager::SCENE_PAINT_PAGE, true, TRANSITION_CURTAIN);
}

void puzzlePageLayer::pauseBtnBackClick(engine::core::Ref* /*sender*/) {
    // Back always leaves; a piece in the finger is dropped first so it does not ride the
    // curtain raised over the hidden others.
    letGoOfDraggedPiece();
    runScene(GameManager::SCENE_MAIN_PAGE, true, TRANSITION_CURTAIN);
}

void puzzlePageLayer::onKeyReleased(int keyCode) {
    if (keyCode == engine::input::kKeyBack) pauseBtnBackClick(nullptr);
}

void puzzlePageLayer::buttonEffectCallback(engine::core::Ref* /*sender*/) {
    // A picture of the child's own has no sound of its own.
    if (!puzzleCompleted || themeIndex == PersonalPicture::kThemeIndex) return;
    audio()->stopEffect(pictureSoundId);
    pictureSoundId = playPageEffect(std::to_string(themeIndex) + ".mp3");
    duckHappyMusicUnderName();
}

void puzzlePageLayer::duckHappyMusicUnderName() {
    if (happyMusicId == -1) return;
    const int tune = happyMusicId;
    audio()->getPlayer()->setVolume(tune, audio()->getEffectsVolume() * kTuneUnderName);
    runAction(Sequence::create({DelayTime::create(kNameSeconds), CallFunc::create([this, tune] {
                                    if (tune == happyMusicId)
                                        audio()->getPlayer()->setVolume(
                                            tune, audio()->getEffectsVolume());
                                })}));
}

int puzzlePageLayer::playPageEffect(const std::string& file) {
    const int id = audio()->playEffect(file);
    pageSounds.push_back(id);
    if (pageSounds.size() > kKeptPageSounds) pageSounds.erase(pageSounds.begin());
    return id;
}

void puzzlePageLayer::onExit() {
    // Nothing of the page is heard once it has left the screen; its timers end with it.
    for (int id : pageSounds)
        audio()->stopEffect(id);
    pageSounds.clear();
    if (happyMusicId != -1) {
        audio()->stopEffect(happyMusicId);
        happyMusicId = -1;
        audio()->setBackgroundMusicVolume(kMusicVolume);
    }
    KOVAS_PageLayer::onExit();
}

// --- Celebration -------------------------------------------------------------------------

void puzzlePageLayer::showBalloons() {
    int colour = std::rand() % 3;
    balloonDelays.clear();
    for (int row = 0; row < balloonRows; ++row)
        for (int col = 0; col < balloonColumns; ++col)
            addBalloon(row, col, colour);

    happyMusicId = audio()->playEffect(kHappyMusic);
    audio()->setBackgroundMusicVolume(kMutedMusicVolume);
    const float last = balloonDelays.empty() ? 0.f : balloonDelays.back();
    const float d = last * 0.5f + 1.f;
    runAction(Sequence::create(
        {DelayTime::create(d), CallFunc::create([this] { showAdvPuzzle(); }), DelayTime::create(d),
         CallFunc::create([this] { stopHappyMusic(); }), DelayTime::create(1.f),
         CallFunc::create([this] { startButtonPaintPulse(); })}));
}

void puzzlePageLayer::addBalloon(int row, int col, int& colour) {
    auto* balloon = kovas::KOVAS_SkeletonNode::create(kBalloonSkeleton, kBalloonAtlas);
    if (!balloon) {
        // The celebration goes on without it (the skeleton logged why).
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, "balloon.json");
        return;
    }
    const float W = screenSize.width, H = screenSize.height;
    balloon->setSelectorPressed(this, KOVAS_selector(&puzzlePageLayer::balloonPressed));
    balloon->setNotPassThrough(true);
    addChild(balloon, kBalloonZOrder);
    balloon->setEnabled(false);
    const bool narrow = kovas::KOVAS_ScreenShape::aspectRatio(screenSize) < 1.43f;
    balloon->setPosition(0.16f * W + static_cast<float>(col) * (0.8f * W / balloonColumns),
                         narrow ? -0.15f * H : -0.2f * H);
    balloon->setScale(W * (balloonScaleBase + balloonScaleRandom * randomFraction()) /
                      balloonReferenceWidth);
    engine::skeleton::SkeletonAnimation* skeleton = balloon->getSkeleton();
    skeleton->setTimeScale(balloonTimeScaleBase + balloonTimeScaleRandom * randomFraction());
    skeleton->setAnimation(1, kColours[colour], false);
    colour = (colour + 1) % 3;
    const float delay =
        static_cast<float>(col) * (balloonDelayBase + balloonDelayRandom * randomFraction()) +
        (balloonDelayBase + balloonDelayRandom) * static_cast<float>(balloonColumns * row);
    balloonDelays.push_back(delay);
    balloon->runAction(Sequence::create(
        {DelayTime::create(delay), CallFunc::create([this, balloon] { startBalloon(balloon); })}));
}

std::vector<kovas::KOVAS_SkeletonNode*> puzzlePageLayer::getBalloons() const {
    std::vector<kovas::KOVAS_SkeletonNode*> out;
    for (engine::scene::Node* child : getChildren())
        if (auto* balloon = dynamic_cast<kovas::KOVAS_SkeletonNode*>(child)) out.push_back(balloon);
    return out;
}

void puzzlePageLayer::startBalloon(engine::core::Ref* sender) {
    auto* balloon = dynamic_cast<kovas::KOVAS_SkeletonNode*>(sender);
    if (!balloon) return;
    balloon->setEnabled(true);
    const float v = 2.f * randomFraction() - 1.f;
    removeWhenDone(
        balloon->getSkeleton()->setAnimation(0, v > 0 ? "move up 1" : "move up 2", false), balloon);
}

void puzzlePageLayer::balloonPressed(engine::core::Ref* sender) {
    auto* balloon = dynamic_cast<kovas::KOVAS_SkeletonNode*>(sender);
    if (!balloon) return;
    balloon->setEnabled(false);
    const PopKind& pop = kPops[std::rand() % 6];
    playPageEffect(pop.sound);
    engine::skeleton::SkeletonAnimation* skeleton = balloon->getSkeleton();
    if (pop.deflates) {
        if (engine::skeleton::Bone* root = skeleton->findBone("root"))
            root->rotation = (2.f * randomFraction() - 1.f) * balloonTiltMax;
        skeleton->setTimeScale(skeleton->getTimeScale() * 0.8f);
    }
    removeWhenDone(skeleton->setAnimation(2, pop.animation, false), balloon);
}

void puzzlePageLayer::stopHappyMusic() {
    if (happyMusicId == -1) return;
    playPageEffect(kApplauseSound);
    audio()->stopEffect(happyMusicId);
    happyMusicId = -1;
    audio()->setBackgroundMusicVolume(kMusicVolume);
}

void puzzlePageLayer::startButtonPaintPulse() {
    if (paintPulseStarted || !paintButton) return;
    paintPulseStarted = true;
    const float s = paintButton->getScale();
    auto scaleTo = [](float seconds, float scale) {
        return ActionEase::create(engine::actions::ScaleTo::create(seconds, scale),
                                  EaseCurve::sineOut());
    };
    paintButton->runAction(engine::actions::RepeatForever::create(Sequence::create(
        {scaleTo(0.25f, s), DelayTime::create(8.f), scaleTo(0.2f, 1.2f * s),
         CallFunc::create([this] { playPageEffect("ding.mp3"); }), scaleTo(0.2f, 1.1f * s),
         scaleTo(0.2f, 1.2f * s), CallFunc::create([this] { playPageEffect("ding2.mp3"); })})));
}

void puzzlePageLayer::showAdvPuzzle() {
    // A picture of the child's own carries no promotion.
    if (themeIndex == PersonalPicture::kThemeIndex) return;
    PuzzleSelector::sharedInstance()->showAdvPuzzle(this);
}

}  // namespace game
