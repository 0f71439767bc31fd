// The Win32 services in a real window (run under Wine on Linux): message translation, blits, text, the
// clipboard, sound buffers, the shared voice, the mixer lines and the guards on shell and MCI strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/folder_lock.h"
#include "platform/keys.h"
#include "platform/mixer.h"
#include "platform/sequencer.h"
#include "platform/sound_out.h"
#include "platform/text.h"
#include "platform/win32/win32_backend.h"
#include "platform/window.h"

namespace {

using platform::Event;
using platform::EventType;

TEST(Win32Strings, OnlyWebAddressesReachTheShell) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.invalid/?r=1", true},
        {"HTTPS://example.invalid", true},
        {"mailto:a@b.invalid", true},
        {"C:\\Windows\\notepad.exe", false},
        {"file:///C:/x.exe", false},
        {"", false},
        {"calc", false},
        {"http:", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(win32::IsWebAddress(url), ok) << url;
    EXPECT_FALSE(win32::IsWebAddress(std::string("http://a\0.exe", 13)));
}

// Started in a folder without the game's data (a shortcut's "Start in"), the program moves to its own; a
// folder that has the data stays current.
TEST(Win32StartFolder, TheProgramsFolderOnlyWhenTheCurrentOneLacksTheMarker) {
    namespace fs = std::filesystem;
    const fs::path program = win32::ProgramFolder();
    ASSERT_FALSE(program.empty());
    const fs::path old = fs::current_path();
    const fs::path elsewhere =
        fs::temp_directory_path() / ("gh_start_folder_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere / "folder.cfg");
    fs::current_path(elsewhere);
    // A folder of that name is not the file.
    EXPECT_TRUE(win32::UseProgramFolderWithout("folder.cfg"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), program));
    std::ofstream(elsewhere / "marker.cfg") << "x";
    fs::current_path(elsewhere);
    EXPECT_FALSE(win32::UseProgramFolderWithout("marker.cfg"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere));
    fs::current_path(old);
    fs::remove_all(elsewhere);
}

// One holder per folder, however its path is spelt (case, slashes); the hold goes with its holder.
TEST(Win32FolderLock, OneHolderPerFolderHoweverItIsSpelt) {
    namespace fs = std::filesystem;
    using State = platform::FolderLock::State;
    const fs::path root = fs::temp_directory_path() / ("gh_lock_" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(root / "Saves");
    fs::create_directories(root / "other");
    {
        platform::FolderLock held(root / "Saves");
        ASSERT_EQ(held.state(), State::Held);
        EXPECT_EQ(platform::FolderLock(root / "SAVES").state(), State::Busy);
        EXPECT_EQ(platform::FolderLock(fs::path((root / "other" / ".." / "saves").generic_string())).state(),
                  State::Busy);
        EXPECT_EQ(platform::FolderLock(root / "other").state(), State::Held);
    }
    EXPECT_EQ(platform::FolderLock(root / "Saves").state(), State::Held);
    EXPECT_EQ(platform::FolderLock(root / "missing").state(), State::Unavailable);
    fs::remove_all(root);
}

TEST(Win32Strings, MciOpenCommandKeepsThePathData) {
    EXPECT_EQ(win32::MciOpenCommand("music\\a b.mid"),
              "open \"music\\a b.mid\" type sequencer alias OMusic_Bkground_Music");
    for (const char* bad : {"", "a\".mid", "x\" type waveaudio alias y", "a\r\nb.mid"})
        EXPECT_EQ(win32::MciOpenCommand(bad), std::nullopt) << bad;
    auto seq = platform::MakeSequencer();
    EXPECT_FALSE(seq->Open("music\\a\".mid"));
    EXPECT_EQ(seq->Mode(), std::nullopt);
    EXPECT_FALSE(seq->Open("no such file.mid"));
    EXPECT_EQ(seq->Mode(), std::nullopt);
}

class Win32WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win_ = platform::MakeWindow();
        ASSERT_TRUE(win_->Create("Glimmerhold test", "OMainWindow", 320, 200, 0x102030));
        win_->SetGeometry(10, 10, 320, 200);
        hwnd_ = win32::MainWindowHandle();
        ASSERT_NE(hwnd_, nullptr);
        Drain();
    }
    void TearDown() override {
        if (win_) win_->Destroy();
        Drain();
    }
    std::vector<Event> Drain() {
        std::vector<Event> out;
        Event e;
        while (platform::PollEvent(e)) out.push_back(e);
        return out;
    }
    std::unique_ptr<platform::Window> win_;
    HWND hwnd_ = nullptr;
};

TEST_F(Win32WindowTest, ClassSizeAndStyle) {
    char cls[64] = {};
    GetClassNameA(hwnd_, cls, sizeof cls);
    EXPECT_STREQ(cls, "OMainWindow");
    int w = 0, h = 0;
    win_->GetClientSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetClassLongA(hwnd_, GCL_STYLE) & CS_DBLCLKS);
}

TEST_F(Win32WindowTest, MessagesBecomeEvents) {
    PostMessageA(hwnd_, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageA(hwnd_, WM_CHAR, 0xE9, 0);
    PostMessageA(hwnd_, WM_CHAR, 8, 0);
    PostMessageA(hwnd_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(12, 34));
    PostMessageA(hwnd_, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    PostMessageA(hwnd_, WM_SYSKEYDOWN, VK_F4, 0);
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    std::vector<Event> got;
    for (const Event& e : Drain())
        if (e.type != EventType::Paint && e.type != EventType::Activate && e.type != EventType::Size &&
            e.type != EventType::MouseMove)
            got.push_back(e);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].type, EventType::KeyDown);
    EXPECT_EQ(got[0].key, vk::Left);
    EXPECT_EQ(got[1].type, EventType::Char);
    EXPECT_EQ(got[1].ch, 0xE9);
    EXPECT_EQ(got[2].ch, 8);
    EXPECT_EQ(got[3].type, EventType::LButtonDblClk);
    EXPECT_EQ(got[3].x, 12);
    EXPECT_EQ(got[3].y, 34);
    EXPECT_EQ(got[4].type, EventType::RButtonUp);
    // Alt+F4 is one system key; the window stays until the engine destroys it, and closes only once.
    EXPECT_EQ(got[5].type, EventType::SysKeyDown);
    EXPECT_EQ(got[5].key, vk::F4);
    EXPECT_EQ(got[6].type, EventType::Close);
    EXPECT_TRUE(IsWindow(hwnd_));
    platform::PostQuit(3);
    Event e;
    ASSERT_TRUE(platform::PollEvent(e));
    EXPECT_EQ(e.type, EventType::Quit);
    EXPECT_EQ(e.code, 3);
}

TEST_F(Win32WindowTest, WaitSleepsUntilTheDeadline) {
    // Wine may still post a late message of its own (activation, painting) that ends a wait early, so one
    // of a few waits on an emptied queue must sleep its whole time; a spinning wait never does.
    int longest = 0;
    for (int i = 0; i < 5 && longest < 50; ++i) {
        Drain();
        const uint32_t t0 = platform::NowMs();
        platform::WaitForEvent(60);
        longest = std::max(longest, static_cast<int32_t>(platform::NowMs() - t0));
    }
    EXPECT_GE(longest, 50);
    PostMessageA(hwnd_, WM_KEYUP, 'A', 0);
    const uint32_t t1 = platform::NowMs();
    platform::WaitForEvent(5000);
    EXPECT_LT(static_cast<int32_t>(platform::NowMs() - t1), 2000);
}

TEST_F(Win32WindowTest, BlitReachesTheClientArea) {
    // A 4x3 block of one colour, bottom-up rows, blitted to (20, 30) and read back from the window.
    const int cols = 4, rows = 3, stride = 12;
    std::vector<uint8_t> px(stride * rows);
    for (int i = 0; i < cols * rows; ++i) px[i * 3] = 0x30, px[i * 3 + 1] = 0x80, px[i * 3 + 2] = 0xF0;
    win_->Blit({px.data(), stride, rows, cols}, 0, rows - 1, cols, rows, 20, 30);
    // Clipped at the client's edge without a fault.
    win_->Blit({px.data(), stride, rows, cols}, 0, rows - 1, cols, rows, 318, 199);
    HDC dc = GetDC(hwnd_);
    EXPECT_EQ(GetPixel(dc, 21, 31), RGB(0xF0, 0x80, 0x30));
    EXPECT_EQ(GetPixel(dc, 25, 31), RGB(0x10, 0x20, 0x30));
    ReleaseDC(hwnd_, dc);
}

TEST_F(Win32WindowTest, ClipboardTextComesInTheWesternCodePage) {
    ASSERT_TRUE(OpenClipboard(hwnd_));
    EmptyClipboard();
    const char text[] = "Caf\xe9 12";
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(mem), text, sizeof text);
    GlobalUnlock(mem);
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
    std::string got;
    ASSERT_TRUE(win_->GetClipboardText(got));
    EXPECT_EQ(got, text);
}

// Where the display cannot take 800x600 (the test's 1024x768 server), the failed switch leaves the window
// where and as it was, and a second try fails the same way.
TEST_F(Win32WindowTest, AFailedFullScreenSwitchPutsTheWindowBack) {
    RECT before{};
    GetWindowRect(hwnd_, &before);
    const LONG style = GetWindowLongA(hwnd_, GWL_STYLE), exStyle = GetWindowLongA(hwnd_, GWL_EXSTYLE);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        if (win_->EnterFullScreen()) {
            win_->LeaveFullScreen();
            GTEST_SKIP() << "this display takes 800x600";
        }
        Drain();
        RECT after{};
        GetWindowRect(hwnd_, &after);
        EXPECT_EQ(std::make_tuple(after.left, after.top, after.right, after.bottom),
                  std::make_tuple(before.left, before.top, before.right, before.bottom));
        EXPECT_EQ(GetWindowLongA(hwnd_, GWL_STYLE), style);
        EXPECT_EQ(GetWindowLongA(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST, exStyle & WS_EX_TOPMOST);
        int w = 0, h = 0;
        win_->GetClientSize(w, h);
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 200);
    }
}

TEST(Win32Text, DrawsInsideTheTargetOnly) {
    platform::FontDesc font{"Arial", 12, true, false, false, 0};
    int w = 0, h = 0;
    ASSERT_TRUE(platform::MeasureText(font, "Wg", w, h));
    EXPECT_GT(w, 10);
    EXPECT_GE(h, platform::FontPixelHeight(12));
    int w2 = 0;
    ASSERT_TRUE(platform::MeasureText(font, std::string("Wg\0xyz", 6), w2, h));
    EXPECT_EQ(w2, w);
    // A 40x24 target with a spare row and guard bytes around it.
    const int cols = 40, rows = 25, stride = 120;
    std::vector<uint8_t> mem(stride * rows + 64, 0x55);
    platform::TextTarget t{mem.data() + 32, stride, cols, rows, rows - 1};
    ASSERT_TRUE(platform::DrawText(font, 0xFFFFFF, 0x000080, "Wg", t, 2, 2));
    // The cell background at view (2, 2) is memory row 22; some ink is white.
    const uint8_t* cell = t.bits + 22 * stride + 2 * 3;
    EXPECT_EQ(cell[0], 0x80);
    EXPECT_EQ(cell[2], 0x00);
    int ink = 0;
    for (int i = 0; i < stride * rows; ++i) ink += t.bits[i] == 0xFF;
    EXPECT_GT(ink, 10);
    // Drawn partly outside on every side: nothing outside the target changes.
    for (auto [x, y] : {std::pair{-10, -10}, {30, 20}, {-50, 5}, {5, 40}})
        EXPECT_TRUE(platform::DrawText(font, 0xFFFFFF, 0x000080, "Wg", t, x, y));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(mem[i], 0x55);
        EXPECT_EQ(mem[mem.size() - 1 - i], 0x55);
    }
}

std::vector<uint8_t> Tone(int frames) {
    std::vector<uint8_t> data(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const int16_t s = static_cast<int16_t>((i / 20) % 2 ? 8000 : -8000);
        std::memcpy(&data[i * 2], &s, 2);
    }
    return data;
}

TEST(Win32Sound, BuffersAndTheSharedVoice) {
    auto out = platform::OpenSoundOut();
    ASSERT_NE(out, nullptr) << "no DirectSound device";
    const auto fmt = audio::MakePcmFormat(1, 22050, 16);
    const auto data = Tone(2205);
    EXPECT_EQ(out->CreateBuffer(audio::MakePcmFormat(3, 22050, 16), 100), nullptr);
    auto a = out->CreateBuffer(fmt, static_cast<uint32_t>(data.size()));
    auto b = out->CreateBuffer(fmt, static_cast<uint32_t>(data.size()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->Fill(data.data(), data.size()));
    EXPECT_TRUE(b->Fill(data.data(), data.size() / 2));
    a->SetAttenuation(-1500);
    a->SetAttenuation(-20000);  // clamped
    a->Play(true);
    b->Play(false);
    EXPECT_FALSE(a->IsLost());

    const auto wav = audio::BuildWav(fmt, data);
    EXPECT_TRUE(platform::PlaySoundImage(wav.data(), wav.size(), true));
    EXPECT_TRUE(platform::PlaySoundImage(wav.data(), wav.size(), true));
    // A truncated image never reaches the system.
    EXPECT_FALSE(platform::PlaySoundImage(wav.data(), 30, true));
    auto bad = wav;
    bad[40] = 0xFF, bad[41] = 0xFF, bad[42] = 0xFF, bad[43] = 0x7F;  // data chunk claims 2 GiB
    EXPECT_FALSE(platform::PlaySoundImage(bad.data(), bad.size(), true));
    platform::StopSoundImage();
    platform::ShutdownAudio();
}

TEST(Win32Mixer, LinesKeepTheirValues) {
    for (auto kind : {platform::MixerLineKind::WaveOut, platform::MixerLineKind::Synthesizer,
                      platform::MixerLineKind::Speakers}) {
        auto line = platform::OpenMixerLine(kind, nullptr);
        if (!line) continue;  // not every system has every line
        platform::VolumeControl c;
        if (!line->FindVolumeControl(c)) continue;
        std::vector<uint32_t> saved;
        ASSERT_TRUE(line->GetValues(saved));
        ASSERT_FALSE(saved.empty());
        const uint32_t mid = c.minimum + (c.maximum - c.minimum) / 2;
        EXPECT_TRUE(line->SetValues({mid}));
        std::vector<uint32_t> now;
        ASSERT_TRUE(line->GetValues(now));
        EXPECT_EQ(now.size(), saved.size());
        // Every channel goes back to what it was (a null device may not keep the middle value at all).
        EXPECT_TRUE(line->SetValues(saved));
        ASSERT_TRUE(line->GetValues(now));
        EXPECT_EQ(now, saved);
    }
}

}  // namespace
