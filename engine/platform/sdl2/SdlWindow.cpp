// SDL2 backend of the window: GL ES 2.0 context with RGBA8, depth 24 and stencil 8, mouse as
// touch 0, touchscreen fingers as their own small slots, Escape/Backspace/AC Back as Back, the
// app events of a phone and the window's minimising as the lifecycle. The window can be
// resized; the game keeps its points and is drawn letterboxed.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RedrawRequest.h"
#include "engine/platform/Window.h"

namespace engine::platform {

namespace {

constexpr const char* kTag = "window";
constexpr int kMaxTouchSlots = 10;
// The touch device the program's own fingers come from.
constexpr SDL_TouchID kInjectedTouchDevice = 1;

// SIGTERM and SIGINT come from the system or a terminal, not from the player: SDL would make
// them a quit request like the close button's, which the game answers with a question that
// nobody may be there to answer. They end the game at once instead, through the next poll.
std::atomic<bool> g_terminated{false};
void onTerminateSignal(int) {
    g_terminated.store(true);
}

class SdlWindow final : public Window {
  public:
    ~SdlWindow() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (oldInterrupt_ != SIG_ERR) std::signal(SIGINT, oldInterrupt_);
        if (oldTerminate_ != SIG_ERR) std::signal(SIGTERM, oldTerminate_);
    }

    bool open(const WindowConfig& config) {
        headless_ = config.headless;
        if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Fingers arrive as finger events only; no mouse copies of them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        oldInterrupt_ = std::signal(SIGINT, onTerminateSignal);
        oldTerminate_ = std::signal(SIGTERM, onTerminateSignal);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            core::logError(core::LogCode::PlatformInitFailed, kTag, SDL_GetError());
            return false;
        }
        keepGlDriverLoaded();
        // Without a display SDL falls back to its offscreen driver, and a window nobody sees
        // would render for ever; that driver is for --headless, or when asked for by name.
        if (!headless_ && !displayAvailable()) {
            core::logError(core::LogCode::NoDisplay, kTag,
                           "no display: run with --headless or under a desktop session");
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Desktop fullscreen is the window manager's to grant: without one the X window keeps
        // the size it was made with while SDL reports the screen's, and a page laid out for
        // the screen would show only in part. Made the screen's size, borderless, the window
        // has that size either way; resized afterwards, a driver that granted fullscreen at
        // once (offscreen) would keep drawing at the size it was made with.
        SDL_Rect screen{0, 0, 0, 0};
        const bool fill = config.fullscreen && !headless_ && SDL_GetDisplayBounds(0, &screen) == 0;
        if (fill) flags |= SDL_WINDOW_BORDERLESS;
        SDL_Rect usable{0, 0, 0, 0};
        const bool fit = config.fitScreen && !config.fullscreen && !headless_ &&
                         SDL_GetDisplayUsableBounds(0, &usable) == 0;
        core::Size opened = fit ? fitting(config.size, usable.w, usable.h) : config.size;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (fill) {
            opened = core::Size(static_cast<float>(screen.w), static_cast<float>(screen.h));
            x = screen.x;
            y = screen.y;
        }
        window_ = SDL_CreateWindow(config.title.c_str(), x, y, static_cast<int>(opened.width),
                                   static_cast<int>(opened.height), flags);
        if (!window_) {
            core::logError(core::LogCode::PlatformInitFailed, kTag, SDL_GetError());
            return false;
        }
        if (fit) fitWithFrame(config.size, usable);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            core::logError(core::LogCode::PlatformInitFailed, kTag, SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // SDL starts with text input on; the game turns it on only while a field is edited,
        // so that Backspace stays the Back key.
        SDL_StopTextInput();
        SDL_GL_SetSwapInterval(config.vsync && !headless_ ? 1 : 0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        size_ = core::Size(static_cast<float>(w), static_cast<float>(h));
        picture_ = core::Rect(core::Vec2(), size_);
        return true;
    }

    // SDL loads the GL driver with the first GL window and unloads it with the last; a test
    // program opens a window per test, and Mesa's software driver, loaded and unloaded about
    // thirty times, ends a 32-bit ARM process with a crash inside the driver. One reference
    // held for the process keeps the driver loaded from the first window on.
    static void keepGlDriverLoaded() {
        static bool kept = false;
        if (kept) return;
        if (SDL_GL_LoadLibrary(nullptr) == 0) kept = true;
    }

    // Works only after SDL has started, when the chosen driver is known. If SDL ended up on
    // "dummy" and SDL_VIDEODRIVER is unset, the result is false; with SDL_VIDEODRIVER=dummy the
    // same driver is accepted.
    static bool displayAvailable() {
        const char* chosen = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool standIn =
            chosen && (!SDL_strcmp(chosen, "offscreen") || !SDL_strcmp(chosen, "dummy"));
        return chosen && (!standIn || (asked && !SDL_strcasecmp(asked, chosen)));
    }

    // The largest size of `shape`'s proportions inside width x height.
    static core::Size fitting(core::Size shape, int width, int height) {
        // Height limits when the area is wider than the shape, width otherwise. For 1280x800 the
        // aspect is 1.6: an area of 1920x1040 gives 1664x1040, while 1000x1000 gives 1000x625. The
        // shape's height must not be zero.
        const double aspect = shape.width / shape.height;
        if (width >= height * aspect)
            return {static_cast<float>(std::lround(height * aspect)), static_cast<float>(height)};
        return {static_cast<float>(width), static_cast<float>(std::lround(width / aspect))};
    }

    // The frame the window manager adds is known once the window exists: shrink to leave
    // room for it, and centre the whole in the usable area.
    void fitWithFrame(core::Size shape, const SDL_Rect& usable) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
        // With no frame, the size and position the window was created with already fit.
        if (top + left + bottom + right == 0) return;
        const core::Size inner = fitting(shape, usable.w - left - right, usable.h - top - bottom);
        const int w = static_cast<int>(inner.width), h = static_cast<int>(inner.height);
        SDL_SetWindowSize(window_, w, h);
        // The position is that of the content without its frame, so left and top are added. With a
        // usable area of 1920x1040 at 0,0 and only a 30-high title bar, a 1280x800 shape becomes
        // 1616x1010 and is placed at 152,30.
        SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - w) / 2,
                              usable.y + top + (usable.h - top - bottom - h) / 2);
    }

    core::Size getSize() const override { return size_; }
    core::Rect getPicture() const override { return picture_; }

    void setIcon(const std::uint8_t* rgba, int width, int height) override {
        // The surface borrows the caller's pixels instead of copying them, so rgba must stay valid
        // until it is freed below. The pitch of width * 4 means rows without padding.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!icon) {
            core::logWarning(core::LogCode::PlatformInitFailed, kTag, SDL_GetError());
            return;
        }
        // SDL keeps its own copy of the icon, which is why the surface can be freed straight
        // after.
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    bool isHeadless() const override { return headless_; }

    WindowEvents pollEvents(input::EventQueue& queue) override {
        WindowEvents result;
        // Closing the last window reports both a close and a quit: one request, not two.
        bool quitQueued = false;
        auto requestQuit = [&] {
            if (std::exchange(quitQueued, true)) return;
            input::InputEvent quit;
            quit.type = input::InputEvent::Type::QuitRequested;
            queue.push(quit);
        };
        if (g_terminated.exchange(false)) {
            core::logInfo(kTag, "ended by the system");
            input::InputEvent ended;
            ended.type = input::InputEvent::Type::Terminated;
            queue.push(ended);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    requestQuit();
                    break;
                // A phone sends each pair (will, did); the game acts on one of each.
                case SDL_APP_WILLENTERBACKGROUND:
                    result.lifecycle.push_back(Lifecycle::Background);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    result.lifecycle.push_back(Lifecycle::Foreground);
                    break;
                case SDL_APP_TERMINATING:
                    result.lifecycle.push_back(Lifecycle::Terminating);
                    break;
                case SDL_APP_LOWMEMORY:
                    result.lifecycle.push_back(Lifecycle::LowMemory);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                        requestQuit();
                    else
                        windowEvent(e.window, result);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = true;
                        queue.push(touch(input::InputEvent::Type::TouchBegan, 0,
                                         mousePoint(e.button.x, e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown_)
                        queue.push(touch(input::InputEvent::Type::TouchMoved, 0,
                                         mousePoint(e.motion.x, e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                        mouseDown_ = false;
                        queue.push(touch(input::InputEvent::Type::TouchEnded, 0,
                                         mousePoint(e.button.x, e.button.y)));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    finger(e.tfinger, queue);
                    break;
                case SDL_TEXTINPUT: {
                    input::InputEvent typed;
                    typed.type = input::InputEvent::Type::TextEntered;
                    typed.text = e.text.text;
                    queue.push(typed);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    key(e.key, queue);
                    break;
                case SDL_DROPFILE: {
                    input::InputEvent dropped;
                    dropped.type = input::InputEvent::Type::FileDropped;
                    if (e.drop.file) dropped.text = e.drop.file;
                    SDL_free(e.drop.file);
                    queue.push(dropped);
                    break;
                }
                default:
                    break;
            }
        }
        return result;
    }

    void injectTouch(input::InputEvent::Type type, core::Vec2 at) override {
        using Type = input::InputEvent::Type;
        SDL_Event e{};
        int x = 0, y = 0;
        // pollEvents() will convert the position back to points, so it has to be put into window
        // units first.
        windowPoint(at, x, y);
        if (type == Type::TouchBegan || type == Type::TouchEnded) {
            const bool down = type == Type::TouchBegan;
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_);
            // Must be the left button, the only one pollEvents() turns into a touch.
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        } else if (type == Type::TouchMoved) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_);
            // pollEvents() goes by mouseDown_ and not by this mask, so a move injected without a
            // TouchBegan before it is dropped.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            return;  // a mouse has no cancelled touch
        }
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    void injectFinger(long finger, input::InputEvent::Type type, core::Vec2 at) override {
        using Type = input::InputEvent::Type;
        if (type == Type::TouchCancelled) return;
        int x = 0, y = 0, ww = 1, wh = 1;
        windowPoint(at, x, y);
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_Event e{};
        e.type = type == Type::TouchBegan   ? SDL_FINGERDOWN
                 : type == Type::TouchMoved ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
        e.tfinger.touchId = kInjectedTouchDevice;
        e.tfinger.fingerId = finger;
        e.tfinger.x = static_cast<float>(x) / static_cast<float>(ww);
        e.tfinger.y = static_cast<float>(y) / static_cast<float>(wh);
        e.tfinger.pressure = 1.f;
        e.tfinger.windowID = SDL_GetWindowID(window_);
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    void injectKey(int keyCode, bool pressed, int modifiers) override {
        // Zeroing the event also leaves key.repeat at 0; key() would discard it otherwise.
        SDL_Event e{};
        e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        if (keyCode == input::kKeyBack) {
            // Escape means Back even while text is being edited, whereas Backspace would then
            // arrive as TextDeleted.
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        } else if (keyCode == input::kKeyZ) {
            e.key.keysym.sym = SDLK_z;
            e.key.keysym.scancode = SDL_SCANCODE_Z;
        } else {
            return;  // no other key reaches the game
        }
        // The left-hand keys are enough, since key() tests masks that cover both sides. kKeyZ
        // needs kModifierControl here, because key() ignores a plain z.
        e.key.keysym.mod =
            static_cast<Uint16>(((modifiers & input::kModifierControl) ? KMOD_LCTRL : 0) |
                                ((modifiers & input::kModifierShift) ? KMOD_LSHIFT : 0));
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    void injectLifecycle(Lifecycle event) override {
        SDL_Event e{};
        switch (event) {
            case Lifecycle::Background:
                e.type = SDL_APP_WILLENTERBACKGROUND;
                break;
            case Lifecycle::Foreground:
                e.type = SDL_APP_DIDENTERFOREGROUND;
                break;
            case Lifecycle::Terminating:
                e.type = SDL_APP_TERMINATING;
                break;
            case Lifecycle::LowMemory:
                e.type = SDL_APP_LOWMEMORY;
                break;
        }
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }

    void swapBuffers() override {
        SDL_GL_SwapWindow(window_);
        // The offscreen surface has nothing to show, so its swap sends nothing to the driver,
        // which then queues frame after frame of commands (about 0.7 MB a frame). Flushing
        // the frame out keeps a headless run as flat in memory as a windowed one.
        if (headless_) glFlush();
    }

  private:
    static input::InputEvent touch(input::InputEvent::Type type, int id, core::Vec2 at) {
        input::InputEvent event;
        event.type = type;
        event.id = id;
        event.location = at;
        return event;
    }

    // A position in the window's own units (0..1 for fingers) to points, through the
    // picture's rectangle; touches on the bars land outside the points.
    core::Vec2 toPoints(float x, float y, float windowWidth, float windowHeight) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Goes to drawable pixels first, then into the picture. With 1280x800 points in a 1600x800
        // drawable the picture starts at x 160, so pixel 160 is point 0 and pixel 80, on the left
        // bar, is point -80.
        const float px = x * static_cast<float>(dw) / windowWidth;
        // SDL counts y down from the top and the picture counts up from the bottom, so y is
        // flipped: 0 at the top becomes the full drawable height.
        const float fromBottom = static_cast<float>(dh) - y * static_cast<float>(dh) / windowHeight;
        return {(px - picture_.origin.x) * size_.width / picture_.size.width,
                (fromBottom - picture_.origin.y) * size_.height / picture_.size.height};
    }

    // The mouse position in window units that mousePoint() takes back to `at`.
    void windowPoint(core::Vec2 at, int& x, int& y) const {
        int dw = 1, dh = 1, ww = 1, wh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SDL_GetWindowSize(window_, &ww, &wh);
        // The steps of toPoints() in reverse, so a change to one needs the same change in the
        // other. Rounding to whole window units can move the point slightly.
        const float px = at.x * picture_.size.width / size_.width + picture_.origin.x;
        const float fromBottom = at.y * picture_.size.height / size_.height + picture_.origin.y;
        x = static_cast<int>(std::lround(px * static_cast<float>(ww) / static_cast<float>(dw)));
        y = static_cast<int>(std::lround((static_cast<float>(dh) - fromBottom) *
                                         static_cast<float>(wh) / static_cast<float>(dh)));
    }

    core::Vec2 mousePoint(int x, int y) const {
        int ww = 1, wh = 1;
        // Mouse events are in window units, so their range is the window size and not the drawable
        // size; it is read afresh because the user can resize at any time.
        SDL_GetWindowSize(window_, &ww, &wh);
        return toPoints(static_cast<float>(x), static_cast<float>(y), static_cast<float>(ww),
                        static_cast<float>(wh));
    }

    void placePicture() {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const core::Size fit = fitting(size_, dw, dh);
        // Rounding down keeps the corner on a whole pixel. A 1601x800 drawable with a 1280x800
        // picture gives 160.5, so the left bar is 160 wide and the right one 161.
        picture_ = core::Rect(std::floor((static_cast<float>(dw) - fit.width) / 2),
                              std::floor((static_cast<float>(dh) - fit.height) / 2), fit.width,
                              fit.height);
    }

    void windowEvent(const SDL_WindowEvent& w, WindowEvents& result) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                result.lifecycle.push_back(Lifecycle::Background);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                result.lifecycle.push_back(Lifecycle::Foreground);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                placePicture();
                core::RedrawRequest::requestWholeWindow();
                break;
            // What the window showed may be gone; the next frame draws it again.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                core::RedrawRequest::requestWholeWindow();
                break;
            default:
                break;
        }
    }

    // Slot 0 belongs to the mouse; fingers take the smallest free slot above it.
    void finger(const SDL_TouchFingerEvent& f, input::EventQueue& queue) {
        // Finger positions run from 0 to 1, so the window counts as 1 by 1.
        const core::Vec2 at = toPoints(f.x, f.y, 1.f, 1.f);
        if (f.type == SDL_FINGERDOWN) {
            // A finger keeps its slot until it lifts. With slots 1 and 2 taken, lifting the first
            // frees 1 for the next finger while the other stays touch 2.
            for (int slot = 1; slot < kMaxTouchSlots; ++slot)
                if (!slotUsed_[slot]) {
                    slotUsed_[slot] = true;
                    slotFinger_[slot] = f.fingerId;
                    queue.push(touch(input::InputEvent::Type::TouchBegan, slot, at));
                    return;
                }
            return;  // more fingers than slots: ignored
        }
        for (int slot = 1; slot < kMaxTouchSlots; ++slot) {
            // The used flag is tested first because a freed slot still holds its old finger id. A
            // finger that got no slot matches nothing, so its moves and its lift are dropped as
            // well.
            if (!slotUsed_[slot] || slotFinger_[slot] != f.fingerId) continue;
            if (f.type == SDL_FINGERMOTION) {
                queue.push(touch(input::InputEvent::Type::TouchMoved, slot, at));
            } else {
                slotUsed_[slot] = false;
                queue.push(touch(input::InputEvent::Type::TouchEnded, slot, at));
            }
            return;
        }
    }

    void key(const SDL_KeyboardEvent& k, input::EventQueue& queue) {
        // A held key counts as one press, in a text field too.
        if (k.repeat) return;
        SDL_Keycode sym = k.keysym.sym;
        // While a text field has the keyboard, Backspace deletes and Return finishes.
        if (SDL_IsTextInputActive() &&
            (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            // The release is swallowed, or letting go of Backspace while editing would be reported
            // as a Back release.
            if (k.type != SDL_KEYDOWN) return;
            input::InputEvent typed;
            typed.type = sym == SDLK_BACKSPACE ? input::InputEvent::Type::TextDeleted
                                               : input::InputEvent::Type::TextDone;
            queue.push(typed);
            return;
        }
        bool back = sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK;
        bool control = (k.keysym.mod & KMOD_CTRL) != 0;
        bool undoKey = sym == SDLK_z && control;
        // Other keys end here; what the player types comes through SDL_TEXTINPUT instead.
        if (!back && !undoKey) return;
        input::InputEvent event;
        event.type = k.type == SDL_KEYDOWN ? input::InputEvent::Type::KeyPressed
                                           : input::InputEvent::Type::KeyReleased;
        event.keyCode = back ? input::kKeyBack : input::kKeyZ;
        event.modifiers = (control ? input::kModifierControl : 0) |
                          ((k.keysym.mod & KMOD_SHIFT) ? input::kModifierShift : 0);
        queue.push(event);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    core::Size size_;
    core::Rect picture_;
    bool headless_ = false;
    void (*oldInterrupt_)(int) = SIG_ERR;
    void (*oldTerminate_)(int) = SIG_ERR;
    bool mouseDown_ = false;
    std::array<bool, kMaxTouchSlots> slotUsed_{};
    std::array<SDL_FingerID, kMaxTouchSlots> slotFinger_{};
};

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    auto window = std::make_unique<SdlWindow>();
    // Returning here destroys the half-opened window, and its destructor releases whatever open()
    // had made.
    if (!window->open(config)) return nullptr;
    return window;
}

}  // namespace engine::platform
