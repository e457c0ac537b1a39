// Music and effects of the main scene, heard through the silent audio that
// keeps its calls; the volumes of the sound panel, stored and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "map/tiles.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/audio_manager.h"
#include "ui/ui_manager.h"

namespace {
// Each test runs the real main scene against a recording audio device. Open() rebuilds the scene
// and refreshes am, gm and ui, so a pointer kept from before a second Open() is stale.
class AudioTest : public ::testing::Test {
  protected:
    GameFolders folders;
    LogCapture log;
    NullAudio audio;
    Services services;
    // Declared after audio and services so that it is destroyed before them: the scene holds a
    // pointer to services, and its teardown still stops the music.
    std::unique_ptr<Scene> s;
    AudioManager* am = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        services.audio = &audio;
        Open();
    }
    // A fresh main scene, as a new start of the game.
    void Open() {
        // The old scene goes before Clear(), so the calls of its teardown are not counted.
        // Assigning over it instead would build the new scene while the old one and its singleton
        // managers were still alive.
        s.reset();
        audio.Clear();
        Random::Seed(3);
        LoginManager::gameType = "开始游戏";
        s = std::make_unique<Scene>(1, &services);
        BuildMainScene(*s);
        s->Start();
        s->Frame(1.0f / 60);
        am = AudioManager::instance;
        gm = GameManager::instance;
        ui = UIManager::instance;
        ASSERT_NE(am, nullptr);
        ASSERT_NE(am->bgmSource, nullptr);
    }
    // Returns a copy, leaving out the music calls; it covers what was played since the last
    // Open().
    std::vector<NullAudio::Call> effects() const {
        std::vector<NullAudio::Call> out;
        for (auto& c : audio.calls())
            if (c.what == "effect") out.push_back(c);
        return out;
    }
    Entity* player() const { return FightManager::instance->Player; }
    Entity* aMonster() const {
        auto& live = MonsterManager::instance->live_mon_List;
        return live.empty() ? nullptr : live.front();
    }
    // Puts the tile component on an entity of its own, so a test can call the tile's action
    // without walking the player onto it.
    template <class T>
    T* tile() {
        Entity* e = s->CreateEntity("测试地砖");
        return e->AddComponent<T>();
    }
};
}  // namespace

TEST_F(AudioTest, EachEffectPlaysWhereTheGameSaysItDoes) {
    struct Case {
        int index;
        const char* when;
        std::function<void()> act;
    };
    // The actions look up player() and the managers when they run, not when the table is built, so
    // each works on the scene opened just before it.
    const Case cases[] = {
        {0, "the world stops time",
         [&] {
             RelicsManager::instance->AddRelics(0, player());
             s->Frame(0);
             Entity* r = RelicsManager::instance->findRelicsEntityByName("世界", player());
             ASSERT_NE(r, nullptr);
             r->GetComponent<R0_世界>()->释放遗物_世界(player(), aMonster());
         }},
        {1, "the crimson king turns life back",
         [&] {
             RelicsManager::instance->AddRelics(1, player());
             s->Frame(0);
             auto* king = RelicsManager::instance->findRelicsEntityByName("绯红之王", player())
                              ->GetComponent<R1_绯红之王>();
             king->释放遗物_绯红之王(player(), aMonster());
             // Life changes between the release and aaaa(), so there is a loss to turn back.
             player()->GetComponent<FightUnit>()->Hp -= 10;
             king->aaaa();
         }},
        {2, "a new floor is built",
         [&] {
             for (Entity* m : MonsterManager::instance->live_mon_List)
                 m->GetComponent<FightUnit>()->isLock = "no";
             MapManager::instance->GoToNextLayers();
             ASSERT_EQ(MapManager::instance->map_layers, 2);
         }},
        {3, "a chest is opened", [&] { tile<宝箱>()->解锁宝箱(); }},
        {4, "the player levels up",
         [&] {
             auto* p = player()->GetComponent<PlayerUnit>();
             ASSERT_EQ(p->LV, 1);
             // Exactly the needed experience is enough; the level rises from 1 to 2 in the next
             // frame, not at the assignment.
             p->Exp = p->needExp;
             s->Frame(1.0f / 60);
             ASSERT_EQ(p->LV, 2);
         }},
        {5, "ore is mined", [&] { tile<矿石>()->开采矿石(); }},
        {6, "the player drinks from a fountain", [&] { tile<祝福之泉>()->饮用祝福之泉(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // A fresh scene empties the record, so the single effect expected below belongs to this
        // case alone. A failed ASSERT inside an action leaves only that action, and the checks
        // here still run.
        Open();
        c.act();
        auto played = effects();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clip, am->查找音效(c.index));
        EXPECT_EQ(played[0].volume, 1.0f) << "the effects player's own volume, with nothing stored";
    }
    // Seven different clips, each a shipped file.
    std::set<std::string> clips(am->音效列表.begin(), am->音效列表.end());
    // The set merges duplicates: if two of seven indexes shared a clip, the size would be 6.
    EXPECT_EQ(clips.size(), 7u);
    for (auto& clip : clips)
        EXPECT_TRUE(std::filesystem::exists(std::string(SLIME_SOURCE_DATA) + "/" + clip + ".wav"));
}

TEST_F(AudioTest, TheMusicLoopsFromTheStartAndStopsWithTheScene) {
    EXPECT_EQ(audio.music, "Sounds/BGM/bgm");
    EXPECT_TRUE(std::filesystem::exists(std::string(SLIME_SOURCE_DATA) + "/Sounds/BGM/bgm.wav"));
    ASSERT_FALSE(audio.calls().empty());
    EXPECT_EQ(audio.calls().front().what, "music");
    EXPECT_TRUE(audio.calls().front().loop);
    EXPECT_EQ(audio.musicVolume, 0.5f) << "the music source's own volume, with nothing stored";
    // Destroying the scene is enough to end the music; the audio object outlives it and can still
    // be asked.
    s.reset();
    EXPECT_EQ(audio.music, "");
}

TEST_F(AudioTest, TwoEffectsInOneFrameBothPlay) {
    am->playEffectByIndex(3);
    am->playEffectByIndex(5);
    auto played = effects();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "Sounds/Effect/chest");
    EXPECT_EQ(played[1].clip, "Sounds/Effect/ore");
    // An index outside the list is refused, not played.
    am->playEffectByIndex(7);
    am->playEffectByIndex(-1);
    // The list's indexes run from 0 to 6, so 7 is just past the end and -1 just before it; neither
    // adds a call.
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_TRUE(log.HasError("没有这个音效"));
}

TEST_F(AudioTest, TheSoundPanelStoresBothVolumesAndTheNextStartReadsThem) {
    EXPECT_FALSE(SettingsStore::HasKey("游戏音效大小"));
    s->operations["打开设置页面"]();
    s->operations["打开音效设置界面"]();
    ASSERT_TRUE(ui->音效设置界面->activeInHierarchy());
    // The two values differ, so swapped settings would show, and both are exact in binary, so they
    // can be compared with EXPECT_EQ.
    am->背景音乐->SetValue(0.25f);
    am->游戏音效->SetValue(0.75f);
    EXPECT_EQ(audio.musicVolume, 0.25f) << "the music follows the slider while it moves";
    // Closing writes both sliders to the store, then has each manager read its volume back, which
    // is why the store and the managers are both checked.
    s->operations["关闭音效设置界面"]();
    EXPECT_FALSE(ui->音效设置界面->activeSelf);
    EXPECT_TRUE(ui->设置页面->activeSelf) << "back on the settings panel";
    EXPECT_EQ(SettingsStore::GetFloat("背景音乐大小"), 0.25f);
    EXPECT_EQ(SettingsStore::GetFloat("游戏音效大小"), 0.75f);
    EXPECT_EQ(gm->背景音乐大小, 0.25f);
    EXPECT_EQ(am->游戏音效大小, 0.75f);
    am->playEffectByIndex(2);
    EXPECT_EQ(effects().back().volume, 0.75f);

    // Written to the file, so a new start of the game reads them back.
    SettingsStore::Reload();
    // The reload comes first because the store outlives the scene: without it, values still in
    // memory would pass even if the file had never been written.
    Open();
    EXPECT_EQ(am->背景音乐->value, 0.25f);
    EXPECT_EQ(am->游戏音效->value, 0.75f);
    // Despite its name, bgmSource carries the effects volume, 0.75; the music plays at 0.25.
    EXPECT_EQ(am->bgmSource->volume, 0.75f);
    EXPECT_EQ(audio.musicVolume, 0.25f);
    am->playEffectByIndex(6);
    EXPECT_EQ(effects().back().volume, 0.75f);
}

TEST_F(AudioTest, ClosingTheSettingsPanelStoresTheVolumesUnlessANewGameIsBeingConfirmed) {
    am->背景音乐->SetValue(0.4f);
    // The guard in 关闭设置页面 tests this panel for null first, so without an entity here the settings
    // would simply close.
    if (!ui->确认开始新游戏界面) ui->确认开始新游戏界面 = s->CreateEntity("确认开始新游戏界面");
    ui->打开设置页面();
    ui->打开确认开始新游戏界面();
    // Returns early while the confirmation is active, before the volumes are stored or the panel
    // hidden.
    ui->关闭设置页面();
    EXPECT_TRUE(ui->设置页面->activeSelf);
    EXPECT_FALSE(SettingsStore::HasKey("背景音乐大小"))
        << "nothing saved while the new game is being confirmed";
    ui->关闭确认开始新游戏界面();
    ui->关闭设置页面();
    EXPECT_FALSE(ui->设置页面->activeSelf);
    EXPECT_EQ(SettingsStore::GetFloat("背景音乐大小"), 0.4f);
    // The effects slider was never moved, yet its 1.0 is stored too, since closing saves both.
    EXPECT_EQ(SettingsStore::GetFloat("游戏音效大小"), 1.0f);
}

TEST_F(AudioTest, DamagedStoredVolumesNeverReachTheDeviceOutOfRange) {
    // Written straight to the store, past the sliders; on opening, 7 becomes 1 and -3 becomes 0.
    SettingsStore::SetFloat("背景音乐大小", 7.0f);
    SettingsStore::SetFloat("游戏音效大小", -3.0f);
    Open();
    EXPECT_EQ(am->背景音乐->value, 1.0f);
    EXPECT_EQ(am->游戏音效->value, 0.0f);
    EXPECT_EQ(audio.musicVolume, 1.0f);
    am->playEffectByIndex(0);
    // At volume 0 the effect is still played and recorded, not skipped.
    EXPECT_EQ(effects().back().volume, 0.0f);
}

// The sounds ship with the game: mono 16-bit clips, short and small.
TEST(ShippedSounds, AreSmallMonoClips) {
    struct Case {
        const char* file;
        size_t maxBytes;
    };
    const Case cases[] = {{"BGM/bgm.wav", 400 << 10},
                          {"Effect/world.wav", 64 << 10},
                          {"Effect/crimson_king.wav", 64 << 10},
                          {"Effect/new_floor.wav", 64 << 10},
                          {"Effect/chest.wav", 64 << 10},
                          {"Effect/level_up.wav", 64 << 10},
                          {"Effect/ore.wav", 64 << 10},
                          {"Effect/fountain.wav", 64 << 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(SLIME_SOURCE_DATA) + "/Sounds/" + c.file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain WAV header takes 44 bytes, so a longer file holds some sound, and the header
        // reads below stay inside the string.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_LE(bytes.size(), c.maxBytes);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The format chunk must directly follow the RIFF header, or the fixed offsets below would
        // read other data.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        auto u16 = [&](size_t at) {
            // Little-endian; the uint8_t cast keeps bytes of 128 and up from turning negative.
            // Bytes 0x80 0x3E give 128 + 62 * 256 = 16000.
            return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8;
        };
        EXPECT_EQ(u16(20), 1u) << "PCM";
        EXPECT_EQ(u16(22), 1u) << "mono";
        EXPECT_EQ(u16(34), 16u) << "16-bit";
        // The rate is a 32-bit field, joined from its low and high halves.
        unsigned rate = u16(24) | u16(26) << 16;
        EXPECT_LE(rate, 16000u);
    }
}
