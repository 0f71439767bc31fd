// The score table's text form: any bytes load without harm, every written line has exactly three TABs and
// clean fields, and a written text reads back to the same lines (records of equal score come back in the
// reverse order, so the lines are compared as a sorted list).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/scores_table.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) std::abort();  // every line ends with LF
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TScoresTable table;
    table.LoadFromText(text);
    table.AddRecord(text.substr(0, text.find('\n')));
    std::string first;
    table.SaveToText(first);
    const std::vector<std::string> lines = Lines(first);
    for (const std::string& line : lines)
        if (std::count(line.begin(), line.end(), '\t') != 3 || line.find('\r') != std::string::npos)
            std::abort();
    TScoresTable back;
    back.LoadFromText(first);
    if (back.records().size() != lines.size()) std::abort();
    std::string second;
    back.SaveToText(second);
    if (Lines(second) != lines) std::abort();
    return 0;
}
