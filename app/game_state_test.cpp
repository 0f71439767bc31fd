/*
 * Tests TGameState's load and save against the enciphered state file in a temporary folder: the
 * defaults of a first start, every key carried through a write and a read, the clamping and
 * filtering done on load, damaged or unsavable documents moved aside, and writes that fail. Each
 * test puts plaintext into vrel.dat through SaveEncryptedFile, or raw bytes through WriteBytes,
 * then runs a load and checks the fields, the globals gMusicEnabled and gNewGameNeeded, the fake
 * audio and the deciphered file. The fixture clears both globals before each test and holds a fake
 * audio, from which the checks read the volumes and the effects switch that a load applied.
 */
#include "app/game_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/app_globals.h"
#include "app/app_testing.h"
#include "engine/cipher/crc32.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/file/replace_file.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

// The nine defaults as a Skins key; the damaged-file cases show that a document lacking it, or
// holding a malformed list, is set aside, so every document meant to load carries this line.
constexpr const char* kValidSkins = "Game.Options.Skins=[23 16 18 29 3 6 13 19 2]\n";

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The plaintext of the state file, or "" when it does not decipher.
std::string Plain(const fs::path& p = "vrel.dat") {
    std::string out;
    return LoadEncryptedFile(p, out, kStateDocumentKey) ? out : std::string();
}

void WriteState(std::string_view text) {
    ASSERT_TRUE(SaveEncryptedFile("vrel.dat", text, kStateDocumentKey));
}

class GameStateTest : public apptest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        gMusicEnabled = 0;
        gNewGameNeeded = 0;
    }
    // What the game screen does: the constructor's own load and save, then the load at Start.
    void StartUp(TGameState& s) {
        s.LoadSettings(true);
        s.SaveSettings();
        s.LoadSettings(false);
    }
    apptest::FakeAudio audio;
    apptest::AudioScope scope{&audio};
};

// The reset sets gMusicEnabled to 1 even though the fixture left it at 0, which shows the reset,
// not the fixture, chose the value.
void ExpectResetValues(const TGameState& s) {
    EXPECT_FALSE(s.Autosave);
    EXPECT_TRUE(s.SoundOn);
    EXPECT_EQ(gMusicEnabled, 1);
    EXPECT_FALSE(s.Paused);
    EXPECT_EQ(s.Level, 0);
    EXPECT_EQ(s.GameKind, 0);
    EXPECT_EQ(s.GameSpeed, 2);
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(s.PlayerName, "");
    EXPECT_FALSE(s.FullScreen);
    EXPECT_EQ(s.Skins, gDefaultSkins);
    EXPECT_TRUE(s.Scores.records().empty());
}

TEST_F(GameStateTest, FirstStartWritesTheDefaults) {
    TGameState s;
    s.LoadSettings(true);
    // No file exists yet, so the load reports the document unusable; lastSetAside stays empty
    // below because nothing was moved.
    EXPECT_TRUE(s.settingsInvalid);
    EXPECT_EQ(gNewGameNeeded, 0);
    s.SaveSettings();
    s.LoadSettings(false);
    ExpectResetValues(s);
    // The first load, which found no file, left this at 0; the second load read a document with
    // autosave off.
    EXPECT_EQ(gNewGameNeeded, 1);  // autosave off: the first tick deals a board
    EXPECT_TRUE(audio.effectsEnabled);
    EXPECT_TRUE(s.lastSetAside.empty());
    EXPECT_FALSE(fs::exists("vrel.dat.bad"));
    // The volumes written come from the sound system at save time (40000 and 30000 here), and
    // within each section the keys appear in byte order.
    EXPECT_EQ(Plain(),
              "Game = {\n\tOptions = {\n\t\tAutosave=0\n\t\tGameKind=0\n\t\tGameSpeed=2\n\t\tLevel=0\n"
              "\t\tMusic=1\n\t\tMusicVolume=30000\n\t\tNewGameNeeded=0\n\t\tPaused=0\n\t\tPlayerName=\"\"\n"
              "\t\tScore=0\n\t\tSkins=[23 16 18 29 3 6 13 19 2]\n\t\tSound=1\n\t\tSoundVolume=40000\n"
              "\t\tWindowMode=0\n\t}\n\tScores = {\n\t\tTable=\"\"\n\t}\n}\n");
    // The second load read the file the first one wrote.
    EXPECT_FALSE(s.settingsInvalid);
}

TEST_F(GameStateTest, EveryKeyRoundTrips) {
    TGameState s;
    s.Autosave = true;
    s.SoundOn = false;
    s.Paused = true;
    s.FullScreen = true;
    s.Level = 2;
    s.GameKind = 3;
    s.GameSpeed = 5;
    s.Score = 77;
    // Quotes, equals signs and braces check that the writer escapes what the parser would
    // otherwise read as syntax.
    s.PlayerName = "Ann \"the\" =best= {x}";
    s.Skins = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s.Scores.AddRecord("1-2-120\tAnn\t302\t50");
    s.Scores.AddRecord("USD\tNOBODY\t0\t1");
    // The save takes music, the new-game flag and both volumes from the globals and the sound
    // system, not from the object, so they are set before the write.
    gMusicEnabled = 0;
    gNewGameNeeded = 1;
    audio.effectVolume = 123;
    audio.musicVolume = 65535;
    const std::string board = "xgame = {\n\tmoves=3\n\tname=\"a\\tb\"\n}\n";
    ASSERT_TRUE(s.WriteDocumentWithBoard(board));

    // Each is set to the opposite value, so the checks below prove that the load put the stored
    // values back.
    gNewGameNeeded = 0;
    gMusicEnabled = 1;
    audio = {};
    TGameState r;
    r.LoadSettings(false);
    EXPECT_FALSE(r.settingsInvalid);
    EXPECT_TRUE(r.Autosave);
    EXPECT_FALSE(r.SoundOn);
    EXPECT_FALSE(audio.effectsEnabled);
    EXPECT_TRUE(r.Paused);
    EXPECT_TRUE(r.FullScreen);
    EXPECT_EQ(r.Level, 2);
    EXPECT_EQ(r.GameKind, 3);
    EXPECT_EQ(r.GameSpeed, 5);
    EXPECT_EQ(r.Score, 77);
    EXPECT_EQ(r.PlayerName, s.PlayerName);
    EXPECT_EQ(r.Skins, s.Skins);
    EXPECT_EQ(gMusicEnabled, 0);
    EXPECT_EQ(gNewGameNeeded, 1);
    EXPECT_EQ(audio.effectVolume, 123);
    EXPECT_EQ(audio.musicVolume, 65535);
    EXPECT_EQ(r.SavedGame(), board);
    std::string a, b;
    s.Scores.SaveToText(a);
    r.Scores.SaveToText(b);
    EXPECT_EQ(a, b);
    // Keys come out in byte order whatever the order of setting.
    const std::string plain = Plain();
    // 'G' (0x47) sorts before 'g' (0x67), so the Game section comes before the gamestring key.
    EXPECT_LT(plain.find("Game = {"), plain.find("gamestring="));
}

TEST_F(GameStateTest, TheShellSaveKeepsOtherKeysTheBoardSaveDropsThem) {
    WriteState(std::string(kValidSkins) + "Game.Options.Autosave=1\nExtra.Key=5\ngamestring=\"old\"\n");
    TGameState s;
    s.LoadSettings(true);
    // SaveSettings writes the fields over the loaded document, so the unknown Extra.Key and the
    // old board survive.
    ASSERT_TRUE(s.SaveSettings());  // the options dialog's save: the stale board stays
    EXPECT_NE(Plain().find("Key=5"), std::string::npos);
    EXPECT_EQ(s.SavedGame(), "old");
    // WriteDocumentWithBoard clears every key first; with nullopt no gamestring is written at all.
    ASSERT_TRUE(s.WriteDocumentWithBoard(std::nullopt));  // during the demo: no board at all
    EXPECT_EQ(Plain().find("Key=5"), std::string::npos);
    EXPECT_EQ(Plain().find("gamestring"), std::string::npos);
}

// One load case: its plaintext is enciphered into vrel.dat, loaded with initial true, then checked
// against the state and the fake audio.
struct LoadCase {
    const char* what;
    std::string doc;  // plaintext of vrel.dat
    std::function<void(const TGameState&, const apptest::FakeAudio&)> check;
};

TEST_F(GameStateTest, LoadMatrix) {
    const std::string skins = kValidSkins;
    const std::vector<LoadCase> cases = {
        {"autosave on without a score: 100", skins + "Game.Options.Autosave=1\nGame.Options.Sound=1\n",
         [](const TGameState& s, const apptest::FakeAudio& a) {
             // Autosave on with no Score key yields 100, not 0.
             EXPECT_EQ(s.Score, 100);
             EXPECT_TRUE(s.SoundOn && a.effectsEnabled);
             EXPECT_EQ(gNewGameNeeded, 0);
         }},
        {"no Sound key: effects off", skins,
         [](const TGameState& s, const apptest::FakeAudio& a) {
             // A missing Sound key reads as off, while a missing Music key leaves music on.
             EXPECT_FALSE(s.SoundOn || a.effectsEnabled);
             EXPECT_EQ(gMusicEnabled, 1);
             EXPECT_EQ(s.Score, 0);  // autosave off
         }},
        {"hexadecimal", skins + "Game.Options.Autosave=1\nGame.Options.Score=0x10\n",
         [](const TGameState& s, const apptest::FakeAudio&) { EXPECT_EQ(s.Score, 16); }},
        {"out-of-range level, kind and speed are clamped",
         skins + "Game.Options.Level=7\nGame.Options.GameKind=-3\nGame.Options.GameSpeed=-100000\n",
         [](const TGameState& s, const apptest::FakeAudio&) {
             // Level 7 clamps to kMaxLevel (2); GameKind -3 and speed -100000 clamp to 0.
             EXPECT_EQ(s.Level, 2);
             EXPECT_EQ(s.GameKind, 0);
             EXPECT_EQ(s.GameSpeed, 0);
         }},
        {"a speed past the slider", skins + "Game.Options.GameSpeed=99\nGame.Options.GameKind=4\n",
         [](const TGameState& s, const apptest::FakeAudio&) {
             // 99 clamps to kMaxGameSpeed (5) and kind 4 clamps to kMaxGameKind (3).
             EXPECT_EQ(s.GameSpeed, 5);
             EXPECT_EQ(s.GameKind, 3);
         }},
        {"volumes past the range, and none",
         skins + "Game.Options.SoundVolume=70000\nGame.Options.MusicVolume=-5\n",
         [](const TGameState&, const apptest::FakeAudio& a) {
             // 70000 clamps to 65535, but -5 does not clamp to 0: the music volume stays at the
             // 30000 the fake audio already held.
             EXPECT_EQ(a.effectVolume, 65535);
             EXPECT_EQ(a.musicVolume, 30000);
         }},
        {"missing volumes: the current ones", skins,
         [](const TGameState&, const apptest::FakeAudio& a) {
             // Each volume is set exactly once, to the value the sound system already had.
             EXPECT_EQ(a.effectVolumeSets, std::vector<int>{40000});
             EXPECT_EQ(a.musicVolumeSets, std::vector<int>{30000});
         }},
        {"a name with controls is filtered",
         skins + "Game.Options.PlayerName=\"A\\tn\\nn\x01"
                 "\xe9"
                 "e\"\nGame.Options.Autosave=1\n",
         [](const TGameState& s, const apptest::FakeAudio&) { EXPECT_EQ(s.PlayerName, "Anne"); }},
        {"a name of a megabyte with DELs is cut to what the name field holds",
         skins + "Game.Options.PlayerName=\"\x7f" + std::string(1 << 20, 'n') +
             "\"\nGame.Options.Autosave=1\n",
         [](const TGameState& s, const apptest::FakeAudio&) {
             // The DEL is dropped and the megabyte of 'n' is cut to 50 characters.
             EXPECT_EQ(s.PlayerName, std::string(50, 'n'));
         }},
        {"eight skins: everything reset, the volumes still applied",
         "Game.Options.Skins=[1 2 3 4 5 6 7 8]\nGame.Options.Autosave=1\nGame.Options.Level=2\n"
         "Game.Options.SoundVolume=100\nGame.Options.MusicVolume=200\nGame.Options.Music=0\n"
         "Game.Options.NewGameNeeded=1\nGame.Scores.Table=\"d\\tA\\t0\\t5\\n\"\n",
         [](const TGameState& s, const apptest::FakeAudio& a) {
             // A Skins list of eight values resets every field, yet the volumes and the new-game
             // flag from the document are still applied.
             ExpectResetValues(s);
             EXPECT_EQ(a.effectVolume, 100);
             EXPECT_EQ(a.musicVolume, 200);
             EXPECT_EQ(gNewGameNeeded, 1);
             EXPECT_TRUE(s.settingsInvalid);
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the globals and the audio, so each one starts from the same values.
        gMusicEnabled = 0;
        gNewGameNeeded = 0;
        audio = {};
        WriteState(c.doc);
        TGameState s;
        s.LoadSettings(true);
        c.check(s, audio);
        // Removing the .bad file as well keeps each case's set-aside name at vrel.dat.bad instead
        // of .bad2 and up.
        fs::remove("vrel.dat");
        fs::remove("vrel.dat.bad");
    }
}

// A file with a valid count byte... and one whose count byte is 0xFF, with the right CRC of its data.
std::string BadPaddingFile() {
    // 24 bytes of data are padded with seven 'x' to 31, then 0xFF makes 32, which is four cipher
    // blocks.
    const std::string data = "Game.Options.Autosave=1\n";
    std::vector<uint8_t> plain(data.begin(), data.end());
    while (plain.size() % 8 != 7) plain.push_back('x');
    plain.push_back(0xFF);
    const DesSchedule ks = DesSetKey(kStateDocumentKey);
    // Chained block enciphering with a zero starting chain; each enciphered block is XORed into
    // the next plaintext block.
    uint8_t chain[8] = {};
    for (size_t i = 0; i < plain.size(); i += 8) {
        for (int j = 0; j < 8; ++j) plain[i + j] ^= chain[j];
        DesEncryptBlock(ks, &plain[i]);
        std::copy_n(&plain[i], 8, chain);
    }
    // The CRC covers the data without padding and is appended after the blocks, low byte first, so
    // the count byte is the only fault.
    const uint32_t crc = Crc32Compute({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
    for (int i = 0; i < 4; ++i) plain.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return {plain.begin(), plain.end()};
}

TEST_F(GameStateTest, DamagedFilesAreKeptAsideAndDefaultsWritten) {
    const std::string valid = std::string(kValidSkins) + "Game.Options.Autosave=1\nGame.Options.Level=2\n" +
                              "Game.Scores.Table=\"d\\tAnn\\t0\\t9\\n\"\ngamestring=\"xgame.a=1\"\n";
    const std::string good = [&] {
        WriteState(valid);
        return ReadBytes("vrel.dat");
    }();
    std::string badCrc = good;
    // Flips one bit in the final byte, which belongs to the stored CRC.
    badCrc.back() ^= 1;
    std::string flipped = good;
    // Flips a bit inside the first enciphered block, which garbles that block's plaintext.
    flipped[3] ^= 0x40;
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"bad CRC", badCrc},
        {"damaged block", flipped},
        {"bad padding", BadPaddingFile()},
        {"truncated", good.substr(0, good.size() - 5)},
        {"truncated to whole blocks", good.substr(0, good.size() - 8)},
        {"empty", ""},
        {"malformed Skins",
         [&] {
             WriteState("Game.Options.Skins=[1 2 x]\nGame.Options.Autosave=1\n");
             return ReadBytes("vrel.dat");
         }()},
        {"no Skins",
         [&] {
             WriteState("Game.Options.Autosave=1\n");
             return ReadBytes("vrel.dat");
         }()},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        // The folder is emptied before each case so that each set-aside file is the first of its
        // name.
        for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove(e.path());
        WriteBytes("vrel.dat", bytes);
        TGameState s;
        StartUp(s);
        ExpectResetValues(s);
        EXPECT_EQ(s.SavedGame(), "");  // StartUp's second load read the fresh file
        // The set-aside copy holds the damaged bytes unchanged.
        EXPECT_EQ(ReadBytes("vrel.dat.bad"), bytes);
        EXPECT_NE(Plain().find("Skins=[23 16 18 29 3 6 13 19 2]"), std::string::npos);
    }
}

// Documents that decipher but that the game could not carry through a save: sections nested past the
// reader's bound (the writer's indent grows with the square of the depth), text after a zero byte, which
// the read never reaches, and a key that the writer has no text for. Each is kept aside whole; what was read
// before the damage stays.
TEST_F(GameStateTest, DocumentsTheNextSaveWouldLoseAreKeptAside) {
    // Builds depth nested "x = {" sections around one leaf key.
    const auto nested = [](size_t depth) {
        std::string text;
        for (size_t d = 0; d < depth; ++d) text += "x = {\n";
        text += "leaf=1\n";
        for (size_t d = 0; d < depth; ++d) text += "}\n";
        return text;
    };
    const std::string head = std::string(kValidSkins) + "Game.Options.Level=2\n";
    const std::string table = "Game.Scores.Table=\"d\\tAnn\\t0\\t9\\n\"\n";
    const struct {
        const char* what;
        std::string text;
        bool keptAside;
    } cases[] = {
        {"nested to the bound", head + nested(OConfig::kMaxDepth) + table, false},
        {"nested one past the bound", head + nested(OConfig::kMaxDepth + 1) + table, true},
        {"nested 12000 deep", head + nested(12000) + table, true},
        {"a zero byte before the table", head + std::string(1, '\0') + table, true},
        {"a zero byte at the end", head + table + std::string(1, '\0'), true},
        {"a key with an empty component",
         head + "Game = {\n\tOptions = {\n\t\tnote..mine=1\n\t}\n}\n" + table, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove(e.path());
        WriteState(c.text);
        const std::string bytes = ReadBytes("vrel.dat");
        TGameState s;
        s.LoadSettings(true);
        EXPECT_EQ(s.lastSetAside, c.keptAside ? "vrel.dat.bad" : "");
        if (c.keptAside) {
            EXPECT_EQ(ReadBytes("vrel.dat.bad"), bytes);
        }
        // The level was read before the damage in every case, so it survives the set-aside.
        EXPECT_EQ(s.Level, 2);
        ASSERT_TRUE(s.SaveSettings());
        // What the save wrote reads back whole, and stays within a small multiple of what was read.
        const std::string written = Plain();
        ASSERT_FALSE(written.empty());
        // A deep document rewritten with an indent that grows with the square of the depth would
        // break this bound of sixteen times the read size.
        EXPECT_LT(written.size(), 16 * c.text.size());
        TGameState again;
        again.LoadSettings(false);
        // What the save produced loads without being set aside.
        EXPECT_EQ(again.lastSetAside, "");
        EXPECT_EQ(again.Level, 2);
    }
}

TEST_F(GameStateTest, EarlierDamagedFilesAreNeverOverwritten) {
    WriteBytes("vrel.dat.bad", "first");
    WriteBytes("vrel.dat", "second");
    TGameState s;
    s.LoadSettings(true);
    // vrel.dat.bad is already taken, so the rename goes to .bad2.
    EXPECT_EQ(s.lastSetAside, "vrel.dat.bad2");
    // The save writes a fresh vrel.dat between the two damaged ones.
    s.SaveSettings();
    WriteBytes("vrel.dat", "third");
    s.LoadSettings(true);
    EXPECT_EQ(ReadBytes("vrel.dat.bad"), "first");
    EXPECT_EQ(ReadBytes("vrel.dat.bad2"), "second");
    EXPECT_EQ(ReadBytes("vrel.dat.bad3"), "third");
}

TEST_F(GameStateTest, AFailedWriteLeavesTheOldFile) {
    WriteState(std::string(kValidSkins) + "Game.Options.Level=1\n");
    const std::string before = ReadBytes("vrel.dat");
    TGameState s;
    s.LoadSettings(true);
    s.Level = 2;
    // Nothing can be written beside the file (a folder that is not empty stands where the new file would go).
    SetTempSuffixSource([] { return std::string(".scratch"); });
    fs::create_directories("vrel.dat.scratch/inside");
    EXPECT_FALSE(s.SaveSettings());
    // Restores the default source so later saves use their usual temp names.
    SetTempSuffixSource({});
    EXPECT_EQ(ReadBytes("vrel.dat"), before);
    EXPECT_EQ(s.Level, 2);  // the game goes on with what it holds
    fs::remove_all("vrel.dat.scratch");
    EXPECT_TRUE(s.SaveSettings());
    EXPECT_NE(ReadBytes("vrel.dat"), before);
}

TEST_F(GameStateTest, AReadOnlyFolderLeavesTheOldFile) {
    // Permissions do not bind root (nor the owner on every system): skip where the folder stays writable.
    {
        fs::create_directory("probe");
        // An owner-only read and execute mode: if a file can still be created inside it, this user
        // ignores folder permissions.
        fs::permissions("probe", fs::perms::owner_read | fs::perms::owner_exec);
        std::ofstream probe("probe/x");
        const bool writable = probe.good();
        probe.close();
        // Write permission is restored first so remove_all can delete the probe.
        fs::permissions("probe", fs::perms::owner_all);
        fs::remove_all("probe");
        if (writable)
            GTEST_SKIP() << "this user can write into a read-only folder (StateFaults and GameUnderFaults "
                            "drop the rights)";
    }
    WriteState(std::string(kValidSkins) + "Game.Options.Level=1\n");
    const std::string before = ReadBytes("vrel.dat");
    TGameState s;
    s.LoadSettings(true);
    s.Level = 2;
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(s.SaveSettings());
    // Restores write access so the fixture can clear the folder afterward.
    fs::permissions(".", fs::perms::owner_all);
    EXPECT_EQ(ReadBytes("vrel.dat"), before);
}

// A name held in memory that the field could not hold is saved as the field would hold it, not rewritten
// whole at every save.
TEST_F(GameStateTest, TheSavedNameIsWhatTheNameFieldHolds) {
    TGameState s;
    s.PlayerName = "\x7f" + std::string(1 << 20, 'n');
    ASSERT_TRUE(s.SaveSettings());
    // A file this small shows that the megabyte name was not written.
    EXPECT_LT(fs::file_size("vrel.dat"), 4096u);
    OConfig doc;
    doc.ParseString(Plain());
    EXPECT_EQ(doc.GetString("Game.Options.PlayerName", "?"), std::string(50, 'n'));
}

// A save that goes nowhere is told once, on standard error and in a message box, with the system's reason;
// later saves that fail say nothing more, and the game keeps what it holds.
TEST_F(GameStateTest, AFailedSaveIsToldOnceWithItsReason) {
    struct Case {
        const char* name;
        bool link;
        fs::path file;
    } cases[] = {
        {"a link into a folder that is gone", true, "vrel.dat"},
        {"a folder that is gone", false, "gone/vrel.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.link) {
            std::error_code ec;
            fs::create_symlink("gone/vrel.dat", "vrel.dat", ec);
            // When the link cannot be made, the case is skipped rather than failed.
            if (ec) continue;  // links need rights some systems do not give
        }
        // Clears earlier message boxes so the count below covers this case only.
        headless::Reset();
        TGameState s;
        s.DataFile = c.file;
        s.LoadSettings(true);
        s.Level = 2;
        ::testing::internal::CaptureStderr();
        // Two saves fail, yet only the first is reported; the reason is a missing file or
        // directory.
        EXPECT_FALSE(s.SaveSettings());
        EXPECT_FALSE(s.WriteDocumentWithBoard("xgame = {\n}\n"));
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const std::string told = "Your options and scores could not be saved: " +
                                 std::make_error_code(std::errc::no_such_file_or_directory).message() + ".";
        ASSERT_EQ(headless::MessageBoxes().size(), 1u);
        EXPECT_EQ(headless::MessageBoxes()[0].text, told);
        EXPECT_EQ(errors, told + "\n");
        EXPECT_EQ(s.Level, 2);
        // A failed save leaves no temp file in the test folder.
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";
    }
}

}  // namespace
