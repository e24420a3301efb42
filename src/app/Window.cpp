/*
 * Runs the game inside an SDL window: a loop sleeps until something is due, feeds SDL events to
 * the host's input, advances the host by one frame and shows the composed picture. Three
 * coordinate spaces meet here: window units (mouse, input method), drawable pixels (the renderer)
 * and picture pixels (the game), and place_, the picture's rectangle in the drawable, links them.
 * The window and renderer must exist before the host is built, and fitToWindow must run before the
 * first frame, since it sets place_, the texture and the host's picture size together.
 */
#include "app/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/StartProblems.hpp"
#include "app/UndoShortcuts.hpp"
#include "app/WindowPlace.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"

namespace app {

namespace {

// Fits a 9:16 picture into the drawable area; returns the picture's place in drawable pixels.
SDL_Rect fitPortrait(int w, int h, int pictureW, int pictureH) {
    // The smaller ratio wins, so the whole picture fits and the spare room is split between two
    // bars. A 1080x1080 drawable with a 9x16 picture gives min(120, 67.5) = 67.5, so 607x1080
    // placed at x = (1080 - 607) / 2 = 236, y = 0.
    const double scale = std::min(static_cast<double>(w) / pictureW, static_cast<double>(h) / pictureH);
    const int dw = static_cast<int>(pictureW * scale), dh = static_cast<int>(pictureH * scale);
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

// Null for any other key, and handle() then drops the press; typed letters arrive separately as
// SDL_TEXTINPUT.
const char* keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_TAB:
            return "Tab";
        default:
            return nullptr;
    }
}

std::vector<std::string> videoDrivers() {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) drivers.emplace_back(SDL_GetVideoDriver(i));
    return drivers;
}

class Window {
   public:
    explicit Window(HostConfig config) : config_(std::move(config)) {}
    ~Window();
    int run();

   private:
    bool open();
    void fitToWindow();
    void handle(const SDL_Event& e);
    bool historyShortcut(const SDL_Keysym& key);
    void followTextInput();
    void toggleFullScreen();
    void takeRememberedPlace();
    void rememberPlace();
    platform::Vec2 toPicture(float drawableX, float drawableY) const;
    platform::Vec2 fromWindow(int x, int y) const;
    void present();
    double seconds() const;
    double sleepUntilNeeded();

    HostConfig config_;
    std::unique_ptr<GameHost> host_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    platform::InputField* typing_ = nullptr;
    SDL_Rect inputRect_{};
    int textureW_ = 0, textureH_ = 0;
    // In drawable pixels; fitToWindow sets it and both directions of coordinate mapping read it.
    SDL_Rect place_{};
    // The compose count last uploaded to the texture; ~0 stands for none, which forces an upload.
    std::uint64_t shownCompose_ = ~0ull;
    bool running_ = true;
    // Set in run() before the first call of seconds(), which divides by it.
    double ticksPerSecond_ = 1;
    bool exposed_ = true;
};

constexpr double kFrameSeconds = 1.0 / 60;

// The host goes first, while the members its onQuit callback reaches through `this` still exist;
// then texture, renderer and window, each before the thing it was made from. Any of them may be
// null when open() or start() failed.
Window::~Window() {
    host_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::open() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    // Nor does a mouse click come again as a touch, which would reach the input as a second
    // pointer beside pointer 0.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Copied before any further SDL call can replace the error text.
        const std::string why = SDL_GetError();
        const std::string fix = windowSystemFix(std::getenv, videoDrivers());
        platform::Log::error("could not start the window system: " + why + (fix.empty() ? "" : "; " + fix));
        return false;
    }
    window_ = SDL_CreateWindow("Dress-up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        platform::Log::error(std::string("could not open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback asks for no vsync, so there the pacing in run() alone limits the frame rate.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        platform::Log::error(std::string("could not draw into the window: ") + SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before fitToWindow makes
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Text input runs only while a field is being typed into (followTextInput), so an on-screen
    // keyboard or an input method shows only then.
    SDL_StopTextInput();
    return true;
}

void Window::followTextInput() {
    platform::InputField* field = host_->input().editingField();
    // Compared with the last field seen, so text input is started or stopped only when editing
    // moves to another field or ends.
    if (field != typing_) {
        typing_ = field;
        if (field)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (!field) return;
    // The input method's candidate window opens at the field, in window coordinates.
    auto* rect = field->object()->get<platform::RectTransform>();
    if (!rect) return;
    const platform::Rect r = rect->lastScreenRect();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    // The inverse of fromWindow: picture pixels to drawable pixels through sx and place_, then to
    // window units through kx and ky. With sx = 1, place_.x = 100 and a drawable twice the
    // window's width, a field at r.x = 40 lands at (40 + 100) * 0.5 = 70.
    const float sx = textureW_ ? static_cast<float>(textureW_) / place_.w : 1.f;
    const float kx = static_cast<float>(ww) / dw, ky = static_cast<float>(wh) / dh;
    SDL_Rect at{static_cast<int>((r.x / sx + place_.x) * kx), static_cast<int>((r.y / sx + place_.y) * ky),
                static_cast<int>(r.w / sx * kx), static_cast<int>(r.h / sx * ky)};
    // Runs every frame while a field is edited, so SDL is told only when the rectangle has moved
    // or changed size.
    if (at.x != inputRect_.x || at.y != inputRect_.y || at.w != inputRect_.w || at.h != inputRect_.h) {
        inputRect_ = at;
        SDL_SetTextInputRect(&at);
    }
}

// The picture is composed at the size it is shown, so it stays sharp at any window size.
void Window::fitToWindow() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // 9 and 16 serve only as a ratio here; the result is as large as the drawable allows.
    place_ = fitPortrait(w, h, 9, 16);
    if (place_.w < 9 || place_.h < 16) return;
    // A size change that alters only the bars keeps the texture and spares the host a resize.
    if (place_.w == textureW_ && place_.h == textureH_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    // Streaming, because present() rewrites the pixels from memory. The frame's bytes are uploaded
    // unconverted, so this format must match the layout of platform::Image.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, place_.w,
                                 place_.h);
    textureW_ = place_.w;
    textureH_ = place_.h;
    host_->resize(place_.w, place_.h);
    // The new texture holds no picture yet, so the next present() must upload even if the compose
    // count has not moved.
    shownCompose_ = ~0ull;
}

platform::Vec2 Window::toPicture(float x, float y) const {
    const float sx = textureW_ ? static_cast<float>(textureW_) / place_.w : 1.f;
    // With place_.x = 236 and sx = 1, drawable x 336 becomes picture x 100. Points over the bars
    // are not clamped: they come out negative or beyond the picture's size.
    return {(x - place_.x) * sx, (y - place_.y) * sx};
}

platform::Vec2 Window::fromWindow(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    // SDL gives mouse positions in window units, which differ from drawable pixels on a high-DPI
    // display: with an 800-wide window and a 1600-wide drawable, x = 100 becomes 200 before
    // toPicture.
    return toPicture(x * static_cast<float>(dw) / ww, y * static_cast<float>(dh) / wh);
}

bool Window::historyShortcut(const SDL_Keysym& key) {
    const char letter = key.sym == SDLK_z ? 'z' : key.sym == SDLK_y ? 'y' : 0;
    const UndoShortcut which =
        undoShortcutFor(letter, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_SHIFT) != 0);
    // True only when a button was really pressed; otherwise handle() goes on to treat the key as
    // an ordinary one.
    return which != UndoShortcut::None && pressUndoShortcut(*host_, which);
}

void Window::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        platform::Log::error(std::string("could not change to or from full screen: ") + SDL_GetError());
}

// The place the last run left, unless the command line gave a size or no display shows it now.
void Window::takeRememberedPlace() {
    if (!config_.rememberWindow) return;
    const auto place = rememberedWindowPlace(host_->prefs());
    if (!place) return;
    const SDL_Rect wanted{place->x, place->y, place->width, place->height};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, overlap;
        // Any overlap with one display is enough. With none, the window stays centred at the
        // configured size, as open() made it.
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap)) {
            SDL_SetWindowSize(window_, place->width, place->height);
            SDL_SetWindowPosition(window_, place->x, place->y);
            return;
        }
    }
}

// Full screen is not a place to come back to: the window's own place is kept from before.
void Window::rememberPlace() {
    // A minimized window is skipped as well, so the preferences keep what an earlier run stored.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    rememberWindowPlace(host_->prefs(), place);
    host_->prefs().save();
}

void Window::handle(const SDL_Event& e) {
    platform::Input& in = host_->input();
    int dw = 1, dh = 1;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    switch (e.type) {
        case SDL_QUIT:
            // The loop reads quitRequested only at its head, so the events still queued and one
            // more frame go through first.
            host_->engine().quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The mouse is pointer 0. Fingers are numbered from 1 up, so finger id 2005 becomes 1
            // + 5 = 6 and keeps that number from down to up.
            if (e.button.button == SDL_BUTTON_LEFT) in.pointerDown(0, fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) in.pointerUp(0, fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            in.pointerMove(0, fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, so scaling by the drawable
            // size skips fromWindow and goes straight to toPicture.
            in.pointerDown(1 + static_cast<int>(e.tfinger.fingerId % 1000),
                           toPicture(e.tfinger.x * dw, e.tfinger.y * dh));
            break;
        case SDL_FINGERMOTION:
            in.pointerMove(1 + static_cast<int>(e.tfinger.fingerId % 1000),
                           toPicture(e.tfinger.x * dw, e.tfinger.y * dh));
            break;
        case SDL_FINGERUP:
            in.pointerUp(1 + static_cast<int>(e.tfinger.fingerId % 1000),
                         toPicture(e.tfinger.x * dw, e.tfinger.y * dh));
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                // Holding the key down sends repeats, which would flip the window back and forth.
                if (!e.key.repeat) toggleFullScreen();
                break;
            }
            if (historyShortcut(e.key.keysym)) break;
            // Paste into the field being typed into; the field's own filter decides what it keeps.
            if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && in.editingField()) {
                if (char* text = SDL_GetClipboardText()) {
                    in.textInput(text);
                    // SDL hands over ownership of the clipboard text, and it must be released with
                    // SDL's own free.
                    SDL_free(text);
                }
                break;
            }
            if (const char* name = keyName(e.key.keysym.sym)) in.keyDown(name);
            break;
        case SDL_TEXTEDITING:
            in.composition(e.edit.text);
            break;
        case SDL_TEXTINPUT:
            in.textInput(e.text.text);
            break;
        default:
            break;
    }
}

// Presents only a new picture, or the old one again when the window system lost it.
void Window::present() {
    platform::Renderer& r = host_->renderer();
    // Uploading is tied to the compose count, so an unchanged picture costs no copy; after an
    // expose alone, the texture already held is drawn again.
    if (texture_ && r.composeCount() != shownCompose_) {
        const platform::Image& frame = r.frame();
        SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
        shownCompose_ = r.composeCount();
        exposed_ = true;
    }
    if (!exposed_) return;
    exposed_ = false;
    // The colour of the bars, since the picture covers only place_.
    SDL_SetRenderDrawColor(renderer_, 24, 20, 32, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &place_);
    SDL_RenderPresent(renderer_);
}

double Window::seconds() const { return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond_; }

// Sleeps until an event arrives or the engine's next deadline; returns the seconds slept.
double Window::sleepUntilNeeded() {
    const double wake = host_->engine().nextWakeIn();
    // A deadline already due or an event already queued means no sleep, and 0 keeps the caller's
    // time sum right.
    if (wake <= 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return 0;
    const double from = seconds();
    // Rounded up so the wait does not end just short of the deadline: 0.0042 s becomes 5 ms.
    // Infinity becomes -1, SDL's wait without a limit, and the one-hour cap keeps the product well
    // inside an int.
    const int ms = std::isinf(wake) ? -1 : static_cast<int>(std::ceil(std::min(wake, 3600.0) * 1000));
    SDL_WaitEventTimeout(nullptr, ms);  // leaves the event in the queue
    return seconds() - from;
}

// Nothing to show is nothing to do: the loop sleeps until input or the engine's next deadline,
// and runs at most 60 frames a second while something moves, whether or not presenting waits for
// the display.
int Window::run() {
    if (!open()) return 1;
    config_.headless = false;
    config_.framesWaitForLoads = false;
    // Set, like the two flags above, before the host is built from config_.
    config_.onQuit = [this] { running_ = false; };
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    host_ = std::make_unique<GameHost>(config_);
    if (auto problem = host_->start()) {
        platform::Log::error(*problem);
        return 1;
    }
    // Comes before fitToWindow, so the picture is sized for the restored window; it needs the
    // started host's preferences.
    takeRememberedPlace();
    fitToWindow();
    double last = seconds();
    while (running_ && !host_->engine().quitRequested()) {
        // What is left of this frame's sixtieth: 4 ms after the last frame began, 12.67 ms remain
        // and the delay is cut to 12.
        const double pace = kFrameSeconds - (seconds() - last);
        if (pace > 0) SDL_Delay(static_cast<Uint32>(pace * 1000));
        const double slept = sleepUntilNeeded();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        const double now = seconds();
        // A stall (a window drag, a slow frame) counts as a tenth of a second at most, so nothing
        // jumps; time spent asleep on purpose counts in full, so timed waits end on time.
        const double dt = std::clamp(now - last - slept, 0.0, 0.1) + slept;
        last = now;
        host_->frame(dt);
        // After the frame, which may have changed the edited field or where it was drawn.
        followTextInput();
        present();
    }
    // Only a run that got as far as the loop stores its place, while window and host are both
    // still alive.
    rememberPlace();
    return 0;
}

}  // namespace

int runWindow(HostConfig config) { return Window(std::move(config)).run(); }

}  // namespace app
