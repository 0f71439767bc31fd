/*
 * Stands in for the windowing, clock and message services with one process-wide State that the
 * test controls below write and the platform functions and the window read. Time is a virtual
 * millisecond counter that only the tests and WaitForEvent move, and events sit in a queue sorted
 * by their due time, so a run gives the same result every time. Every window from MakeWindow draws
 * into the same framebuffer and window record, so one window is modeled at a time. Time
 * comparisons use the signed 32-bit difference, so they stay right when the counter wraps.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace headless {
namespace {

// An event with its due time and a push number that breaks ties between equal times.
struct Timed {
    platform::Event e;
    uint32_t at;
    uint64_t seq;
};

struct State {
    uint32_t now = 0;
    uint32_t systemOffset = 0;
    uint64_t seq = 0;
    std::deque<Timed> queue;
    Framebuffer fb;
    // Blits in all, blits since the last Flush, and waits for events that began while some were
    // unflushed.
    int blits = 0, unflushed = 0, unflushedWaits = 0;
    WindowState win;
    bool foreground = true;
    int mods = 0;
    int cursorX = 0, cursorY = 0;
    int screenW = 1024, screenH = 768;
    bool hasClip = false;
    std::string clip;
    bool fullAllowed = true;
    bool refusalCovers = false;
    bool createAllowed = true;
    std::vector<MessageBoxRecord> boxes;
    std::vector<std::string> urls;
};

// Built on first use and replaced wholesale by Reset.
State& S() {
    static State s;
    return s;
}

// Outside State: the window that installs it outlives a Reset.
std::function<void()>& DisplayLostHandler() {
    static std::function<void()> handler;
    return handler;
}

bool Due(const Timed& t) {
    // Wrap-safe: with now 5 and at 0xFFFFFFFE the difference is 7, so the event is due.
    return static_cast<int32_t>(S().now - t.at) >= 0;
}

}  // namespace

void Reset() {
    // The display-lost handler is not in State and survives this.
    S() = State{};
}
bool LoseDisplay() {
    if (!DisplayLostHandler()) return false;
    DisplayLostHandler()();
    return true;
}
void SetTime(uint32_t ms) {
    S().now = ms;
}
void AdvanceTime(uint32_t ms) {
    S().now += ms;
}
void SetSystemTime(uint32_t ms) {
    // Stored as an offset so the system clock then moves with the virtual one; with now 1000 and
    // ms 500 the offset wraps to 2^32 - 500 and SystemMs reads 500.
    S().systemOffset = ms - S().now;
}

void PushEvent(const platform::Event& e, uint32_t at) {
    auto& q = S().queue;
    Timed t{e, at, S().seq++};
    // Keep the queue ordered by time, first come first served among equal times.
    auto pos = std::upper_bound(q.begin(), q.end(), t, [](const Timed& a, const Timed& b) {
        const int32_t d = static_cast<int32_t>(a.at - b.at);
        return d < 0 || (d == 0 && a.seq < b.seq);
    });
    q.insert(pos, t);
}
void PushEventNow(const platform::Event& e) {
    PushEvent(e, S().now);
}

uint32_t Framebuffer::At(int x, int y) const {
    // Points outside the framebuffer read 0, the same as black.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
const Framebuffer& WindowPixels() {
    return S().fb;
}
int BlitCount() {
    return S().blits;
}
int UnflushedBlits() {
    return S().unflushed;
}
int WaitsWithUnflushedBlits() {
    return S().unflushedWaits;
}
const WindowState& Window() {
    return S().win;
}
void SetForeground(bool front) {
    S().foreground = front;
}
void SetModifierKeys(int bits) {
    S().mods = bits;
}
void SetCursor(int x, int y) {
    S().cursorX = x, S().cursorY = y;
}
void SetScreenSize(int w, int h) {
    S().screenW = w, S().screenH = h;
}
void SetClipboard(const std::string& text) {
    S().hasClip = true, S().clip = text;
}
void ClearClipboard() {
    S().hasClip = false, S().clip.clear();
}
void SetFullScreenAllowed(bool allowed) {
    S().fullAllowed = allowed;
}
void SetFullScreenRefusalCoversScreen(bool covers) {
    S().refusalCovers = covers;
}
void SetWindowCreationAllowed(bool allowed) {
    S().createAllowed = allowed;
}
const std::vector<MessageBoxRecord>& MessageBoxes() {
    return S().boxes;
}
const std::vector<std::string>& OpenedUrls() {
    return S().urls;
}

namespace {

class HeadlessWindow final : public platform::Window {
  public:
    bool Create(const std::string& title, const std::string& cls, int w, int h, uint32_t bg) override {
        if (!S().createAllowed) return false;
        auto& win = S().win;
        win = WindowState{};
        win.created = true;
        win.title = title;
        win.className = cls;
        win.width = w;
        win.height = h;
        // Emptying the framebuffer first makes Resize copy nothing and stops it from keeping the
        // old pixels when the size is unchanged.
        S().fb = Framebuffer{};
        Resize(w, h);
        // The background is 0xRRGGBB written blue first: 0x102030 gives the bytes 0x30, 0x20,
        // 0x10.
        for (size_t i = 0; i + 2 < S().fb.pixels.size(); i += 3) {
            S().fb.pixels[i] = bg & 0xFF;
            S().fb.pixels[i + 1] = (bg >> 8) & 0xFF;
            S().fb.pixels[i + 2] = (bg >> 16) & 0xFF;
        }
        return true;
    }
    // The framebuffer and the other fields stay as they were.
    void Destroy() override { S().win.created = false, S().win.visible = false; }
    void SetIcon(const platform::IconImage& icon) override {
        S().win.icon = icon;
        S().win.iconBeforeShown = !S().win.visible;
    }
    void Show(platform::ShowMode mode) override {
        auto& win = S().win;
        win.visible = true;
        // Any mode other than Minimize restores a minimized window.
        win.minimized = mode == platform::ShowMode::Minimize;
    }
    void SetGeometry(int x, int y, int w, int h) override {
        auto& win = S().win;
        win.x = x, win.y = y, win.width = w, win.height = h;
        win.visible = true;
        win.minimized = false;
        // Counted on every call, including the one a refused full-screen switch makes.
        ++win.geometryCalls;
        Resize(w, h);
    }
    void GetClientSize(int& w, int& h) override {
        const auto& win = S().win;
        // A minimized window reports a client area of 0 by 0.
        w = win.minimized ? 0 : win.width;
        h = win.minimized ? 0 : win.height;
    }
    // Source rows are read upward from srcRow as destination rows go down. Columns are clipped to
    // the framebuffer, to the w-wide rectangle and to the source's columns: dstX -3, srcX 0, w 10,
    // with 10 source columns, copies source columns 3 to 9 into destination columns 0 to 6.
    void Blit(const platform::PixelView& src, int srcX, int srcRow, int w, int h, int dstX,
              int dstY) override {
        // Counted even when clipping leaves nothing to copy.
        ++S().blits, ++S().unflushed;
        Framebuffer& fb = S().fb;
        for (int j = 0; j < h; ++j) {
            const int dy = dstY + j, row = srcRow - j;
            if (dy < 0 || dy >= fb.height || row < 0 || row >= src.rows) continue;
            const int x0 = std::max({0, dstX, dstX - srcX});
            const int x1 = std::min({fb.width, dstX + w, dstX + src.columns - srcX});
            if (x0 >= x1) continue;
            std::memcpy(&fb.pixels[(static_cast<size_t>(dy) * fb.width + x0) * 3],
                        src.bits + static_cast<ptrdiff_t>(row) * src.stride + (srcX + x0 - dstX) * 3,
                        static_cast<size_t>(x1 - x0) * 3);
        }
    }
    void GetCursorPos(int& x, int& y) override { x = S().cursorX, y = S().cursorY; }
    void GetScreenSize(int& w, int& h) override { w = S().screenW, h = S().screenH; }
    int GetModifierKeys() override { return S().mods; }
    bool IsForeground() override { return S().foreground; }
    bool GetClipboardText(std::string& text) override {
        if (!S().hasClip) return false;
        text = S().clip;
        return true;
    }
    bool EnterFullScreen() override {
        if (!S().fullAllowed) {
            // The window takes the screen's size through SetGeometry, yet the switch still reports
            // failure and fullScreen stays false.
            if (S().refusalCovers) SetGeometry(0, 0, S().screenW, S().screenH);
            return false;
        }
        S().win.fullScreen = true;
        return true;
    }
    void LeaveFullScreen() override { S().win.fullScreen = false; }
    void Flush() override { S().unflushed = 0; }

  private:
    // Keeps the top-left overlap of the old pixels, zeroes the new area and treats negative sizes
    // as 0; an unchanged size keeps everything.
    static void Resize(int w, int h) {
        Framebuffer& fb = S().fb;
        if (w == fb.width && h == fb.height) return;
        Framebuffer next;
        next.width = std::max(w, 0);
        next.height = std::max(h, 0);
        next.pixels.assign(static_cast<size_t>(next.width) * next.height * 3, 0);
        for (int y = 0; y < std::min(fb.height, next.height); ++y)
            std::memcpy(&next.pixels[static_cast<size_t>(y) * next.width * 3],
                        &fb.pixels[static_cast<size_t>(y) * fb.width * 3],
                        static_cast<size_t>(std::min(fb.width, next.width)) * 3);
        fb = std::move(next);
    }
};

}  // namespace
}  // namespace headless

namespace platform {

uint32_t NowMs() {
    return headless::S().now;
}

uint32_t SystemMs() {
    return headless::S().now + headless::S().systemOffset;
}

bool PollEvent(Event& e) {
    auto& q = headless::S().queue;
    // Since the queue is sorted, only its front needs checking; an event that is not yet due holds
    // back all that follow.
    if (q.empty() || !headless::Due(q.front())) return false;
    e = q.front().e;
    q.pop_front();
    return true;
}

// Virtual time: waiting moves the clock to the next event or the deadline, whichever comes first.
void WaitForEvent(uint32_t timeoutMs) {
    auto& s = headless::S();
    // Counted at the start of each wait while any blit is unflushed.
    if (s.unflushed) ++s.unflushedWaits;
    const uint32_t deadline = s.now + timeoutMs;
    // An event due before the deadline ends the wait at its time, and one that is already due
    // leaves the clock unchanged. An event exactly at the deadline does not match, but setting the
    // clock to the deadline makes it due.
    if (!s.queue.empty() && static_cast<int32_t>(s.queue.front().at - deadline) < 0) {
        if (static_cast<int32_t>(s.queue.front().at - s.now) > 0) s.now = s.queue.front().at;
        return;
    }
    s.now = deadline;
}

void PostQuit(int code) {
    Event e;
    e.type = EventType::Quit;
    e.code = code;
    // Queued at the current time, behind events already queued for now.
    headless::PushEventNow(e);
}

std::unique_ptr<Window> MakeWindow() {
    // Each window shares the one State, so a second window overwrites the first one's record.
    return std::make_unique<headless::HeadlessWindow>();
}

void SetDisplayLostHandler(std::function<void()> handler) {
    headless::DisplayLostHandler() = std::move(handler);
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
    // Printed as "caption: text", or just the text when the caption is empty, and also recorded
    // for the test.
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    headless::S().boxes.push_back({text, caption});
}

bool OpenUrl(const std::string& url) {
    // Only recorded; it always reports success.
    headless::S().urls.push_back(url);
    return true;
}

}  // namespace platform
