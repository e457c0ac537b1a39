// Gift codes and run counters: each code pays once, a second try is refused,
// the codes come from the shipped settings and never show in the log or the
// dump, and the counters outlive a scene through "chat.css".
#include <gtest/gtest.h>

#include <filesystem>

#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "ui/login_manager.h"
#include "engine/engine.h"
#include "engine/persistent_files.h"
#include "engine/settings_store.h"
#include "engine/state_probe.h"
#include "meta/reincarnation_manager.h"
#include "scenes/scenes.h"
#include "talents/talent_base.h"
#include "talents/talent_manager.h"
#include "test_support.h"
#include "game/cdk_manager.h"
#include "ui/cheat_manager.h"
#include "ui/ui_manager.h"

namespace {
// The position in this array is the code's id: it picks the file through FileOf and appears there
// as cdkId.
const char* const kCodes[] = {"Qorva418730", "Qorva418741", "Qorva4187952", "Qorva4187963",
                              "Qorva4187974"};

// The scene sits behind a pointer so that a test can replace it while the folders, and the saves
// in them, stay. That is how persistence is checked.
class GiftCodes : public ::testing::Test {
  protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<Scene> s;
    std::vector<std::string> posted;

    void SetUp() override {
        Random::Seed(4);
        newScene();
    }
    // The old scene is destroyed before the new one is built, since the managers' instance
    // pointers are shared. The start type is set before Start, and messages are cleared again at
    // the end so that tests see only their own.
    void newScene() {
        s.reset();
        posted.clear();
        LoginManager::gameType = "开始游戏";
        s = std::make_unique<Scene>();
        s->services().onPost = [this](const std::string& channel, const std::string& text) {
            // Posts on other channels are dropped, which lets the tests compare the whole list
            // exactly.
            if (channel == "message") posted.push_back(text);
        };
        BuildMainScene(*s);
        s->Start();
        s->Frame(1.0f / 60);
        posted.clear();
    }
    CdkManager* cdk() { return CdkManager::instance; }
    CheatManager* counters() { return CheatManager::instance; }
    // Takes the player's route, text field first and then the panel's operation, so reading the
    // input is tested along with the payment.
    void redeem(const std::string& typed) {
        cdk()->inputField->SetText(typed);
        s->operations["GetCdkReward"]();
    }
    // Gene pieces are paid out to random talents, so only the sum over all talents is predictable.
    int pieces() {
        int n = 0;
        for (Entity* e : TalentManager::instance->talent_Space_List)
            n += e->GetComponent<TalentBase>()->talentPiece;
        return n;
    }
};

// Each code is redeemed twice in a row. The first try must pay, count, write its file and show its
// message; the second must change no balance and no counter. Balances are compared with their
// value before the payment, because earlier codes have already added to them.
TEST_F(GiftCodes, EachCodePaysOnceAndIsRefusedTheSecondTime) {
    struct Case {
        int k;
        const char* message;
        int genePieces;
        int reincarnationPieces;
    };
    const Case cases[] = {{0, "兑换500枚随机基因天赋成功！", 500, 0},
                          {1, "兑换500枚随机基因天赋成功！", 500, 0},
                          {2, "兑换1200枚随机基因天赋成功！", 1200, 0},
                          {3, "兑换10枚轮回碎片成功！", 0, 10},
                          {4, "兑换10枚轮回碎片成功！", 0, 10}};
    auto* rm = ReincarnationManager::instance;
    // Grows by one for each paid code and stays put on refusals, so it ends at 5.
    int used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        int before = pieces();
        int reincarnationBefore = rm->reincarnationPiece;
        redeem(kCodes[c.k]);
        EXPECT_EQ(posted, (std::vector<std::string>{c.message}));
        EXPECT_EQ(pieces(), before + c.genePieces);
        EXPECT_EQ(rm->reincarnationPiece, reincarnationBefore + c.reincarnationPieces);
        EXPECT_EQ(counters()->cdKUseTimes, ++used);
        // Each code has a file of its own that records it as used; this file is what refuses the
        // second try.
        auto file = PersistentFiles::ReadAllText(CdkManager::FileOf(c.k));
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, "{\"cdkId\":" + std::to_string(c.k) +
                             ",\"cdkString\":\"\",\"cdkStaste\":\"已经使用\"}");
        EXPECT_EQ(cdk()->兑换结果->text, c.message);

        posted.clear();
        redeem(kCodes[c.k]);
        EXPECT_EQ(posted, (std::vector<std::string>{"已经使用"}));
        EXPECT_EQ(pieces(), before + c.genePieces);
        EXPECT_EQ(rm->reincarnationPiece, reincarnationBefore + c.reincarnationPieces);
        EXPECT_EQ(counters()->cdKUseTimes, used);
        posted.clear();
    }
    // The pieces were saved with the reincarnation data, and the refusal outlives the scene.
    newScene();
    // Codes 3 and 4 paid 10 pieces each, which makes 20.
    EXPECT_EQ(ReincarnationManager::instance->reincarnationPiece, 20);
    redeem(kCodes[0]);
    EXPECT_EQ(posted, (std::vector<std::string>{"已经使用"}));
    // Still five: the refused try in the new scene is not counted.
    EXPECT_EQ(counters()->cdKUseTimes, 5);
}

// Matching is exact to the byte: a space at either end, another letter case, a missing digit or a
// line break all fail. The answer appears only in the panel's label, with no posted message.
TEST_F(GiftCodes, AnythingButTheExactCodeMatchesNothing) {
    for (std::string typed :
         {std::string(kCodes[0]) + " ", std::string(" ") + kCodes[0], std::string("qorva418730"),
          std::string("Qorva41873"), std::string(""), std::string("Qorva418730\n")}) {
        SCOPED_TRACE(typed);
        redeem(typed);
        EXPECT_TRUE(posted.empty());
        EXPECT_EQ(cdk()->兑换结果->text, "口令无效");
    }
    EXPECT_EQ(counters()->cdKUseTimes, 0);
    // A failed try must leave no file behind, as a file would block the real code later.
    for (int k = 0; k < CdkManager::kCodes; ++k)
        EXPECT_FALSE(PersistentFiles::Present(CdkManager::FileOf(k)));
    // The counters are saved all the same.
    EXPECT_TRUE(PersistentFiles::Exists(CheatManager::CHEAT_DATA));
}

// A code pays only when nothing stands at its file's path. Another state in the file of code 1, or
// a folder in place of the file of code 2, must not count as unused, or damaging a save would earn
// a second payment.
TEST_F(GiftCodes, AFileOfAnotherStateOrAFolderInTheWayPaysNothingAgain) {
    PersistentFiles::WriteAllText(CdkManager::CDK_1, "{\"cdkId\":1,\"cdkStaste\":\"别的\"}");
    std::filesystem::create_directories(PersistentFiles::PathOf(CdkManager::CDK_2));
    int before = pieces();
    redeem(kCodes[1]);
    redeem(kCodes[2]);
    // Only the damaged-save notice of the unreadable one; no payment, no refusal.
    for (auto& p : posted) EXPECT_NE(p.find("存档已损坏"), std::string::npos) << p;
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(counters()->cdKUseTimes, 0);
}

// The codes live only in the shipped settings file: an entry that is missing or unfit
// redeems nothing, and without any code the panel says that redeeming is not possible.
TEST_F(GiftCodes, TheCodesComeOnlyFromTheSettingsFile) {
    struct Case {
        const char* config;  // nullptr: no file
        const char* typed;
        const char* answer;
    };
    // One byte over the limit. This string and longConfig must outlive the table below, which
    // keeps only pointers into them.
    std::string tooLong(CdkManager::kMaxCodeBytes + 1, 'x');
    std::string longConfig = "{\"cdk_0\":\"" + tooLong + "\"}";
    const char* const kPaid = "兑换500枚随机基因天赋成功！";
    const char* const kNone = CdkManager::kNoCodes;
    // The answer tells two failures apart. If at least one usable code is loaded, a wrong entry is
    // called invalid; if none is, as with cut-off JSON, an array, a number, an overlong code or no
    // file, the panel says that redeeming is not possible.
    const Case cases[] = {
        {"{\"cdk_0\":\"新年快乐2027\",\"cdk_1\":\"B\",\"cdk_2\":\"C\",\"cdk_3\":\"D\",\"cdk_4\":"
         "\"E\"}",
         "新年快乐2027", kPaid},
        {"{\"cdk_0\":\"新年快乐2027\"}", kCodes[0], "口令无效"},
        {"{\"cdk_1\":\"only one\"}", kCodes[0], "口令无效"},
        {"{\"cdk_0\":\"\"}", kCodes[0], kNone},
        {"{\"cdk_0\":", kCodes[0], kNone},
        {"[1,2]", kCodes[0], kNone},
        {"{\"cdk_0\":12}", kCodes[0], kNone},
        {longConfig.c_str(), tooLong.c_str(), kNone},
        {nullptr, kCodes[0], kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "(none)");
        std::string text = c.config ? c.config : "";
        // A null pointer means that there is no file, which differs from a file with no text in
        // it.
        cdk()->LoadCodes(c.config ? &text : nullptr);
        // A fresh folder for each case: no code redeemed yet.
        PersistentFiles::Delete(CdkManager::CDK_0);
        posted.clear();
        int before = pieces();
        redeem(c.typed);
        bool paid = std::string(c.answer) == kPaid;
        EXPECT_EQ(posted, paid ? std::vector<std::string>{kPaid} : std::vector<std::string>{});
        EXPECT_EQ(cdk()->兑换结果->text, c.answer);
        // 500 is the payment of code 0, the only one that a case here redeems.
        EXPECT_EQ(pieces() - before, paid ? 500 : 0);
    }
}

// Searches the raw text, so it shows that the codes are present but not which key holds which.
TEST_F(GiftCodes, TheShippedSettingsFileHoldsTheFiveCodes) {
    auto text = Resources::LoadText(CdkManager::kConfigPath);
    ASSERT_TRUE(text);
    for (const char* code : kCodes) EXPECT_NE(text->find(code), std::string::npos);
}

// Loads good and broken settings and redeems right and wrong codes, then searches the captured log
// and the managers' dumps for any trace of them.
TEST_F(GiftCodes, TheCodesNeverReachTheLogOrTheStateDump) {
    std::string custom = "{\"cdk_0\":\"SecretZero1\",\"cdk_1\":\"" + std::string(100, 'y') + "\"}";
    cdk()->LoadCodes(&custom);
    // Cut off inside the code itself, so a parse error that quotes its input would give the code
    // away.
    std::string bad = "{\"cdk_0\":\"SecretZero1";
    cdk()->LoadCodes(&bad);
    // Loaded again after the broken text, so that the tries below run against usable settings.
    cdk()->LoadCodes(&custom);
    // The second round covers the refusal of a used code. The shipped codes are wrong entries
    // under these settings, and typed text must not show up either.
    for (int round = 0; round < 2; ++round)
        for (const char* code : {"SecretZero1", kCodes[1], kCodes[2], kCodes[3]}) redeem(code);
    std::string dump;
    for (auto* c : s->components()) {
        std::string type = c->TypeName();
        // Keeps the types whose name ends in "Manager" and is longer than that word; the length
        // test also keeps size() - 7 from wrapping below zero.
        if (type.size() > 7 && type.compare(type.size() - 7, 7, "Manager") == 0)
            dump += probe::DumpComponent(c).dump();
    }
    // Proves that the dump holds the counters; an empty dump would pass the searches below without
    // showing anything.
    EXPECT_NE(dump.find("cdKUseTimes"), std::string::npos);
    // The second entry is the shared beginning of the shipped codes, so one search covers them
    // all.
    for (const std::string& secret : {std::string("SecretZero1"), std::string("Qorva")}) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
        for (auto& line : log.debug) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (auto& line : log.errors) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(GiftCodes, TheCountersOutliveTheSceneAndGoIntoTheVictoryCode) {
    counters()->cdKUseTimes = 3;
    counters()->cheat = 1;
    counters()->gamePass = 7;
    counters()->SaveCheat();
    auto file = PersistentFiles::ReadAllText(CheatManager::CHEAT_DATA);
    ASSERT_TRUE(file);
    EXPECT_EQ(
        file->rfind("{\"cdKUseTimes\":3,\"cheat\":1,\"gamePass\":7,\"reincarnationPiece\":0,", 0),
        0u);
    // The number of wins is also copied to the settings store, apart from the counter file.
    EXPECT_EQ(SettingsStore::GetInt(CheatManager::kCopyGamePass), 7);

    newScene();  // a new game loads the counters at its start
    EXPECT_EQ(counters()->cdKUseTimes, 3);
    EXPECT_EQ(counters()->gamePass, 7);
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    std::string code = player->CreateSerialNumber();
    auto colon = [&](size_t from) { return code.find(':', from); };
    // The serial number carries three values, each after a colon: the first two end at a bar and
    // the last runs to the end. In a text shaped like "p:3|q:1|r:7" the cuts give 3, 1 and 7, in
    // the order codes used, cheat, wins.
    size_t a = colon(0), b = colon(a + 1), c = colon(b + 1);
    EXPECT_EQ(code.substr(a + 1, code.find('|') - a - 1), "3");
    EXPECT_EQ(code.substr(b + 1, code.find('|', b) - b - 1), "1");
    EXPECT_EQ(code.substr(c + 1), "7");
}

// Cut-off JSON and valid JSON that is not an object both leave the counters in memory as they
// were. In a readable file each value is judged alone: -5 and -1 become 0 while 9 is kept.
TEST_F(GiftCodes, ADamagedCounterFileKeepsTheCountersAndNegativesBecomeZero) {
    counters()->cdKUseTimes = 2;
    counters()->gamePass = 4;
    for (const char* bad : {"{\"cdKUseTimes\":", "[]", "\"x\""}) {
        PersistentFiles::WriteAllText(CheatManager::CHEAT_DATA, bad);
        counters()->LoadCheat();
        EXPECT_EQ(counters()->cdKUseTimes, 2) << bad;
        EXPECT_EQ(counters()->gamePass, 4) << bad;
    }
    PersistentFiles::WriteAllText(CheatManager::CHEAT_DATA,
                                  "{\"cdKUseTimes\":-5,\"cheat\":-1,\"gamePass\":9}");
    counters()->LoadCheat();
    EXPECT_EQ(counters()->cdKUseTimes, 0);
    EXPECT_EQ(counters()->cheat, 0);
    EXPECT_EQ(counters()->gamePass, 9);
}

TEST_F(GiftCodes, TheGiftCodePanelOpensFromTheSettingsAndCloses) {
    auto* ui = UIManager::instance;
    s->operations["打开设置页面"]();
    Entity* opener = ui->设置页面->Find("口令兑换");
    ASSERT_NE(opener, nullptr);
    // Clicks the real button instead of calling the operation, so its wiring is tested too.
    opener->GetComponent<Button>()->Click();
    // activeInHierarchy also needs the parents to be active, so it shows that the panel can be
    // seen, not just that its own flag is set.
    EXPECT_TRUE(ui->口令兑换界面->activeInHierarchy());
    s->operations["关闭口令兑换界面"]();
    EXPECT_FALSE(ui->口令兑换界面->activeInHierarchy());
}
}  // namespace
