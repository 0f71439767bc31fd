// The key/value text reader: any text must parse without fault, and what it keeps must write out as a text
// that reads back to the same keys and values, within a small multiple of the text read (the writer indents
// one tab per level; the reader's depth bound keeps that linear).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/document/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OConfig doc;
    doc.ParseString(text);
    // The getters run on a copy, so that what they may leave behind does not reach the writer below; one
    // copy for every key: a copy per key costs the document's size once per key.
    OConfig probe = doc;
    for (const auto& [key, raw] : doc.GetValues()) {
        (void)raw;
        probe.GetInt(key, 0);
        probe.GetDouble(key, 0);
        probe.GetIntArray(key);
        probe.GetString(key, "");
        probe.GetStringAlloc(key, nullptr);
        probe.HasSection(key);
    }
    const std::string once = doc.Serialize();
    // Per line written: at most kMaxDepth tabs, a name and a value the input held too; the sections still
    // open at the end cost the input nothing but are closed in the output.
    const size_t bound = (OConfig::kMaxDepth + 8) * size + (OConfig::kMaxDepth + 2) * OConfig::kMaxDepth;
    if (once.size() > bound) std::abort();
    OConfig back;
    if (back.ParseString(once) != 0) std::abort();
    // The same keys with the same values; an empty value comes back as the quoted empty text the writer puts
    // in its place, which every getter reads the same.
    const OConfig::Values& read = doc.GetValues();
    const OConfig::Values& reread = back.GetValues();
    if (read.size() != reread.size()) std::abort();
    for (auto a = read.begin(), b = reread.begin(); a != read.end(); ++a, ++b)
        if (a->first != b->first || b->second != (a->second.empty() ? "\"\"" : a->second)) std::abort();
    if (back.Serialize() != once) std::abort();
    return 0;
}
