// The window after the user resizes it: the game's points keep their size and are drawn in the
// largest rectangle of their shape, centred, and mouse and finger touches come back in points
// through the same rectangle; a fullscreen window fills the screen, a bare X server's too.
#include "engine/platform/Window.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using engine::core::Rect;
using engine::core::Vec2;
using engine::input::InputEvent;

constexpr const char* kTitle = "window under test";

SDL_Window* sdlWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && !std::strcmp(SDL_GetWindowTitle(w), kTitle))
            return w;
    return nullptr;
}

struct ResizeCase {
    const char* name;
    int width, height;  // the window after the resize
    Rect picture;
    Vec2 mouse;   // in window pixels, from the top left
    Vec2 finger;  // 0..1 across and down the window
    Vec2 mousePoints, fingerPoints;
};

// A 64x40 window (16:10) made wider, taller, bigger and smaller.
const ResizeCase kCases[] = {
    {"Wider", 128, 40, {32, 0, 64, 40}, {48, 10}, {0.5f, 0.5f}, {16, 30}, {32, 20}},
    {"Taller", 64, 80, {0, 20, 64, 40}, {32, 30}, {0.f, 0.75f}, {32, 30}, {0, 0}},
    {"TwiceTheSize", 128, 80, {0, 0, 128, 80}, {64, 0}, {1.f, 1.f}, {32, 40}, {64, 0}},
    {"OnTheBarLeftOfThePicture",
     128,
     40,
     {32, 0, 64, 40},
     {16, 20},
     {0.f, 0.f},
     {-16, 20},
     {-32, 40}},
};

// A 64 x 40 headless window that sdlWindow() finds.
std::unique_ptr<engine::platform::Window> smallWindow() {
    engine::platform::WindowConfig config;
    config.size = {64, 40};
    config.headless = true;
    config.vsync = false;
    config.title = kTitle;
    return engine::platform::Window::create(config);
}

InputEvent touchFrom(engine::platform::Window& window, const SDL_Event& sent) {
    SDL_Event e = sent;
    SDL_PushEvent(&e);
    engine::input::EventQueue queue;
    window.pollEvents(queue);
    std::vector<InputEvent> events = queue.take();
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? InputEvent{} : events.front();
}

TEST(WindowTest, ResizedWindowLetterboxesThePointsAndMapsTouchesBack) {
    auto window = smallWindow();
    ASSERT_TRUE(window);
    SDL_Window* handle = sdlWindow();
    ASSERT_TRUE(handle);
    EXPECT_EQ(window->getPicture(), Rect(0, 0, 64, 40));
    for (const ResizeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(handle, c.width, c.height);
        engine::input::EventQueue ignored;
        window->pollEvents(ignored);
        EXPECT_EQ(window->getSize(), engine::core::Size(64, 40)) << "the points stay";
        EXPECT_EQ(window->getPicture(), c.picture);

        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = static_cast<int>(c.mouse.x);
        down.button.y = static_cast<int>(c.mouse.y);
        EXPECT_EQ(touchFrom(*window, down).location, c.mousePoints);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        touchFrom(*window, up);

        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.fingerId = 7;
        finger.tfinger.x = c.finger.x;
        finger.tfinger.y = c.finger.y;
        EXPECT_EQ(touchFrom(*window, finger).location, c.fingerPoints);
        finger.type = SDL_FINGERUP;
        touchFrom(*window, finger);
    }
}

// What the program puts on the window's queue itself comes back from the poll as the player's
// input would: the mouse's touch at the same point, through the letterbox too, and the keys.
TEST(WindowTest, InjectedInputComesBackFromThePollAtItsPoint) {
    auto window = smallWindow();
    ASSERT_TRUE(window);
    using Type = InputEvent::Type;
    for (const ResizeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(sdlWindow(), c.width, c.height);
        engine::input::EventQueue queue;
        window->pollEvents(queue);
        const engine::core::Vec2 at(12, 30), to(50, 6);
        window->injectTouch(Type::TouchBegan, at);
        window->injectTouch(Type::TouchMoved, to);
        window->injectTouch(Type::TouchEnded, to);
        window->pollEvents(queue);
        const std::vector<InputEvent> events = queue.take();
        ASSERT_EQ(events.size(), 3u);
        const Type types[] = {Type::TouchBegan, Type::TouchMoved, Type::TouchEnded};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(events[i].type, types[i]);
            EXPECT_EQ(events[i].id, 0);
            const engine::core::Vec2 expected = i == 0 ? at : to;
            // The mouse counts in whole window pixels.
            const float pixel = 64.f / c.picture.size.width;
            EXPECT_NEAR(events[i].location.x, expected.x, pixel);
            EXPECT_NEAR(events[i].location.y, expected.y, pixel);
        }
    }
    window->injectKey(engine::input::kKeyBack, true);
    window->injectKey(engine::input::kKeyBack, false);
    window->injectKey(engine::input::kKeyZ, true,
                      engine::input::kModifierControl | engine::input::kModifierShift);
    engine::input::EventQueue queue;
    window->pollEvents(queue);
    const std::vector<InputEvent> keys = queue.take();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].type, Type::KeyPressed);
    EXPECT_EQ(keys[0].keyCode, engine::input::kKeyBack);
    EXPECT_EQ(keys[1].type, Type::KeyReleased);
    EXPECT_EQ(keys[2].keyCode, engine::input::kKeyZ);
    EXPECT_EQ(keys[2].modifiers, engine::input::kModifierControl | engine::input::kModifierShift);
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Fingers on a touchscreen are touches of their own, beside the mouse's touch 0: two at once
// keep their own ids through their moves, a lifted finger's id goes to the next finger down,
// and a finger SDL never saw go down is ignored. The phone's Back key is the game's Back.
TEST(WindowTest, FingersAreTouchesOfTheirOwnAndTheBackKeyIsBack) {
    auto window = smallWindow();
    ASSERT_TRUE(window);
    using Type = InputEvent::Type;
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    const SDL_Event pushed[] = {
        mouse,
        fingerEvent(SDL_FINGERDOWN, 70, 0.25f, 0.5f),
        fingerEvent(SDL_FINGERDOWN, 90, 0.75f, 0.5f),
        fingerEvent(SDL_FINGERMOTION, 90, 1.f, 0.f),
        fingerEvent(SDL_FINGERMOTION, 70, 0.f, 1.f),
        fingerEvent(SDL_FINGERUP, 70, 0.f, 1.f),
        fingerEvent(SDL_FINGERDOWN, 50, 0.5f, 0.5f),
        fingerEvent(SDL_FINGERMOTION, 33, 0.5f, 0.5f),  // never went down
        fingerEvent(SDL_FINGERUP, 90, 1.f, 0.f),
        fingerEvent(SDL_FINGERUP, 50, 0.5f, 0.5f),
    };
    const struct {
        Type type;
        int id;
        Vec2 at;
    } expected[] = {
        {Type::TouchBegan, 0, {0, 40}},  {Type::TouchBegan, 1, {16, 20}},
        {Type::TouchBegan, 2, {48, 20}}, {Type::TouchMoved, 2, {64, 40}},
        {Type::TouchMoved, 1, {0, 0}},   {Type::TouchEnded, 1, {0, 0}},
        {Type::TouchBegan, 1, {32, 20}}, {Type::TouchEnded, 2, {64, 40}},
        {Type::TouchEnded, 1, {32, 20}},
    };
    for (SDL_Event e : pushed)
        SDL_PushEvent(&e);
    engine::input::EventQueue queue;
    window->pollEvents(queue);
    const std::vector<InputEvent> events = queue.take();
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_EQ(events[i].location, expected[i].at);
    }

    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key{};
        key.type = type;
        key.key.keysym.sym = SDLK_AC_BACK;
        key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&key);
    }
    window->pollEvents(queue);
    const std::vector<InputEvent> keys = queue.take();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, Type::KeyPressed);
    EXPECT_EQ(keys[1].type, Type::KeyReleased);
    for (const InputEvent& k : keys)
        EXPECT_EQ(k.keyCode, engine::input::kKeyBack);
}

}  // namespace

// Fullscreen is laid out for the size the window has once it fills the screen: the points are
// the screen's, drawn over the whole of it, and a touch in the middle of the screen is the
// middle of the points. The offscreen driver grants the switch; the test below runs this one
// again under an X server without a window manager, which does not.
TEST(WindowTest, FullscreenLaysOutForTheScreensSize) {
    engine::platform::WindowConfig config;
    config.size = {64, 40};
    config.fullscreen = true;
    config.vsync = false;
    config.title = kTitle;
    // Not headless: the offscreen driver asked for by name stands in for a display.
    auto window = engine::platform::Window::create(config);
    ASSERT_NE(window, nullptr);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const engine::core::Size size = window->getSize();
    EXPECT_EQ(size, engine::core::Size(static_cast<float>(screen.w), static_cast<float>(screen.h)));
    EXPECT_EQ(window->getPicture(), Rect(Vec2(), size));
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow(), &w, &h);
    EXPECT_EQ(w, screen.w);
    EXPECT_EQ(h, screen.h);
    // SDL may report the screen's size for a window that kept its own: what is drawn must
    // reach the screen's far corner.
    glClearColor(0.f, 1.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t corner[4] = {1, 2, 3, 4};
    glReadPixels(screen.w - 1, screen.h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[1], 255) << "the window's pixels end before the screen's corner";

    // An X server tells where its pointer is as the window comes to lie under it.
    engine::input::EventQueue startUp;
    window->pollEvents(startUp);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = screen.w / 2;
    press.button.y = screen.h / 2;
    const InputEvent touch = touchFrom(*window, press);
    EXPECT_EQ(touch.location, Vec2(size.width / 2, size.height / 2));
}

namespace {

// An X server of the test's own on a free display, without a window manager, for as long as
// the object lives; no display when it would not start.
class XServer {
  public:
    XServer() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(numberPipe[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x200x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        // The server writes its display number once it takes clients; it dies writing nothing
        // when it cannot start. Bounded, so a stuck server fails the test instead of hanging it.
        std::string number;
        pollfd ready{numberPipe[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) > 0 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numberPipe[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace

// Without a window manager, X leaves a window the size it was made while SDL reports the
// screen's: the fullscreen test above, run again in a program of its own on a bare X server.
TEST(WindowTest, FullscreenFillsTheScreenOfAnXServerWithoutAWindowManager) {
#ifdef QUINTARO_TESTS_EMULATED
    GTEST_SKIP() << "the emulated test program cannot start itself again";
#endif
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Mesa's driver fails the sanitizers' leak check on exit, as in every GL test program.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 DISPLAY=" + server.display() + " '" +
        self +
        "' --gtest_filter=WindowTest.FullscreenLaysOutForTheScreensSize"
        " 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, run)) > 0;)
        output.append(buffer, n);
    const int status = pclose(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
