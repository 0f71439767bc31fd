// JPEG decoding and encoding through libjpeg (version 6b interface). The library reports errors through a
// longjmp; every function that arms one is plain C in spirit: only trivially destructible locals, nothing
// that throws, and every library call inside it.
#include "engine/graphics/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "engine/graphics/bitmap.h"
#include "engine/graphics/picture_budget.h"
#include "platform/file_read.h"

namespace {

constexpr size_t kChunk = 4096;
// Room for the whole-image buffers of a progressive picture of a few megapixels; more fails cleanly.
constexpr long kMemoryBudget = 64L << 20;
// A hostile progressive stream can hold thousands of tiny scans, each costing a pass over the image.
constexpr int kMaxScans = kMaxJpegScans;

constexpr int kErrTooManyScans = 1000;
constexpr int kErrTooFewBytes = 1001;
constexpr int kErrTooMuchWork = 1002;
const char* const kAddonMessages[] = {"Too many scans in progressive JPEG",
                                      "JPEG picture larger than its data can hold",
                                      "JPEG scan %d would take more work than its data pays for", nullptr};

// A Huffman code spends at least a bit on each 8 x 8 block of each component (512 pixels a byte for grey,
// 341 for 4:2:0 colour, however flat the picture): a Huffman stream claiming far more pixels for its bytes
// is cut short or padded with empty scans, and the rest would be made up by the decoder. An arithmetic
// coder spends next to nothing on a flat picture (about 200 bytes at any size), so its streams have no such
// floor; their memory is the picture budget's to bound, their time the work bound's.
constexpr int64_t kMaxPixelsPerByte = 2048;

// What a decode may cost, counted in visits of 8 x 8 blocks as each scan starts (a scan passes over every
// block of its components, however little it holds): a few passes over the whole picture, as any picture
// of its size costs (the usual progressive script makes six), and beyond them in proportion to the
// stream's bytes, about what an ordinary picture's bytes cost to decode.
constexpr int64_t kFreePasses = 8;
constexpr int64_t kBlockVisitsPerByte = 32;

// The encoder takes successive approximation down from bit 10 of an 8-bit picture's coefficients.
constexpr int kMaxBitsPerScanScript = 11;

struct JpegErrorRecord {
    jpeg_error_mgr pub;  // first, so the decompressor's err pointer leads here
    std::jmp_buf jump;
};

thread_local JpegMessages* tMessages = nullptr;

// Every message of the library (warnings and the error before a refusal) goes to the current collector:
// each load opens one, which says them all in one line when it ends.
void JpegOutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    if (tMessages) tMessages->Add(text);
}

struct TJpegSource {
    jpeg_source_mgr pub;
    std::FILE* file;  // null in memory mode
    JOCTET* buffer;
    boolean startOfFile;
    size_t memoryLength;
    const JOCTET* memoryBlock;
    size_t memoryPosition;
};

void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorRecord*>(cinfo->err)->jump, 1);
}

void InstallErrorRecord(jpeg_error_mgr*& err, JpegErrorRecord& record) {
    err = jpeg_std_error(&record.pub);
    record.pub.error_exit = JpegErrorExit;
    record.pub.output_message = JpegOutputMessage;
    record.pub.addon_message_table = kAddonMessages;
    record.pub.first_addon_message = kErrTooManyScans;
    record.pub.last_addon_message = kErrTooMuchWork;
}

// The decoder's progress hook: called before each row of input is decoded, so a scan is seen (and charged)
// before any of its work is done.
struct WorkMeter {
    jpeg_progress_mgr pub;  // first, so the decompressor's progress pointer leads here
    int scan = 0;           // the last scan charged
    int64_t visits = 0;
    int64_t allowance = 0;
};

void MeterWork(j_common_ptr common) {
    if (!common->is_decompressor) return;
    const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* meter = reinterpret_cast<WorkMeter*>(cinfo->progress);
    if (cinfo->input_scan_number == meter->scan) return;
    meter->scan = cinfo->input_scan_number;
    if (meter->scan > kMaxScans) {
        cinfo->err->msg_code = kErrTooManyScans;
        (*cinfo->err->error_exit)(common);
    }
    for (int i = 0; i < cinfo->comps_in_scan; ++i)
        meter->visits +=
            int64_t{cinfo->cur_comp_info[i]->width_in_blocks} * cinfo->cur_comp_info[i]->height_in_blocks;
    if (meter->visits > meter->allowance) {
        cinfo->err->msg_code = kErrTooMuchWork;
        cinfo->err->msg_parm.i[0] = meter->scan;
        (*cinfo->err->error_exit)(common);
    }
}

void JpegInitSource(j_decompress_ptr cinfo) {
    reinterpret_cast<TJpegSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean JpegFillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<TJpegSource*>(cinfo->src);
    size_t n;
    if (src->file) {
        n = std::fread(src->buffer, 1, kChunk, src->file);
    } else {
        const size_t left = src->memoryLength - src->memoryPosition;
        n = left < kChunk ? left : kChunk;
        std::memcpy(src->buffer, src->memoryBlock + src->memoryPosition, n);
        src->memoryPosition += n;
    }
    if (n == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // Truncated data: end the image here so what arrived still decodes.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = FALSE;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* src = reinterpret_cast<TJpegSource*>(cinfo->src);
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        JpegFillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegTermSource(j_decompress_ptr) {}

TJpegSource* InstallSource(j_decompress_ptr cinfo) {
    if (!cinfo->src) {
        auto* src = static_cast<TJpegSource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TJpegSource)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kChunk));
        cinfo->src = &src->pub;
    }
    auto* src = reinterpret_cast<TJpegSource*>(cinfo->src);
    src->pub.init_source = JpegInitSource;
    src->pub.fill_input_buffer = JpegFillInputBuffer;
    src->pub.skip_input_data = JpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = JpegTermSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->file = nullptr;
    src->memoryLength = 0;
    src->memoryBlock = nullptr;
    src->memoryPosition = 0;
    return src;
}

void JpegSourceFromFile(j_decompress_ptr cinfo, std::FILE* file) {
    InstallSource(cinfo)->file = file;
}

void JpegSourceFromMemory(j_decompress_ptr cinfo, const uint8_t* block, size_t length) {
    TJpegSource* src = InstallSource(cinfo);
    src->memoryBlock = block;
    src->memoryLength = length;
}

// Everything the error path touches lives here, outside the frame that arms the jump.
struct Decoder {
    jpeg_decompress_struct cinfo;
    JpegErrorRecord err;
    WorkMeter meter;
    // The stream's length (for a file, its size), against which the picture's area and the work are judged.
    int64_t length = 0;
    // The decoded rows, held until the bitmap has them.
    PictureBudget::Charge rows;
};

bool RecreateBitmap(OBitmap* bitmap, int w, int h) noexcept {
    try {
        return bitmap->Create(w, h) && bitmap->Width() == w && bitmap->Height() == h;
    } catch (...) {
        return false;
    }
}

bool Fail(j_decompress_ptr cinfo) {
    jpeg_destroy_decompress(cinfo);
    return false;
}

bool Decode(Decoder* d, OBitmap* bitmap, std::FILE* file, const uint8_t* block, size_t length) {
    j_decompress_ptr const cinfo = &d->cinfo;
    InstallErrorRecord(cinfo->err, d->err);
    if (setjmp(d->err.jump)) return Fail(cinfo);
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMemoryBudget;
    d->meter.pub.progress_monitor = MeterWork;
    cinfo->progress = &d->meter.pub;
    if (file) {
        JpegSourceFromFile(cinfo, file);
    } else {
        JpegSourceFromMemory(cinfo, block, length);
    }
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > kMaxJpegSide ||
        cinfo->image_height > kMaxJpegSide)
        return Fail(cinfo);
    if (!cinfo->arith_code &&
        int64_t{cinfo->image_width} * cinfo->image_height > kMaxPixelsPerByte * d->length) {
        cinfo->err->msg_code = kErrTooFewBytes;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    int64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += int64_t{cinfo->comp_info[c].width_in_blocks} * cinfo->comp_info[c].height_in_blocks;
    d->meter.allowance = kFreePasses * blocks + kBlockVisitsPerByte * d->length;
    if (cinfo->jpeg_color_space == JCS_GRAYSCALE) cinfo->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(cinfo);
    // Rows are copied three bytes a pixel; anything else (CMYK, YCCK) would overrun them.
    if (cinfo->output_components != 3 || cinfo->output_width != cinfo->image_width ||
        cinfo->output_height != cinfo->image_height)
        return Fail(cinfo);
    jpeg_start_decompress(cinfo);
    const int w = static_cast<int>(cinfo->output_width);
    const int h = static_cast<int>(cinfo->output_height);
    if (!PictureBudget::TakeInScope(int64_t{w} * 3 * h, d->rows)) return Fail(cinfo);
    // The rows wait in the decoder's memory until the whole stream has been read: a stream refused after
    // its scan (a broken marker before the end) leaves the bitmap as it was. The permanent pool outlives
    // the finish, which frees the image pool.
    JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT,
                                                  static_cast<JDIMENSION>(w * 3), static_cast<JDIMENSION>(h));
    while (cinfo->output_scanline < cinfo->output_height) {
        if (jpeg_read_scanlines(cinfo, rows + cinfo->output_scanline,
                                cinfo->output_height - cinfo->output_scanline) == 0)
            return Fail(cinfo);
    }
    jpeg_finish_decompress(cinfo);
    if ((!bitmap->HasPixels() || bitmap->Width() != w || bitmap->Height() != h) &&
        !RecreateBitmap(bitmap, w, h))
        return Fail(cinfo);
    for (int y = 0; y < h; ++y) {
        const JSAMPLE* s = rows[y];
        uint8_t* p = bitmap->Row(y);
        for (int x = 0; x < w; ++x, s += 3, p += 3) {
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
    jpeg_destroy_decompress(cinfo);
    return true;
}

bool ReadFills(Decoder* d, const uint8_t* block, size_t length, int fills, uint8_t* out, size_t* sizes) {
    j_decompress_ptr const cinfo = &d->cinfo;
    InstallErrorRecord(cinfo->err, d->err);
    if (setjmp(d->err.jump)) return Fail(cinfo);
    jpeg_create_decompress(cinfo);
    JpegSourceFromMemory(cinfo, block, length);
    (*cinfo->src->init_source)(cinfo);
    for (int i = 0; i < fills; ++i) {
        (*cinfo->src->fill_input_buffer)(cinfo);
        sizes[i] = cinfo->src->bytes_in_buffer;
        std::memcpy(out + i * kChunk, cinfo->src->next_input_byte, sizes[i]);
    }
    jpeg_destroy_decompress(cinfo);
    return true;
}

struct Encoder {
    jpeg_compress_struct cinfo;
    JpegErrorRecord err;
};

// Progressive scans after a first scan of every DC coefficient, each of one coefficient of one component
// and of one bit of it or more: per coefficient a first scan of its bits from perCoefficient - 1 up, then
// each lower bit in a refinement scan of its own, until there are count scans.
void BitScans(j_compress_ptr cinfo, int components, int perCoefficient, int count) {
    auto* scans = static_cast<jpeg_scan_info*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_scan_info) * count));
    jpeg_scan_info* s = scans;
    *s = {};
    s->comps_in_scan = components;
    for (int c = 0; c < components; ++c) s->component_index[c] = c;
    ++s;
    auto scan = [&](int c, int k, int ah, int al) {
        *s = {};
        s->comps_in_scan = 1;
        s->component_index[0] = c;
        s->Ss = s->Se = k;
        s->Ah = ah;
        s->Al = al;
        ++s;
    };
    for (int c = 0; c < components; ++c)
        for (int k = 1; k < 64; ++k) {
            const int n = std::min(perCoefficient, count - static_cast<int>(s - scans));
            if (n <= 0) break;
            scan(c, k, 0, n - 1);
            for (int bit = n - 1; bit >= 1; --bit) scan(c, k, bit, bit - 1);
        }
    cinfo->scan_info = scans;
    cinfo->num_scans = static_cast<int>(s - scans);
}

// As many bits per coefficient as it takes to pass the decoder's scan limit.
void TooManyScans(j_compress_ptr cinfo, int components) {
    int low = 1;
    while (1 + 63 * components * (low + 1) <= kMaxScans && low < 13) ++low;
    BitScans(cinfo, components, low + 1, 1 + 63 * components * (low + 1));
}

bool Compress(Encoder* e, const uint8_t* pixels, int w, int h, int components, int quality,
              const JpegEncoding& how, unsigned char** mem, unsigned long* size) {
    j_compress_ptr const cinfo = &e->cinfo;
    InstallErrorRecord(cinfo->err, e->err);
    if (setjmp(e->err.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, mem, size);
    cinfo->image_width = static_cast<JDIMENSION>(w);
    cinfo->image_height = static_cast<JDIMENSION>(h);
    cinfo->input_components = components;
    cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->optimize_coding = how.optimized ? TRUE : FALSE;
    cinfo->arith_code = how.arithmetic ? TRUE : FALSE;
    if (how.scans == JpegScans::Progressive) jpeg_simple_progression(cinfo);
    if (how.scans == JpegScans::TooMany) TooManyScans(cinfo, components);
    if (how.scans == JpegScans::Many) BitScans(cinfo, components, kMaxBitsPerScanScript, how.scanCount);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo->next_scanline) * w * components);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

}  // namespace

// An inner collector (one decode of a clip file's) leaves the saying to the outer one.
JpegMessages::JpegMessages(std::string source) : source_(std::move(source)), saying_(tMessages == nullptr) {
    if (saying_) tMessages = this;
}

JpegMessages::~JpegMessages() {
    if (!saying_) return;
    tMessages = nullptr;
    if (count_ == 0) return;
    if (count_ == 1)
        std::fprintf(stderr, "%s: %s\n", source_.c_str(), first_);
    else
        std::fprintf(stderr, "%s: %s (and %d more JPEG messages)\n", source_.c_str(), first_, count_ - 1);
}

void JpegMessages::Add(const char* text) noexcept {
    if (count_++ == 0) std::snprintf(first_, sizeof first_, "%s", text);
}

bool LoadJpegMemory(OBitmap& bitmap, const uint8_t* block, size_t length) {
    if (!block || length == 0) return false;
    const JpegMessages messages("JPEG block");
    const PictureBudget::Scope charging(PictureBudget::CurrentOrProgram());
    Decoder d{};
    d.length = static_cast<int64_t>(length);
    return Decode(&d, &bitmap, nullptr, block, length);
}

bool LoadJpegFile(OBitmap& bitmap, const std::string& path) {
    const platform::UniqueFile f{platform::OpenRegularFile(path)};
    if (!f) return false;
    const JpegMessages messages(path);
    const PictureBudget::Scope charging(PictureBudget::CurrentOrProgram(), path);
    Decoder d{};
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    d.length = std::ftell(f.get());
    if (d.length <= 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    if (Decode(&d, &bitmap, f.get(), nullptr, 0)) return true;
    charging.TellRefusal(path);
    return false;
}

bool LoadEncipheredJpeg(OBitmap& bitmap, const uint8_t* stored, size_t storedLength, size_t plainLength,
                        const DesKey& key) {
    if (!stored || plainLength == 0) return false;
    std::vector<uint8_t> plain;
    if (!DecipherBuffer({stored, storedLength}, key, plain) || plain.size() != plainLength) return false;
    return LoadJpegMemory(bitmap, plain.data(), plain.size());
}

bool EncodeJpeg(const uint8_t* pixels, int width, int height, int components, int quality,
                std::vector<uint8_t>& out, JpegScans scans) {
    JpegEncoding how;
    how.scans = scans;
    return EncodeJpeg(pixels, width, height, components, quality, out, how);
}

bool EncodeJpeg(const uint8_t* pixels, int width, int height, int components, int quality,
                std::vector<uint8_t>& out, const JpegEncoding& how) {
    if (!pixels || width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide ||
        (components != 1 && components != 3 && components != 4))
        return false;
    if (how.scans == JpegScans::Many &&
        (how.scanCount < 2 || how.scanCount > 1 + 63 * kMaxBitsPerScanScript * components))
        return false;
    Encoder e{};
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(&e, pixels, width, height, components,
                             quality < 1     ? 1
                             : quality > 100 ? 100
                                             : quality,
                             how, &mem, &size);
    if (ok) out.assign(mem, mem + size);
    std::free(mem);
    return ok;
}

bool EncodeJpeg(const OBitmap& bitmap, int quality, std::vector<uint8_t>& out) {
    if (!bitmap.HasPixels()) return false;
    const int w = bitmap.Width(), h = bitmap.Height();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = bitmap.Row(y);
        uint8_t* q = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x, p += 3, q += 3) {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return EncodeJpeg(rgb.data(), w, h, 3, quality, out);
}

std::vector<std::vector<uint8_t>> JpegSourceFills(const uint8_t* block, size_t length, int fills) {
    std::vector<std::vector<uint8_t>> result;
    if (!block || length == 0 || fills <= 0) return result;
    std::vector<uint8_t> bytes(static_cast<size_t>(fills) * kChunk);
    std::vector<size_t> sizes(static_cast<size_t>(fills));
    Decoder d{};
    if (!ReadFills(&d, block, length, fills, bytes.data(), sizes.data())) return result;
    for (int i = 0; i < fills; ++i) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(i) * kChunk;
        result.emplace_back(p, p + sizes[i]);
    }
    return result;
}
