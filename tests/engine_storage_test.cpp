// Stored settings and files in the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/engine.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh, empty data folder per test; the old folder comes back afterwards.
class EngineStorage : public ::testing::Test {
protected:
    // The real path made by SetUp. It stays the parent folder even when a test points
    // PersistentFiles at a subfolder, and the raw helpers below work on it without going through
    // PersistentFiles.
    std::string dir;
    std::string oldFolder;
    Log::Sink oldSink;
    std::vector<std::string> errors;

    // Order matters here: the old folder is read before SetFolder replaces it, and the settings
    // are reloaded only after the switch, so values kept in memory from the earlier folder do not
    // leak into the test.
    void SetUp() override {
        // mkdtemp replaces the X's inside this buffer, so the string must be writable and holds
        // the finished folder name after the call.
        std::string pattern = (fs::temp_directory_path() / "slime-engine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        oldFolder = PersistentFiles::Folder();
        PersistentFiles::SetFolder(dir);
        SettingsStore::Reload();
        // Only lines of level Error are collected. The lambda keeps a pointer to the fixture, so
        // TearDown has to put the old sink back before the fixture is destroyed.
        oldSink = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    // A failed ASSERT can leave a test halfway, with a crash switch on, a batch open or landings
    // held, so each is undone here. Letting go of held landings writes them out, which is why it
    // comes after the crash switches are off and before the folder is changed back: the writes end
    // up in the temporary folder and not in the old one.
    void TearDown() override {
        PersistentFiles::SimulateCrashBeforeRename(false);
        PersistentFiles::SimulateCrash(PersistentFiles::CrashPoint::none);
        PersistentFiles::AbortBatch();
        PersistentFiles::HoldLandings(false);
        Log::SetSink(oldSink);
        PersistentFiles::SetFolder(oldFolder);
        SettingsStore::Reload();
        // With an error code, remove_all reports failure instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Puts bytes on the disk behind the back of PersistentFiles, with no temporary file and no
    // rename. The stream is a temporary object, so it is closed, and its text written out, before
    // the function returns.
    void writeRaw(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, the same as an empty file, so tests that care about
    // the difference check for existence or use listing().
    std::string readRaw(const std::string& name) {
        std::ifstream in(fs::path(dir) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Everything in the folder but the lock.
    std::set<std::string> listing() {
        // Holds the top level only, with folders and links counted like files. The set gives a
        // fixed order, which directory_iterator does not promise, so results can be compared
        // directly.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != PersistentFiles::kLockName) names.insert(e.path().filename().string());
        return names;
    }
    // As if the game ended and started again on the same folder.
    void restart() {
        // Letting go first makes the next LockFolder a fresh start, and a fresh start is when
        // leftovers are cleared and a cut-off batch is finished or rolled back. A failed ASSERT in
        // here leaves only this helper; the calling test carries on.
        PersistentFiles::ReleaseFolder();
        SettingsStore::Reload();
        ASSERT_EQ(PersistentFiles::LockFolder(), PersistentFiles::Lock::held);
    }
};

// Another game holding the folder: its own open of the lock file.
struct OtherGame {
    // Stays -1 when the lock was not obtained, so a test can check that it really plays the other
    // game before relying on it.
    int fd = -1;
    explicit OtherGame(const std::string& dir) {
        // An flock belongs to one open of the file, not to the process, so a second open here
        // conflicts with the game's own lock even though both live in the same process. O_CLOEXEC
        // keeps a started program from inheriting the descriptor and holding the lock on after it
        // is closed here.
        fd = ::open((fs::path(dir) / PersistentFiles::kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB makes a taken lock fail at once; without it the test would hang waiting for
        // itself.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~OtherGame() {
        // Closing the descriptor also gives up the lock, so the end of the object's scope is the
        // moment the other game leaves.
        if (fd >= 0) ::close(fd);
    }
};

TEST_F(EngineStorage, SettingsSurviveARestart) {
    EXPECT_FALSE(SettingsStore::HasKey("音乐音量"));
    SettingsStore::SetInt("层数", 12);
    SettingsStore::SetInt("负数", -7);
    SettingsStore::SetFloat("音乐音量", 0.35f);
    // A float with a whole value must still be a float after the restart. Were it read back as an
    // int, GetFloat would see another kind and give its default.
    SettingsStore::SetFloat("整数音量", 1.0f);
    SettingsStore::SetString("名字", "史莱姆");
    SettingsStore::SetString("要删掉", "x");
    EXPECT_TRUE(SettingsStore::HasKey("层数"));
    EXPECT_TRUE(SettingsStore::HasKey("音乐音量"));
    EXPECT_TRUE(SettingsStore::HasKey("名字"));
    SettingsStore::DeleteKey("要删掉");
    EXPECT_FALSE(SettingsStore::HasKey("要删掉"));
    SettingsStore::DeleteKey("从来没有");  // deleting a missing key is harmless
    SettingsStore::Save();
    EXPECT_TRUE(PersistentFiles::Exists(SettingsStore::kFileName));

    // Drops the values in memory and reads the file again. Without it the checks below would pass
    // on what was set above, whatever Save had written.
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("层数"), 12);
    EXPECT_EQ(SettingsStore::GetInt("负数"), -7);
    // Compared exactly on purpose: 0.35 has no exact binary form, so the saved text must carry
    // enough digits to give back the same float.
    EXPECT_EQ(SettingsStore::GetFloat("音乐音量"), 0.35f);
    EXPECT_EQ(SettingsStore::GetFloat("整数音量"), 1.0f);
    EXPECT_EQ(SettingsStore::GetString("名字"), "史莱姆");
    EXPECT_FALSE(SettingsStore::HasKey("要删掉"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineStorage, SettingsFallBackWhenMissingOrOfAnotherKind) {
    SettingsStore::SetFloat("f", 2.5f);
    SettingsStore::SetInt("i", 3);
    EXPECT_EQ(SettingsStore::GetInt("none", 5), 5);
    EXPECT_EQ(SettingsStore::GetFloat("none", 0.5f), 0.5f);
    EXPECT_EQ(SettingsStore::GetString("none", "默认"), "默认");
    // A value of another kind counts as missing and is not converted: the stored 2.5 gives the
    // default -1 here, not 2.
    EXPECT_EQ(SettingsStore::GetInt("f", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("i", "?"), "?");
    // Overwriting with another kind replaces the value.
    SettingsStore::SetString("i", "三");
    EXPECT_EQ(SettingsStore::GetString("i"), "三");
    EXPECT_EQ(SettingsStore::GetInt("i", -1), -1);
}

TEST_F(EngineStorage, UnsavedSettingsAreLostOnRestart) {
    SettingsStore::SetInt("kept", 1);
    SettingsStore::Save();
    SettingsStore::SetInt("lost", 2);
    // Changes memory only. As no Save follows, the reload brings the key back with its saved value
    // of 1, just as it forgets the key that was set.
    SettingsStore::DeleteKey("kept");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("kept"), 1);
    EXPECT_FALSE(SettingsStore::HasKey("lost"));

    SettingsStore::DeleteAll();
    SettingsStore::Save();
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("kept"));
}

TEST_F(EngineStorage, DamagedSettingsFileGivesDefaults) {
    // In turn: no JSON at all, JSON whose top level is a list, an empty file, and an entry that
    // has a type but no value. The 4 set at the end of each round is not saved, so the next Reload
    // drops it and the default of 9 shows again.
    for (const char* text : {"{ not json", "[1,2,3]", "", "{\"a\": {\"type\": \"int\"}}"}) {
        SCOPED_TRACE(text);
        writeRaw(SettingsStore::kFileName, text);
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetInt("a", 9), 9);
        SettingsStore::SetInt("a", 4);
        EXPECT_EQ(SettingsStore::GetInt("a"), 4);
    }
}

TEST_F(EngineStorage, SettingsSaveOfBrokenTextDoesNotThrow) {
    // Each of these characters takes three bytes in UTF-8, so four bytes are one whole character
    // and the first byte of the next. That is not valid UTF-8, which a JSON writer may refuse by
    // throwing. The test asks only that Save copes and that the other key survives.
    SettingsStore::SetString("半个字", std::string("史莱姆").substr(0, 4));  // cut inside a character
    SettingsStore::SetInt("n", 1);
    EXPECT_NO_THROW(SettingsStore::Save());
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("n"), 1);
}

TEST_F(EngineStorage, FilesWriteReadExistDelete) {
    const std::string name = "playerDate.dat";
    EXPECT_FALSE(PersistentFiles::Exists(name));
    // The s suffix keeps the full length, so the zero byte in the middle is part of the text. Made
    // from a plain literal, the string would end there and the test would not show that such bytes
    // survive.
    const std::string text = "{\"名字\":\"史莱姆\"}\n第二行\0末尾"s;
    ASSERT_TRUE(PersistentFiles::WriteAllText(name, text));
    EXPECT_TRUE(PersistentFiles::Exists(name));
    EXPECT_EQ(PersistentFiles::ReadAllText(name), text);
    EXPECT_TRUE(fs::exists(fs::path(dir) / name));

    ASSERT_TRUE(PersistentFiles::WriteAllText(name, "短"));
    EXPECT_EQ(PersistentFiles::ReadAllText(name), "短");
    // An empty file has to read as empty text, while a missing one reads as nullopt, so callers
    // can tell the two apart.
    ASSERT_TRUE(PersistentFiles::WriteAllText("empty.dat", ""));
    EXPECT_EQ(PersistentFiles::ReadAllText("empty.dat"), "");

    EXPECT_TRUE(PersistentFiles::Delete(name));
    EXPECT_FALSE(PersistentFiles::Exists(name));
    EXPECT_FALSE(PersistentFiles::Delete(name));
    // Checked before the failing read below: asking for a missing file and deleting it a second
    // time return false without logging an error, so the single error counted at the end comes
    // from ReadAllText.
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(PersistentFiles::ReadAllText(name), std::nullopt);
    EXPECT_EQ(errors.size(), 1u);  // a missing file is logged, not thrown
}

TEST_F(EngineStorage, WriteCreatesTheFolder) {
    // Two levels are missing, so creating just the last folder would not be enough.
    PersistentFiles::SetFolder(dir + "/nested/data");
    ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "x"));
    EXPECT_EQ(PersistentFiles::ReadAllText("a.dat"), "x");
}

TEST_F(EngineStorage, WriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", "old"));
    // While this is on, a write stops just before its temporary file would take the real name. One
    // call has an old file to keep and the other has none, so both outcomes are seen: the old text
    // stays, or no file appears.
    PersistentFiles::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(PersistentFiles::WriteAllText("map_Tile.dat", "new and longer"));
    EXPECT_FALSE(PersistentFiles::WriteAllText("fresh.dat", "never there"));
    PersistentFiles::SimulateCrashBeforeRename(false);

    EXPECT_EQ(PersistentFiles::ReadAllText("map_Tile.dat"), "old");
    EXPECT_FALSE(PersistentFiles::Exists("fresh.dat"));
    // The next good write replaces it as usual.
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", "newer"));
    EXPECT_EQ(PersistentFiles::ReadAllText("map_Tile.dat"), "newer");
    ASSERT_TRUE(PersistentFiles::WriteAllText("fresh.dat", "here"));
    EXPECT_EQ(PersistentFiles::ReadAllText("fresh.dat"), "here");
}

TEST_F(EngineStorage, NamesWithPathsAreRefused) {
    writeRaw("victim.dat", "keep");
    fs::create_directories(fs::path(dir) / "sub");
    // The game's folder is now one level below the victim, so "../victim.dat" names a file that
    // exists. A check that let it through would overwrite or delete that file.
    PersistentFiles::SetFolder((fs::path(dir) / "sub").string());
    // Besides real paths, with either kind of slash, the list has names that merely contain two
    // dots in a row: those are refused as well, though they would stay inside the folder.
    for (const char* name : {"../victim.dat", "..", ".", "", "a/b.dat", "/etc/passwd", "sub\\x.dat", "x/../y",
                             "..victim.dat", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PersistentFiles::WriteAllText(name, "bad"));
        EXPECT_EQ(PersistentFiles::ReadAllText(name), std::nullopt);
        EXPECT_FALSE(PersistentFiles::Exists(name));
        EXPECT_FALSE(PersistentFiles::Delete(name));
    }
    std::ifstream in(fs::path(dir) / "victim.dat");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    // Not even a lock file is in there, unlike in listing(), which leaves the lock out. The bad
    // names are turned down before the folder is touched.
    EXPECT_TRUE(fs::is_empty(fs::path(dir) / "sub"));
    // Plain names with dots are fine.
    EXPECT_TRUE(PersistentFiles::WriteAllText("cdk_0.cs", "ok"));
    EXPECT_TRUE(PersistentFiles::WriteAllText(".hidden", "ok"));
}

TEST_F(EngineStorage, StaleSymlinkedTemporaryFileIsNeverWrittenThrough) {
    TempDir victim;
    std::string target = (fs::path(victim.path) / "victim.txt").string();
    std::ofstream(target) << "keep";
    // The two links carry the two forms of temporary name that are cleared at start: the plain
    // ".tmp" ending, and a leading dot with ten characters after "tmp-". Opening either for
    // writing would follow the link and change the victim.
    fs::create_symlink(target, fs::path(dir) / "playerDate.dat.tmp");
    fs::create_symlink(target, fs::path(dir) / ".playerDate.dat.tmp-0000000000");
    PersistentFiles::ReleaseFolder();  // as they were when the game started
    ASSERT_TRUE(PersistentFiles::WriteAllText("playerDate.dat", "new"));
    EXPECT_EQ(readRaw("playerDate.dat"), "new");
    EXPECT_FALSE(fs::is_symlink(fs::path(dir) / "playerDate.dat"));
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    // The stale links were leftovers: gone, and only the links.
    EXPECT_EQ(listing(), std::set<std::string>{"playerDate.dat"});
    // Removing a link must not follow it, so the file it points to is still there.
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(EngineStorage, LeftoversOfKilledWritesAreRemovedAtStart) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", "old"));
    // Each write stopped this way leaves its temporary file behind, as a killed game would, so the
    // next two calls make two leftovers.
    PersistentFiles::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(PersistentFiles::WriteAllText("map_Tile.dat", "new"));
    EXPECT_FALSE(PersistentFiles::WriteAllText("fresh.dat", "new"));
    PersistentFiles::SimulateCrashBeforeRename(false);
    writeRaw("skill_space.dat.tmp", "from an older build");
    // Not a temporary name, so the clearing at start must leave it alone.
    fs::create_directory(fs::path(dir) / "keep.d");
    EXPECT_EQ(listing().size(), 5u);  // two temporary files, the old one, the file and the folder

    restart();
    EXPECT_EQ(listing(), (std::set<std::string>{"map_Tile.dat", "keep.d"}));
    EXPECT_EQ(PersistentFiles::ReadAllText("map_Tile.dat"), "old");
    // The folder's own names are no file of the game's.
    for (const char* name : {PersistentFiles::kLockName, PersistentFiles::kBatchRecordName, ".a.tmp-0123456789"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PersistentFiles::WriteAllText(name, "x"));
        EXPECT_FALSE(PersistentFiles::Delete(name));
    }
}

TEST_F(EngineStorage, ASecondGameOnTheFolderIsRefusedAndWritesNothing) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("playerDate.dat", "mine"));
    // This process took the lock with its first write. It has to let go, or the other game could
    // not get the lock and the ASSERT on its descriptor would fail.
    PersistentFiles::ReleaseFolder();
    {
        OtherGame other(dir);
        ASSERT_GE(other.fd, 0);
        std::string why;
        EXPECT_EQ(PersistentFiles::LockFolder(&why), PersistentFiles::Lock::busy);
        EXPECT_NE(why.find("另一个游戏"), std::string::npos) << why;
        EXPECT_FALSE(PersistentFiles::FolderLocked());
        // Reads still work; no write of any kind lands.
        EXPECT_EQ(PersistentFiles::ReadAllText("playerDate.dat"), "mine");
        EXPECT_FALSE(PersistentFiles::WriteAllText("playerDate.dat", "theirs", &why));
        EXPECT_NE(why.find("另一个游戏"), std::string::npos);
        EXPECT_FALSE(PersistentFiles::Delete("playerDate.dat"));
        SettingsStore::SetInt("map_layers", 3);
        SettingsStore::Save();
        // Starting a batch and writing into it reach no disk, so the refusal is checked at the
        // commit.
        PersistentFiles::BeginBatch();
        PersistentFiles::WriteAllText("liveMonster.dat", "x");
        EXPECT_FALSE(PersistentFiles::CommitBatch(&why));
        EXPECT_EQ(listing(), std::set<std::string>{"playerDate.dat"});
        EXPECT_EQ(readRaw("playerDate.dat"), "mine");
        size_t said = 0;
        for (const auto& e : errors) said += e.find("另一个游戏") != std::string::npos;
        EXPECT_EQ(said, 1u + 3u) << "the refusal once, then each failed write";
    }
    // Once the other game has gone, the folder is ours.
    EXPECT_EQ(PersistentFiles::LockFolder(), PersistentFiles::Lock::held);
    EXPECT_TRUE(PersistentFiles::WriteAllText("playerDate.dat", "mine again"));
}

TEST_F(EngineStorage, ASecondProcessOfTheGameSaysSoAndStops) {
    // Here the test process itself is the first game, and the real program started below is the
    // second.
    ASSERT_EQ(PersistentFiles::LockFolder(), PersistentFiles::Lock::held);
    writeRaw("game.log", "the first game's log");
    // Kept outside the data folder, so a screenshot could not show up in the listing that must
    // hold only the log.
    TempDir shots;
    // Headless, and a window (whose message box has no display here and returns at once).
    for (std::string front : {"--headless --plain --seconds 1"s, "--frames 2 --screenshot " + shots.str() + "/x.png"}) {
        SCOPED_TRACE(front);
        // The two variables are set for this one command only. The error stream is joined to the
        // output, so the message is found whichever of the two it was written to.
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(SLIME_EXE) + " " + front +
                          " --resources " + SLIME_SOURCE_DATA + " --data-dir " + dir + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        int status = ::pclose(p);
        // The exit code means something only after a normal exit, so that is checked before the
        // code is compared.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 5);
        EXPECT_NE(out.find("数据文件夹正被另一个游戏使用"), std::string::npos) << out;
        // The second game must stop before it opens a log of its own: the first game's log is
        // still the only file and keeps its text.
        EXPECT_EQ(listing(), std::set<std::string>{"game.log"});
        EXPECT_EQ(readRaw("game.log"), "the first game's log");
    }
}

TEST_F(EngineStorage, ReadsInsideABatchSeeWhatItWillWrite) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "old a"));
    ASSERT_TRUE(PersistentFiles::WriteAllText("b.dat", "old b"));
    SettingsStore::SetInt("map_layers", 1);
    SettingsStore::Save();
    PersistentFiles::BeginBatch();
    EXPECT_TRUE(PersistentFiles::InBatch());
    EXPECT_TRUE(PersistentFiles::WriteAllText("a.dat", "new a"));
    EXPECT_TRUE(PersistentFiles::WriteAllText("c.dat", "new c"));
    EXPECT_TRUE(PersistentFiles::Delete("b.dat"));
    // Within a batch the result still tells whether there was anything to delete, and this name is
    // neither on the disk nor among the pending writes.
    EXPECT_FALSE(PersistentFiles::Delete("never.dat"));
    SettingsStore::SetInt("map_layers", 2);
    SettingsStore::Save();
    EXPECT_EQ(PersistentFiles::ReadAllText("a.dat"), "new a");
    EXPECT_EQ(PersistentFiles::ReadAllText("c.dat"), "new c");
    EXPECT_EQ(PersistentFiles::ReadAllText("b.dat"), std::nullopt);
    EXPECT_TRUE(PersistentFiles::Exists("c.dat"));
    EXPECT_TRUE(PersistentFiles::Present("c.dat"));
    EXPECT_FALSE(PersistentFiles::Exists("b.dat"));
    EXPECT_FALSE(PersistentFiles::Present("b.dat"));
    // Nothing has reached the disk yet.
    EXPECT_EQ(readRaw("a.dat"), "old a");
    EXPECT_EQ(readRaw("b.dat"), "old b");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "c.dat"));
    // The file holds the one key, so finding a 1 shows that the old value is still on the disk and
    // that the Save of 2 is waiting in the batch with the other files.
    EXPECT_NE(readRaw(SettingsStore::kFileName).find("1"), std::string::npos);

    ASSERT_TRUE(PersistentFiles::CommitBatch());
    EXPECT_FALSE(PersistentFiles::InBatch());
    EXPECT_EQ(listing(), (std::set<std::string>{"a.dat", "c.dat", SettingsStore::kFileName}));
    EXPECT_EQ(readRaw("a.dat"), "new a");
    EXPECT_EQ(readRaw("c.dat"), "new c");
    restart();
    EXPECT_EQ(SettingsStore::GetInt("map_layers"), 2);

    // An aborted batch leaves the disk as it was; a nested one lands with the outer.
    PersistentFiles::BeginBatch();
    PersistentFiles::WriteAllText("a.dat", "dropped");
    PersistentFiles::AbortBatch();
    EXPECT_EQ(PersistentFiles::ReadAllText("a.dat"), "new a");
    PersistentFiles::BeginBatch();
    PersistentFiles::BeginBatch();
    PersistentFiles::WriteAllText("a.dat", "inner");
    // Closes only the inner batch. It returns true although the disk still holds "new a"; the
    // outer commit is the one that writes, so true from a nested commit does not mean the bytes
    // have landed.
    EXPECT_TRUE(PersistentFiles::CommitBatch());
    EXPECT_EQ(readRaw("a.dat"), "new a");
    EXPECT_TRUE(PersistentFiles::CommitBatch());
    EXPECT_EQ(readRaw("a.dat"), "inner");
    EXPECT_FALSE(PersistentFiles::CommitBatch());  // none open
}

TEST_F(EngineStorage, ABatchLeavesAloneTheFilesThatAlreadyHoldTheirBytes) {
    // A write puts a new file in place by renaming, which gives the name another inode, so an
    // unchanged inode shows that the file was left alone. stat follows links, and a missing file
    // gives 0.
    auto inode = [&](const char* name) {
        struct stat st {};
        return ::stat((fs::path(dir) / name).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    for (const char* name : {"same.dat", "changed.dat", "edited.dat"}) ASSERT_TRUE(PersistentFiles::WriteAllText(name, "v1"));
    // The game last wrote "v1" here and is about to write "v1" again. Comparing with what it
    // remembers would skip the write and leave the edited text.
    writeRaw("edited.dat", "by hand");  // the folder, not what the game last wrote, is what counts
    // Read through the link, the bytes already match "v1", so comparing contents alone would leave
    // the link standing.
    fs::create_symlink(fs::path(dir) / "same.dat", fs::path(dir) / "link.dat");
    ino_t same = inode("same.dat");
    struct Case {
        const char* name;
        const char* text;
        bool kept;  // the file itself, not a new one renamed over it
    };
    const Case cases[] = {{"same.dat", "v1", true},
                          {"changed.dat", "v2", false},
                          {"edited.dat", "v1", false},
                          {"link.dat", "v1", false},  // a link is replaced, never written through
                          {"new.dat", "v1", false}};
    PersistentFiles::BeginBatch();
    for (const Case& c : cases) PersistentFiles::WriteAllText(c.name, c.text);
    ASSERT_TRUE(PersistentFiles::CommitBatch());
    for (const Case& c : cases) {
        EXPECT_EQ(readRaw(c.name), c.text) << c.name;
        EXPECT_FALSE(fs::is_symlink(fs::path(dir) / c.name)) << c.name;
    }
    EXPECT_EQ(inode("same.dat"), same);
    // Nothing to change: no record, no file touched.
    std::map<std::string, ino_t> before;
    // By now all five names are plain files holding their text, the former link included, so the
    // same batch again must keep every inode.
    for (const Case& c : cases) before[c.name] = inode(c.name);
    PersistentFiles::BeginBatch();
    for (const Case& c : cases) PersistentFiles::WriteAllText(c.name, c.text);
    ASSERT_TRUE(PersistentFiles::CommitBatch());
    for (const Case& c : cases) EXPECT_EQ(inode(c.name), before[c.name]) << c.name;
    EXPECT_FALSE(fs::exists(fs::path(dir) / PersistentFiles::kBatchRecordName));
}

// A batch remembers what it left and found, but the folder is what counts:
// a file changed or replaced by hand since is written again.
TEST_F(EngineStorage, ABatchWritesAgainWhatWasChangedByHandSinceItLastLooked) {
    struct Case {
        const char* name;
        void (*byHand)(const std::string& path);
    };
    // Each row hides its change differently. Opening with the in flag does not cut the file, so
    // "v9" lands over "v1" in the same file at the same length. The renamed file is another one of
    // equal length. The last row keeps the file but changes its size.
    const Case cases[] = {
        {"inplace.dat", [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::in) << "v9"; }},
        {"replaced.dat",
         [](const std::string& p) {
             std::ofstream(p + ".new", std::ios::binary) << "v8";
             fs::rename(p + ".new", p);
         }},
        {"removed.dat", [](const std::string& p) { fs::remove(p); }},
        {"longer.dat", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "v1 and more"; }},
    };
    // In round 0 the first batch writes the files itself. In round 1 it finds "v1" already there
    // from the round before and has nothing to write, so what it remembers comes from reading.
    // Edits made after either must be noticed.
    for (int round = 0; round < 2; ++round) {  // first seen after landing, then after being read back
        PersistentFiles::BeginBatch();
        for (const Case& c : cases) PersistentFiles::WriteAllText(c.name, "v1");
        ASSERT_TRUE(PersistentFiles::CommitBatch());
        for (const Case& c : cases) c.byHand((fs::path(dir) / c.name).string());
        PersistentFiles::BeginBatch();
        for (const Case& c : cases) PersistentFiles::WriteAllText(c.name, "v1");
        ASSERT_TRUE(PersistentFiles::CommitBatch());
        for (const Case& c : cases) EXPECT_EQ(readRaw(c.name), "v1") << c.name << " round " << round;
    }
}

// Save-all sets the same settings before every fight: the text is made again
// only when a value changed, and is always the text of the values as they are.
TEST_F(EngineStorage, SettingsTextFollowsEveryChangeOfValue) {
    auto saved = [&] {
        SettingsStore::Save();
        return readRaw(SettingsStore::kFileName);
    };
    SettingsStore::SetInt("层数", 3);
    SettingsStore::SetFloat("音量", 0.0f);
    std::string first = saved();
    SettingsStore::SetInt("层数", 3);
    SettingsStore::SetFloat("音量", 0.0f);
    EXPECT_EQ(saved(), first);
    struct Case {
        void (*change)();
        const char* shows;
    };
    // The rows build on each other. Negative zero equals zero under ==, so a plain comparison
    // would miss the first change. The next two keep the number 3 but turn the int into a float
    // and then into text, so the kind has to count as part of the value.
    const Case cases[] = {
        {[] { SettingsStore::SetFloat("音量", -0.0f); }, "-0.0"},
        {[] { SettingsStore::SetFloat("层数", 3.0f); }, "\"float\""},
        {[] { SettingsStore::SetString("层数", "3"); }, "\"3\""},
        {[] { SettingsStore::SetInt("新", 1); }, "\"新\""},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_NE(saved().find(c.shows), std::string::npos) << c.shows;
    }
    SettingsStore::DeleteKey("新");
    EXPECT_EQ(saved().find("新"), std::string::npos);
    // A value read from a file, in another order or kind of number, is written as put makes it.
    writeRaw(SettingsStore::kFileName, R"({"层数":{"value":3,"type":"int"}})");
    SettingsStore::Reload();
    // Sets the value the file already gave, so nothing changes, yet the saved text must have the
    // type before the value. Handing back the file's own bytes would keep them the other way
    // round.
    SettingsStore::SetInt("层数", 3);
    std::string text = saved();
    EXPECT_LT(text.find("\"type\""), text.find("\"value\"")) << text;
    SettingsStore::DeleteAll();
    EXPECT_EQ(saved().find("层数"), std::string::npos);
}

// The time away saves before every fight: while landings are held, the newest
// whole save waits in memory (reads see it), and the disk only ever gets whole saves.
TEST_F(EngineStorage, HeldLandingsKeepTheNewestSaveUntilItLands) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "1"));
    ASSERT_TRUE(PersistentFiles::WriteAllText("b.dat", "1"));
    // Makes one whole save as a batch. Deleting b.dat instead of writing it lets a later save undo
    // what an earlier held one would have written.
    auto save = [](const std::string& a, bool deleteB) {
        PersistentFiles::BeginBatch();
        PersistentFiles::WriteAllText("a.dat", a);
        if (deleteB) PersistentFiles::Delete("b.dat");
        else PersistentFiles::WriteAllText("b.dat", a);
        return PersistentFiles::CommitBatch();
    };
    PersistentFiles::HoldLandings(true);
    EXPECT_TRUE(PersistentFiles::HoldingLandings());
    for (const char* v : {"2", "3"}) {
        // A commit during the hold returns true once the save is kept in memory; the disk still
        // shows "1".
        EXPECT_TRUE(save(v, false));
        EXPECT_EQ(PersistentFiles::ReadAllText("a.dat"), v);
        EXPECT_EQ(readRaw("a.dat"), "1");
    }
    EXPECT_TRUE(save("4", true));
    EXPECT_FALSE(PersistentFiles::Present("b.dat"));
    EXPECT_EQ(readRaw("b.dat"), "1");
    // Only the newest save lands: a.dat goes straight from "1" to "4", and b.dat is gone although
    // the saves of "2" and "3" had written it.
    EXPECT_TRUE(PersistentFiles::LandHeld());
    EXPECT_EQ(listing(), (std::set<std::string>{"a.dat"}));
    EXPECT_EQ(readRaw("a.dat"), "4");
    // A write outside a save lands what is kept first, so the kept one never lands over it.
    EXPECT_TRUE(save("5", false));
    // The kept save holds "5" for both files. Landing it first leaves b.dat as "own"; landing it
    // later would turn b.dat back into "5".
    ASSERT_TRUE(PersistentFiles::WriteAllText("b.dat", "own"));
    EXPECT_EQ(readRaw("a.dat"), "5");
    EXPECT_EQ(readRaw("b.dat"), "own");
    // Letting go lands the rest; then saves land at once again.
    EXPECT_TRUE(save("6", false));
    PersistentFiles::HoldLandings(false);
    EXPECT_EQ(readRaw("a.dat"), "6");
    EXPECT_TRUE(save("7", false));
    EXPECT_EQ(readRaw("a.dat"), "7");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineStorage, ABatchWithAFailedWriteLeavesTheOldSetWhole) {
    for (const char* name : {"playerDate.dat", "liveMonster.dat", "skill_space.dat"})
        ASSERT_TRUE(PersistentFiles::WriteAllText(name, std::string("old ") + name));
    // A file cannot be renamed over a folder, so this one name fails while the others could have
    // been written.
    fs::create_directory(fs::path(dir) / "talent_space.dat");  // no file can land there
    PersistentFiles::ResetFailedWrites();
    PersistentFiles::BeginBatch();
    for (const char* name : {"playerDate.dat", "liveMonster.dat", "talent_space.dat", "new.dat"})
        PersistentFiles::WriteAllText(name, std::string("new ") + name);
    PersistentFiles::Delete("skill_space.dat");
    std::string why;
    EXPECT_FALSE(PersistentFiles::CommitBatch(&why));
    EXPECT_NE(why.find("talent_space.dat"), std::string::npos) << why;
    // The batch fails as one: it counts as a single failed write, though it held four writes and a
    // delete.
    EXPECT_EQ(PersistentFiles::FailedWrites(), 1);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("原来的存档保持不变"), std::string::npos) << errors.back();
    // The delete did not happen, new.dat did not appear, and no temporary file or record was left
    // behind.
    EXPECT_EQ(listing(), (std::set<std::string>{"playerDate.dat", "liveMonster.dat", "skill_space.dat",
                                                "talent_space.dat"}));
    for (const char* name : {"playerDate.dat", "liveMonster.dat", "skill_space.dat"})
        EXPECT_EQ(readRaw(name), std::string("old ") + name);
}

TEST_F(EngineStorage, ABatchCutOffIsFinishedOrRolledBackAtTheNextStart) {
    using CP = PersistentFiles::CrashPoint;
    // newSet says which set the next start must leave. The record is the turning point: before it
    // is written the old set stays, and from then on the new set is completed. After the first
    // rename one file is already new, so only going forward gives a whole set.
    struct Case {
        CP point;
        bool newSet;
    };
    for (Case c : {Case{CP::beforeRecord, false}, Case{CP::afterRecord, true}, Case{CP::afterFirstRename, true}}) {
        SCOPED_TRACE(int(c.point));
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        // The loop above removed the lock file too, so the lock is let go and taken again on a new
        // one before the round begins.
        restart();
        ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "old a"));
        ASSERT_TRUE(PersistentFiles::WriteAllText("b.dat", "old b"));
        ASSERT_TRUE(PersistentFiles::WriteAllText("gone.dat", "old"));
        PersistentFiles::SimulateCrash(c.point);
        PersistentFiles::BeginBatch();
        PersistentFiles::WriteAllText("a.dat", "new a");
        PersistentFiles::WriteAllText("b.dat", "new b");
        PersistentFiles::Delete("gone.dat");
        // False means only that the commit did not get to its end. In two of the three cases the
        // next start still brings in the new set.
        EXPECT_FALSE(PersistentFiles::CommitBatch());
        PersistentFiles::SimulateCrash(CP::none);

        restart();
        if (c.newSet) {
            EXPECT_EQ(listing(), (std::set<std::string>{"a.dat", "b.dat"}));
            EXPECT_EQ(readRaw("a.dat"), "new a");
            EXPECT_EQ(readRaw("b.dat"), "new b");
        } else {
            EXPECT_EQ(listing(), (std::set<std::string>{"a.dat", "b.dat", "gone.dat"}));
            EXPECT_EQ(readRaw("a.dat"), "old a");
            EXPECT_EQ(readRaw("b.dat"), "old b");
        }
    }
}

// The record is written where recovery reads it: cut short anywhere, it is no
// record, and the save it began rolls back to the set before it.
TEST_F(EngineStorage, ABatchRecordCutShortAnywhereRollsBack) {
    for (const char* name : {"a.dat", "b.dat"}) ASSERT_TRUE(PersistentFiles::WriteAllText(name, "old"));
    PersistentFiles::SimulateCrash(PersistentFiles::CrashPoint::afterRecord);
    PersistentFiles::BeginBatch();
    PersistentFiles::WriteAllText("a.dat", "new");
    PersistentFiles::WriteAllText("b.dat", "new");
    // There is no c.dat, yet the delete is recorded, so the record counts three entries: two
    // writes and one delete.
    PersistentFiles::Delete("c.dat");
    EXPECT_FALSE(PersistentFiles::CommitBatch());
    PersistentFiles::SimulateCrash(PersistentFiles::CrashPoint::none);
    PersistentFiles::ReleaseFolder();
    const std::string record = readRaw(PersistentFiles::kBatchRecordName);
    ASSERT_EQ(PersistentFiles::ParseBatchRecord(record), 3);
    // Tries every shorter beginning, from no bytes up to all but the last, so even the final byte
    // must be needed for the record to count.
    for (size_t n = 0; n < record.size(); ++n)
        ASSERT_EQ(PersistentFiles::ParseBatchRecord(record.substr(0, n)), std::nullopt) << record.substr(0, n);
    // Only the last byte is missing and the temporary files are still there, so nothing but the
    // broken record keeps the new set from landing. After the restart the record and both
    // temporary files are gone.
    writeRaw(PersistentFiles::kBatchRecordName, record.substr(0, record.size() - 1));
    restart();
    EXPECT_EQ(listing(), (std::set<std::string>{"a.dat", "b.dat"}));
    for (const char* name : {"a.dat", "b.dat"}) EXPECT_EQ(readRaw(name), "old") << name;
}

TEST_F(EngineStorage, ADamagedBatchRecordRollsBack) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "old"));
    PersistentFiles::ReleaseFolder();
    // The file the records name as their source really exists, so a record accepted by mistake
    // would have something to rename over a.dat.
    writeRaw(".a.dat.tmp-abcdefghij", "new");
    // In turn: cut off in the middle, a count of 2 with one entry, a target outside the folder, a
    // source that is not a temporary name, and no text at all.
    for (std::string record : {"{\"batch\":[{\"write\":\"a.dat\",\"from\":\".a.dat.tmp-abcdefghij\"}],\"fi"s,
                               "{\"batch\":[{\"write\":\"a.dat\",\"from\":\".a.dat.tmp-abcdefghij\"}],\"files\":2}"s,
                               "{\"batch\":[{\"write\":\"../a.dat\",\"from\":\".a.dat.tmp-abcdefghij\"}],\"files\":1}"s,
                               "{\"batch\":[{\"write\":\"a.dat\",\"from\":\"b.dat\"}],\"files\":1}"s, ""s}) {
        SCOPED_TRACE(record);
        EXPECT_EQ(PersistentFiles::ParseBatchRecord(record), std::nullopt);
    }
    writeRaw(PersistentFiles::kBatchRecordName, "{\"batch\":[{\"write\":\"a.dat\",\"from\":\".a.dat.tmp-abcdefghij\"}],\"fi");
    restart();
    EXPECT_EQ(listing(), std::set<std::string>{"a.dat"});
    EXPECT_EQ(readRaw("a.dat"), "old");
    // A folder in the record's place is no record either, and does not block saving.
    PersistentFiles::ReleaseFolder();
    // The folder has something in it, so a plain remove would fail; it has to go with its contents
    // before a record can be written under that name.
    fs::create_directories(fs::path(dir) / PersistentFiles::kBatchRecordName / "x");
    restart();
    PersistentFiles::BeginBatch();
    PersistentFiles::WriteAllText("a.dat", "new");
    EXPECT_TRUE(PersistentFiles::CommitBatch());
    EXPECT_EQ(listing(), std::set<std::string>{"a.dat"});
    EXPECT_EQ(readRaw("a.dat"), "new");
    // A well-formed record for contrast: one write and one delete match the count of 2. Parsing
    // looks at the text alone, as the temporary file it names is no longer in the folder.
    EXPECT_EQ(PersistentFiles::ParseBatchRecord(
                  "{\"batch\":[{\"write\":\"a.dat\",\"from\":\".a.dat.tmp-abcdefghij\"},{\"delete\":\"b\"}],\"files\":2}"),
              2);
}

}  // namespace
