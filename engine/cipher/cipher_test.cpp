/*
 * Tests the enciphering layer from its parts up to files on disk: the bit-pair reversal, the DES
 * core against known answers, CRC-32, buffer encipherment with its count byte and filler, the file
 * format, and saving and loading through a scratch file. The file tests treat a file as whole
 * enciphered blocks followed by a four-byte CRC trailer, so a text of n bytes makes n / 8 * 8 + 8
 * bytes of cipher and 4 more of trailer. Fixed vectors use ZeroFiller so their output never
 * varies, and the disk tests change the scratch-name source through SetTempSuffixSource and
 * restore it with an empty function before they check results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cipher/crc32.h"
#include "engine/cipher/des.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/file/replace_file.h"
#include "engine/random/main_random.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads two hex digits per byte, in either case; a last odd digit is dropped and a non-hex pair
// throws from std::stoi.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Packs bytes with the first one most significant, so {0x01, 0x23} gives 0x0123; eight bytes fill
// the word as DesCore takes it.
uint64_t ToWord(const Bytes& b) {
    uint64_t x = 0;
    for (const uint8_t v : b) x = x << 8 | v;
    return x;
}

// Takes the first eight bytes, so the input must hold at least eight.
DesKey KeyOf(const Bytes& b) {
    DesKey k{};
    std::copy_n(b.begin(), 8, k.begin());
    return k;
}

// Gives the bytes as DesEncryptBlock and DesDecryptBlock see them, so their results can be checked
// against the bare core.
Bytes PairReversed(Bytes b) {
    for (auto& v : b) v = PairReverse(v);
    return b;
}

// A filler that always returns 0, so enciphered output is fixed and can be compared with stored
// vectors.
int ZeroFiller() {
    return 0;
}

const DesKey kAllKeys[] = {kStateDocumentKey, kConfigDocumentKey, kHelpTextKey, kClipFrameKey};

TEST(PairReversal, IsAnInvolutionWithTheGivenExamples) {
    // Reversal swaps the order of the four two-bit groups: 0x1B is 00 01 10 11 and becomes 11 10
    // 01 00, which is 0xE4.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(PairReverse(PairReverse(static_cast<uint8_t>(i))), i);
    EXPECT_EQ(PairReverse(0x1B), 0xE4);
    EXPECT_EQ(PairReverse(0x01), 0x40);
    EXPECT_EQ(PairReverse(0x80), 0x02);
    EXPECT_EQ(PairReverse(0x0F), 0xF0);
    EXPECT_EQ(PairReverse(0x00), 0x00);
    EXPECT_EQ(PairReverse(0xFF), 0xFF);
}

// Published DES answers (and a few from an independent implementation), checked both on the bare core and
// through the pair reversal that wraps it.
TEST(BlockCipher, StandardDesKnownAnswers) {
    // Each row gives key, plaintext and ciphertext as hex; lower-case rows read the same through
    // FromHex.
    const struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
        {"a54dca182530bb1d", "6d132cded6237b2e", "e58fbd35307e35dc"},
        {"d91e3f721fcb1971", "174494d6493c9d5c", "83f9d12bbdf754b1"},
        {"3460be31201e69fe", "daa0eee8b9997f5c", "5f0ddcf89b539f43"},
        {"7c2999fdafe59325", "3cd654af4dfad714", "53039c2159e29cfe"},
        {"27a0aeb3fee9232f", "8af2211f9ee491c5", "9bedb06602e5c890"},
        {"b10becb5563bfc1e", "6f93427ecbc8fe29", "4b16f04af0a10780"},
    };
    for (const auto& c : cases) {
        const DesSchedule s = DesSetKey(KeyOf(FromHex(c.key)));
        const Bytes plain = FromHex(c.plain), cipher = FromHex(c.cipher);
        EXPECT_EQ(DesCore(ToWord(plain), s, false), ToWord(cipher)) << c.key;
        // The last argument true runs the core in the deciphering direction with the same
        // schedule.
        EXPECT_EQ(DesCore(ToWord(cipher), s, true), ToWord(plain)) << c.key;

        // The block functions work in place on bytes, so a pair-reversed plaintext must come out
        // as the pair-reversed ciphertext and go back again.
        Bytes block = PairReversed(plain);
        DesEncryptBlock(s, block.data());
        EXPECT_EQ(block, PairReversed(cipher)) << c.key;
        DesDecryptBlock(s, block.data());
        EXPECT_EQ(block, PairReversed(plain)) << c.key;
    }
}

// Rivest's chain: sixteen alternating encipherments and decipherments, each keyed by its own input.
TEST(BlockCipher, RivestChain) {
    uint64_t x = 0x9474B8E8C73BCA7Dull;
    for (int i = 0; i < 16; ++i) {
        DesKey k{};
        // Each step's key is the current word's bytes, most significant first, and odd steps
        // decipher.
        for (int b = 0; b < 8; ++b) k[b] = static_cast<uint8_t>(x >> (56 - 8 * b));
        x = DesCore(x, DesSetKey(k), i % 2 == 1);
    }
    EXPECT_EQ(x, 0x1B1A2DDB4C642438ull);
}

TEST(Crc32, CheckValueAndEmpty) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32Compute({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xFC891918u);
    // An empty span must give 0.
    EXPECT_EQ(Crc32Compute({}), 0u);
}

// Whole files made by an independent DES with the chaining, padding and trailer done by hand: one vector
// covers all of them, the pair reversal and key truncation.
TEST(EncipheredFile, KnownFilesPerKey) {
    // Each key has a 13-byte text, which makes one 16-byte cipher plus a 4-byte trailer (40 hex
    // digits), and a 16-byte text, which makes 24 plus 4 (56 digits).
    const struct {
        DesKey key;
        const char *shortFile, *blockFile;
    } cases[] = {
        {kStateDocumentKey, "58b8b3435e5ba65080c62286c735767f06779a8e",
         "58b8b3435e5ba65039e42b30babd70a995817dbf84e9107babfddaba"},
        {kConfigDocumentKey, "6750dd8c80ea3d2886172395c16770c906779a8e",
         "6750dd8c80ea3d28a6d695b00d72b93ccc39961a66c6c4afabfddaba"},
        {kHelpTextKey, "7529ba88c0b1444214b0b67412a03cc606779a8e",
         "7529ba88c0b14442fa37b373b8d09b11d30c2b8c5e189f12abfddaba"},
        {kClipFrameKey, "ead9da2b3dcc3edbc26e4c35e1c2423906779a8e",
         "ead9da2b3dcc3edb10950c6dee980bf6c07053177da40e60abfddaba"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeEncryptedFile("Hello, world!", c.key, ZeroFiller), FromHex(c.shortFile));
        EXPECT_EQ(EncodeEncryptedFile("Hello, world!!!!", c.key, ZeroFiller), FromHex(c.blockFile));
        std::string out;
        // Decoding the stored file must give the text back, with no filler needed.
        ASSERT_TRUE(DecodeEncryptedFile(FromHex(c.blockFile), c.key, out));
        EXPECT_EQ(out, "Hello, world!!!!");
    }
}

TEST(EncipheredFile, EveryLengthAndKeyRoundTrips) {
    for (const DesKey& key : kAllKeys) {
        for (size_t n = 0; n <= 40; ++n) {
            std::string data(n, '\0');
            for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i * 37 + 1);
            const Bytes file = EncodeEncryptedFile(data, key);
            // Length rule traced: n = 0 gives 12 bytes, n = 13 gives 20, n = 16 gives 28; a whole
            // number of blocks always gains one more block.
            ASSERT_EQ(file.size(), n / 8 * 8 + 12) << n;
            // Starts non-empty so the test shows decoding replaces the output rather than
            // appending to it.
            std::string out = "old";
            ASSERT_TRUE(DecodeEncryptedFile(file, key, out)) << n;
            EXPECT_EQ(out, data) << n;
        }
    }
}

TEST(CipherBuffer, LengthsRoomAndInPlace) {
    for (const size_t n : {0, 1, 7, 8, 9, 13, 15, 16, 17}) {
        const Bytes plain(n, 0x5A);
        const size_t total = CipherLength(n);
        // For example n = 7 needs 8 bytes and n = 8 needs 16.
        EXPECT_EQ(total, n / 8 * 8 + 8);
        Bytes small(total - 1, 0xEE);
        // With one byte too little room the call returns the length it needs and leaves the buffer
        // as it was.
        EXPECT_EQ(DesEncryptBuffer(plain, small, kHelpTextKey), total);
        EXPECT_EQ(small, Bytes(total - 1, 0xEE)) << "nothing written when short of room";

        Bytes buf(total);
        ASSERT_EQ(DesEncryptBuffer(plain, buf, kHelpTextKey), total);
        Bytes tooSmall(total - 1, 0xEE);
        const DecipherResult none = DesDecryptBuffer(buf, tooSmall, kHelpTextKey);
        EXPECT_EQ(none.status, DecipherStatus::kNoRoom);
        // Even when refusing, the result carries the length the caller would need.
        EXPECT_EQ(none.length, total);
        EXPECT_EQ(tooSmall, Bytes(total - 1, 0xEE));

        // The same buffer serves as input and output, and the result length gives back the plain
        // size n.
        const DecipherResult r = DesDecryptBuffer(buf, buf, kHelpTextKey);  // in place
        ASSERT_TRUE(r.ok()) << n;
        EXPECT_EQ(r.length, n);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), buf.begin()));
    }
    Bytes seven(7), out(8);
    // Seven bytes hold no whole block.
    EXPECT_EQ(DesDecryptBuffer(seven, out, kHelpTextKey).status, DecipherStatus::kShortInput);
    // Trailing bytes past the last whole block are ignored.
    Bytes cipher = EncipherBuffer(Bytes(5, 1), kHelpTextKey);
    cipher.insert(cipher.end(), 7, 0xAB);
    Bytes plain;
    ASSERT_TRUE(DecipherBuffer(cipher, kHelpTextKey, plain));
    EXPECT_EQ(plain, Bytes(5, 1));
}

// Enciphers raw 8-byte blocks in CBC so a test can forge any count byte.
Bytes ForgeCipher(Bytes plain, const DesKey& key) {
    // Plain CBC from an all-zero chain: each block is XORed with the previous cipher block, then
    // enciphered. The input length must be a multiple of 8.
    const DesSchedule s = DesSetKey(key);
    uint8_t chain[8] = {};
    for (size_t o = 0; o < plain.size(); o += 8) {
        for (int i = 0; i < 8; ++i) plain[o + i] ^= chain[i];
        DesEncryptBlock(s, &plain[o]);
        std::copy_n(&plain[o], 8, chain);
    }
    return plain;
}

TEST(CipherBuffer, RefusesCountBytesOutsideTheBlock) {
    // The count sits in the last byte of the second block; each of these values is refused.
    for (const uint8_t count : {uint8_t{8}, uint8_t{0xFF}, uint8_t{0x80}, uint8_t{9}}) {
        Bytes plain(16, 0x41);
        plain[15] = count;
        Bytes cipher = ForgeCipher(plain, kStateDocumentKey);
        Bytes out(16);
        EXPECT_EQ(DesDecryptBuffer(cipher, out, kStateDocumentKey).status, DecipherStatus::kBadCount);
        // Even with a trailer that matches what the old length rule would have read, the file is refused.
        const size_t oldLength = static_cast<size_t>(8 + static_cast<int8_t>(count));
        const uint32_t crc = Crc32Compute(std::span(plain).first(std::min<size_t>(oldLength, 16)));
        // The CRC goes on low byte first, as a four-byte file trailer.
        for (int i = 0; i < 4; ++i) cipher.push_back(static_cast<uint8_t>(crc >> (8 * i)));
        std::string s = "keep";
        EXPECT_FALSE(DecodeEncryptedFile(cipher, kStateDocumentKey, s));
        EXPECT_EQ(s, "keep");
    }
}

TEST(EncipheredFile, DamageNeverLoads) {
    const std::string data = "Game = {\n\tSound=1\n}\n";
    const Bytes file = EncodeEncryptedFile(data, kStateDocumentKey);
    // Every single-bit flip, in the blocks or the trailer, must fail and leave the output as it
    // was.
    for (size_t bit = 0; bit < file.size() * 8; ++bit) {
        Bytes bad = file;
        bad[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        std::string out = "keep";
        EXPECT_FALSE(DecodeEncryptedFile(bad, kStateDocumentKey, out)) << bit;
        EXPECT_EQ(out, "keep");
    }
    std::string out = "keep";
    // The right file under a different key must fail too.
    EXPECT_FALSE(DecodeEncryptedFile(file, kConfigDocumentKey, out));
    // Every truncation fails, from the empty file up to one byte short.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        EXPECT_FALSE(DecodeEncryptedFile(std::span(file).first(cut), kStateDocumentKey, out)) << cut;
    }
    Bytes longer = file;
    // One extra byte fails for a file, while DecipherBuffer above ignores bytes past the last
    // block.
    longer.push_back(0);
    EXPECT_FALSE(DecodeEncryptedFile(longer, kStateDocumentKey, out));
    // Files of 4 to 11 bytes hold no block; even all zeros (an empty text by the old rule) is refused.
    for (size_t n = 0; n < 12; ++n)
        EXPECT_FALSE(DecodeEncryptedFile(Bytes(n, 0), kStateDocumentKey, out)) << n;
    EXPECT_EQ(out, "keep");
}

TEST(CipherFiller, SevenDrawsOnlyForWholeBlocks) {
    // Seven filler values are drawn only when n is a multiple of 8, 0 included, the case in which
    // a whole extra block is added. In CBC that block is last, so only the final 8 bytes can
    // differ from the ZeroFiller output: for n = 16 they differ, for n = 13 nothing is drawn and
    // the outputs match.
    for (size_t n = 0; n <= 24; ++n) {
        int draws = 0;
        // Returns distinct non-zero values, so any use of the filler shows in the output.
        const FillerSource counting = [&draws] { return ++draws * 0x101; };
        const Bytes a = EncipherBuffer(Bytes(n, 3), kStateDocumentKey, counting);
        EXPECT_EQ(draws, n % 8 == 0 ? 7 : 0) << n;
        const Bytes b = EncipherBuffer(Bytes(n, 3), kStateDocumentKey, ZeroFiller);
        ASSERT_EQ(a.size(), b.size());
        const bool sameHead = std::equal(a.begin(), a.end() - 8, b.begin());
        EXPECT_TRUE(sameHead) << n;
        EXPECT_EQ(std::equal(a.end() - 8, a.end(), b.end() - 8), n % 8 != 0) << n;
    }
    // By default the filler comes from the process's generator.
    SeedMainRandom(99);
    const Bytes byDefault = EncipherBuffer({}, kStateDocumentKey);
    // Seeding with another value and then 99 again restarts the generator, so the lambda draws the
    // same sequence the default did.
    SeedMainRandom(98);
    SeedMainRandom(99);
    EXPECT_EQ(byDefault, EncipherBuffer({}, kStateDocumentKey, [] { return MainRandom().Next(); }));
}

TEST(CipherKey, NinthByteAndParityBitsDoNotMatter) {
    const Bytes plain(20, 0x33);
    const Bytes base = EncipherBuffer(plain, kConfigDocumentKey, ZeroFiller);
    // A nine-character text gives the same output as the key itself, so its ninth character has no
    // effect.
    EXPECT_EQ(EncipherBuffer(plain, KeyFromText("907Tak31X"), ZeroFiller), base);
    for (int i = 0; i < 8; ++i) {
        DesKey k = kConfigDocumentKey;
        // Flipping bit 0 of any key byte leaves the output unchanged.
        k[i] ^= 1;
        EXPECT_EQ(EncipherBuffer(plain, k, ZeroFiller), base) << i;
        // Together with the flip above, bit 1 is now changed as well, and that must change the
        // output.
        k[i] ^= 2;
        EXPECT_NE(EncipherBuffer(plain, k, ZeroFiller), base) << i;
    }
}

// Each test gets its own directory named after it, cleared before and after, so files left by one
// test or an earlier run cannot affect another.
class EncipheredFileOnDisk : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("gh_cipher_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(EncipheredFileOnDisk, SaveLoadAndReplace) {
    const auto path = dir_ / "vrel.dat";
    std::string big(30000, 'x');  // more than one read chunk
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i);
    // A short text after a long one checks that a save replaces the whole file rather than writing
    // over its start.
    for (const std::string& data : {std::string(), std::string("a"), big, std::string("second")}) {
        ASSERT_TRUE(SaveEncryptedFile(path, data, kStateDocumentKey));
        std::string out;
        ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
        EXPECT_EQ(out, data);
    }
    // A successful save leaves no scratch file beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "vrel.dat.tmp"));
    std::string out = "keep";
    // A wrong key and a missing file both fail without touching out.
    EXPECT_FALSE(LoadEncryptedFile(path, out, kHelpTextKey));
    EXPECT_FALSE(LoadEncryptedFile(dir_ / "missing.dat", out, kStateDocumentKey));
    EXPECT_EQ(out, "keep");
}

TEST_F(EncipheredFileOnDisk, FailedSaveKeepsTheOldFile) {
    const auto path = dir_ / "vrel.dat";
    ASSERT_TRUE(SaveEncryptedFile(path, "old", kStateDocumentKey));
    // Every scratch name the save tries is taken.
    SetTempSuffixSource([] { return std::string(".scratch"); });
    std::filesystem::create_directories(dir_ / "vrel.dat.scratch" / "inside");
    EXPECT_FALSE(SaveEncryptedFile(path, "new", kStateDocumentKey));
    // An empty function restores the default names.
    SetTempSuffixSource({});
    std::string out;
    ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
    EXPECT_EQ(out, "old");
    // A save into a folder that does not exist fails.
    EXPECT_FALSE(SaveEncryptedFile(dir_ / "no" / "such.dat", "x", kStateDocumentKey));
    // A target that cannot be replaced fails and leaves no scratch file behind.
    std::filesystem::create_directory(dir_ / "adir");
    std::filesystem::create_directory(dir_ / "adir" / "inside");
    // The target is a non-empty directory, so the final replace fails.
    EXPECT_FALSE(SaveEncryptedFile(dir_ / "adir", "x", kStateDocumentKey));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "adir.tmp"));
}

// What a run of an older version stopped mid-save leaves beside the file: a half-written scratch file
// (read-only, say, when the folder was copied), or a link someone put there. Loads ignore it; the next save
// never writes through the link, and the sweep of leftovers that goes with the first save removes it.
TEST_F(EncipheredFileOnDisk, AStaleScratchFileNeitherBreaksNorRedirectsTheNextSave) {
    // The outside file shows whether a save ever wrote through the link.
    const auto path = dir_ / "vrel.dat", temp = dir_ / "vrel.dat.tmp", outside = dir_ / "outside";
    std::ofstream(outside) << "not ours";
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a half file");
        ASSERT_TRUE(SaveEncryptedFile(path, "old", kStateDocumentKey));
        if (link) {
            std::error_code ec;
            std::filesystem::create_symlink(outside, temp, ec);
            // Skips only the link case; the half-file case still runs.
            if (ec) continue;  // links need rights some systems do not give
        } else {
            std::ofstream(temp, std::ios::binary) << std::string(13, '\x5a');
            // A read-only leftover under the first scratch name.
            std::filesystem::permissions(temp, std::filesystem::perms::owner_read);
        }
        std::string out;
        ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
        EXPECT_EQ(out, "old");
        ASSERT_TRUE(SaveEncryptedFile(path, "new", kStateDocumentKey));
        // The sweep must remove the leftover, whether a file or a link.
        RemoveLeftoverTemps(path);
        ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
        EXPECT_EQ(out, "new");
        // symlink_status checks the link itself, not the file it points to.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    }
    std::ifstream in(outside);
    // The link's target must be unchanged after both saves.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not ours");
}

// Another copy of the game saving into the same folder: its half-written file under the name this save
// tries first is neither replaced nor published; this save takes a name of its own.
TEST_F(EncipheredFileOnDisk, ASaveNeverTakesAnotherSavesScratchFile) {
    const auto path = dir_ / "vrel.dat", theirs = dir_ / "vrel.dat.a.tmp";
    const std::string partial(13, '\x5a');
    std::ofstream(theirs, std::ios::binary) << partial;
    int n = 0;
    // The first name is the one already taken, so the save must move on to a second.
    SetTempSuffixSource([&n] { return std::string(n++ == 0 ? ".a.tmp" : ".b.tmp"); });
    const bool saved = SaveEncryptedFile(path, "mine", kStateDocumentKey);
    SetTempSuffixSource({});
    ASSERT_TRUE(saved);
    // Exactly two names were tried: the taken one and its own.
    EXPECT_EQ(n, 2);
    std::string out;
    ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
    EXPECT_EQ(out, "mine");
    std::ifstream in(theirs, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), partial);
    // The save's own scratch file must be gone once the target is in place.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "vrel.dat.b.tmp"));
}

// The save never writes what the load refuses as too large: it fails before touching the old file.
TEST_F(EncipheredFileOnDisk, ASaveTooLargeToLoadFails) {
    const auto path = dir_ / "vrel.dat";
    ASSERT_TRUE(SaveEncryptedFile(path, "old", kStateDocumentKey));
    // One byte over 64 MiB must be refused, and the old file must still load.
    EXPECT_FALSE(SaveEncryptedFile(path, std::string((size_t{64} << 20) + 1, 'x'), kStateDocumentKey));
    std::string out;
    ASSERT_TRUE(LoadEncryptedFile(path, out, kStateDocumentKey));
    EXPECT_EQ(out, "old");
}

TEST_F(EncipheredFileOnDisk, ShortFilesFail) {
    // Any file under 12 bytes, one block plus the trailer, must fail and leave out as it was.
    for (size_t n = 0; n < 12; ++n) {
        const auto path = dir_ / ("short" + std::to_string(n));
        std::ofstream(path, std::ios::binary) << std::string(n, '\0');
        std::string out = "keep";
        EXPECT_FALSE(LoadEncryptedFile(path, out, kStateDocumentKey)) << n;
        EXPECT_EQ(out, "keep");
    }
}

}  // namespace
