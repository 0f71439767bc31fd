// Rich text with the real fonts: laying out and drawing a help-sized text, and one scroll step of the help
// dialog's box (a render at a new pixel offset).
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/scroll_text.h"
#include "toolkit/text_testing.h"

namespace {

// Built once and shared by every benchmark, so text generation is never timed.
const std::string& HelpText() {
    static const std::string text = texttest::HelpLikeText(40000);
    return text;
}

// A 480 x 330 box laid out once on first use and kept for the whole process, so BM_HelpRenderPage
// times rendering alone.
AScrollText& LaidOut() {
    static AScrollText* t = [] {
        auto* s = new AScrollText(nullptr, 0, 0, 480, 330, std::string_view(), kAlignJustify, true, 0xFFFFFF,
                                  &SystemTextRenderer());
        s->SetText(HelpText(), kAlignJustify, false);
        return s;
    }();
    return *t;
}

// Each iteration lays out the whole text again; the bytes counter turns the time into text
// throughput.
void BM_HelpLayout(benchmark::State& state) {
    AScrollText t(nullptr, 0, 0, 480, 330, std::string_view(), kAlignJustify, true, 0xFFFFFF,
                  &SystemTextRenderer());
    for (auto _ : state) {
        t.SetText(HelpText(), kAlignJustify, false);
        benchmark::DoNotOptimize(t.Lines().size());
    }
    state.counters["lines"] = static_cast<double>(t.Lines().size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * HelpText().size()));
}
BENCHMARK(BM_HelpLayout)->Unit(benchmark::kMillisecond);

void BM_HelpRenderPage(benchmark::State& state) {
    AScrollText& t = LaidOut();
    const int h = t.GetTextHeight();
    int position = 0;
    for (auto _ : state) {
        t.Render(position, true);
        // Steps 5 px a render and wraps at the text height, which must be positive.
        position = (position + 5) % h;
    }
}
BENCHMARK(BM_HelpRenderPage)->Unit(benchmark::kMicrosecond);

// Layout plus one render for each box-high page: with a text height of 1000, pages render at
// offsets 0, 330, 660 and 990.
void BM_HelpLayoutAndDrawAll(benchmark::State& state) {
    AScrollText t(nullptr, 0, 0, 480, 330, std::string_view(), kAlignJustify, true, 0xFFFFFF,
                  &SystemTextRenderer());
    for (auto _ : state) {
        t.SetText(HelpText(), kAlignJustify, false);
        const int h = t.GetTextHeight();
        for (int p = 0; p < h; p += 330) t.Render(p, true);
    }
}
BENCHMARK(BM_HelpLayoutAndDrawAll)->Unit(benchmark::kMillisecond);

}  // namespace
