// The clip file reader. Every size, count and length comes from outside and is checked against the bytes
// that are really there before anything is allocated or copied.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/cipher/des.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_codec.h"
#include "engine/clip/clip_format.h"
#include "engine/graphics/dib_section.h"
#include "engine/graphics/jpeg.h"
#include "engine/graphics/picture_budget.h"
#include "platform/file_read.h"

namespace {

// Far beyond any picture the game ships; keeps hostile sizes from asking for gigabytes.
constexpr uint32_t kMaxSide = 0xFFFF;
constexpr int64_t kMaxBitmapPixels = int64_t{16} << 20;
constexpr int64_t kMaxSectionPixels = int64_t{32} << 20;
constexpr long kMaxFileBytes = long{256} << 20;

ClipJpegCodec& Codec() {
    static ClipJpegCodec codec = DefaultClipJpegCodec();
    return codec;
}

class ByteReader {
  public:
    ByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    size_t Left() const { return n_ - pos_; }
    const uint8_t* Take(size_t n) {
        if (n > Left()) return nullptr;
        const uint8_t* at = p_ + pos_;
        pos_ += n;
        return at;
    }
    bool U32(uint32_t& v) {
        const uint8_t* b = Take(4);
        if (!b) return false;
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

void ApplyFrameKey(OBitmap& b, int32_t key) {
    if (key >= 0 && key <= 0xFFFFFF)
        b.SetColorKey(key);
    else if (key == kFrameKeyTopLeft || key > 0xFFFFFF)
        b.SetColorKey(-1);  // the top-left pixel
    else
        b.colorKey = -1;  // no key
}

bool ReadJpeg(ByteReader& in, OBitmap& bitmap, uint32_t w, uint32_t h, bool maskFollows) {
    uint32_t plain = 0, stored = 0;
    if (!in.U32(plain) || !in.U32(stored)) return false;
    if (stored == 0 || stored > in.Left()) return false;
    const uint8_t* bytes = in.Take(stored);
    const ClipJpegCodec& codec = Codec();
    if (!codec.decipher || !codec.decode) return false;
    const size_t room = size_t{stored} + 10;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[room]());
    if (!out) return false;
    const size_t got = codec.decipher(bytes, stored, out.get(), room, kClipFrameKey);
    if (got == 0 || got != plain || got > room) return false;
    if (!codec.decode(bitmap, out.get(), got) || !bitmap.HasPixels()) return false;
    // A mask is read at the record's size and indexed at the bitmap's, so the two must agree.
    if (maskFollows &&
        (static_cast<uint32_t>(bitmap.Width()) != w || static_cast<uint32_t>(bitmap.Height()) != h))
        return false;
    return true;
}

bool ReadRaw(ByteReader& in, OBitmap& bitmap, uint32_t w, uint32_t h) {
    const size_t row = size_t{w} * 3;
    const uint8_t* src = in.Take(row * h);
    if (!src) return false;
    for (uint32_t y = 0; y < h; ++y) std::memcpy(bitmap.Row(static_cast<int>(y)), src + y * row, row);
    return true;
}

bool ReadMask(ByteReader& in, OBitmap& bitmap) {
    const size_t w = static_cast<size_t>(bitmap.Width()), h = static_cast<size_t>(bitmap.Height());
    const uint8_t* src = in.Take(w * h);
    if (!src) return false;
    if (!bitmap.AllocAlphaMask()) return false;
    for (size_t y = 0; y < h; ++y) std::memcpy(bitmap.MaskRow(static_cast<int>(y)), src + y * w, w);
    return true;
}

}  // namespace

ClipJpegCodec DefaultClipJpegCodec() {
    ClipJpegCodec c;
    c.decipher = [](const uint8_t* stored, size_t n, uint8_t* out, size_t room, const DesKey& key) -> size_t {
        const DecipherResult r = DesDecryptBuffer({stored, n}, {out, room}, key);
        return r.ok() ? r.length : 0;
    };
    c.decode = [](OBitmap& bitmap, const uint8_t* jpeg, size_t n) { return LoadJpegMemory(bitmap, jpeg, n); };
    return c;
}

void SetClipJpegCodec(ClipJpegCodec codec) {
    Codec() = std::move(codec);
}
const ClipJpegCodec& GetClipJpegCodec() {
    return Codec();
}

bool OClip::LoadFromFile(const char* path) {
    Clear();
    if (!path) return false;
    std::vector<uint8_t> bytes;
    if (!platform::ReadRegularFile(path, kMaxFileBytes, bytes)) return false;
    const JpegMessages messages(path);
    const PictureBudget::Scope charging(PictureBudget::CurrentOrProgram(), path);
    if (LoadFromMemory(bytes.data(), bytes.size())) return true;
    charging.TellRefusal(path);
    return false;
}

bool OClip::LoadFromMemory(const uint8_t* data, size_t size) {
    Clear();
    if (!data) return false;
    ByteReader in(data, size);
    const JpegMessages messages("clip file");
    const PictureBudget::Scope charging(PictureBudget::CurrentOrProgram());

    const uint8_t* sig = in.Take(sizeof clipfile::kSignature);
    int32_t bitmapCount = 0, animCountIn = 0;
    uint32_t dibSize = 0;
    if (!sig || std::memcmp(sig, clipfile::kSignature, sizeof clipfile::kSignature) != 0) return false;
    if (!in.I32(bitmapCount) || !in.I32(animCountIn) || !in.U32(dibSize) || !in.Take(4)) return false;
    if (bitmapCount > clipfile::kMaxBitmaps) return false;
    if (bitmapCount < 0) bitmapCount = 0;

    // The section belongs to the bitmaps placed in it. This load holds a share of its own, so that a bitmap
    // leaving it (a JPEG of another size) cannot free it while more are placed.
    std::shared_ptr<DibSection> shared;
    if (dibSize != 0 && bitmapCount > 0) {
        const int sw = static_cast<int>(dibSize >> 16), sh = static_cast<int>(dibSize & 0xFFFF);
        if (int64_t{sw} * sh > kMaxSectionPixels) return false;
        shared = std::make_shared<DibSection>();
        if (!shared->Create(sw, sh)) return false;
    }

    std::vector<std::unique_ptr<OBitmap>> table;
    std::vector<OBitmap*> firstUse;
    // On every way out: drop the bitmaps no frame took, then this load's use of the section. A failed load
    // leaves no picture: half a clip would show stray frames.
    auto finish = [&](bool ok) {
        table.clear();
        shared.reset();
        if (!ok) Clear();
        return ok;
    };

    for (int32_t i = 0; i < bitmapCount; ++i) {
        uint32_t w = 0, h = 0, kind = 0;
        if (!in.U32(w) || !in.U32(h) || !in.U32(kind)) return finish(false);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return finish(false);
        if (int64_t{w} * h > kMaxBitmapPixels) return finish(false);
        const bool jpeg = clipfile::IsJpegKind(kind), mask = clipfile::HasMask(kind);
        // Raw pixels and masks must all be in the file before any memory is taken for them.
        if (!jpeg && int64_t{w} * h * (mask ? 4 : 3) > static_cast<int64_t>(in.Left())) return finish(false);
        auto b = std::make_unique<OBitmap>();
        // A JPEG frame of its own is made by the decoder at the size its stream's header gives: a record
        // can claim far more than its stream holds.
        if ((shared || !jpeg) && !b->Create(static_cast<int>(w), static_cast<int>(h), -1, shared))
            return finish(false);
        table.push_back(std::move(b));
        firstUse.push_back(nullptr);
        OBitmap& bm = *table.back();
        if (jpeg ? !ReadJpeg(in, bm, w, h, mask) : !ReadRaw(in, bm, w, h)) return finish(false);
        if (mask && !ReadMask(in, bm)) return finish(false);
    }
    const int count = static_cast<int>(table.size());

    if (animCountIn == 0) {
        for (auto& b : table) {
            b->SetColorKey(-1);
            AddFrame(std::move(b));
        }
        return finish(true);
    }

    if (animCountIn > 0 && static_cast<uint64_t>(animCountIn) * 4 > in.Left()) return finish(false);
    for (int32_t k = 0; k < animCountIn; ++k) {
        int32_t nFrames = 0;
        if (!in.I32(nFrames)) return finish(false);
        if (nFrames > 0 && static_cast<uint64_t>(nFrames) * clipfile::kFrameRecordSize > in.Left())
            return finish(false);
        OClip* target = animCountIn == 1 ? this : AddAnimation();
        for (int32_t j = 0; j < nFrames; ++j) {
            int32_t rec[7];
            for (int32_t& v : rec)
                if (!in.I32(v)) return finish(false);
            const int32_t index = rec[2];
            if (index < 0 || index >= count) return finish(false);
            std::unique_ptr<OBitmap> frame;
            if (table[index]) {
                frame = std::move(table[index]);
                firstUse[index] = frame.get();
            } else {
                frame = std::make_unique<OBitmap>(*firstUse[index]);
            }
            frame->drawOffsetX = rec[0];
            frame->drawOffsetY = rec[1];
            ApplyFrameKey(*frame, rec[3]);
            target->AddFrame(std::move(frame));
            target->SetFrameScript(rec[4], rec[5], rec[6], j, -1);
        }
    }
    return finish(true);
}
