#include "game/rewarded_video.h"

#include <cmath>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "ui/audio_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

// Set by the build (CMake cache variables); these are only the fallbacks.
#ifndef SLIME_AD_APP_ID
#define SLIME_AD_APP_ID ""
#endif
#ifndef SLIME_AD_GEM_PLACEMENT
#define SLIME_AD_GEM_PLACEMENT ""
#endif
#ifndef SLIME_AD_REVIVE_PLACEMENT
#define SLIME_AD_REVIVE_PLACEMENT ""
#endif

const char* test::AppId() {
    return SLIME_AD_APP_ID;
}
const char* test::GemPlacement() {
    return SLIME_AD_GEM_PLACEMENT;
}
const char* test::RevivePlacement() {
    return SLIME_AD_REVIVE_PLACEMENT;
}

// ---- the stand-in video ----

// Sixty steps of 1/60 s add up to a hair under a second.
constexpr float kSlack = 1e-3f;

// With 时长 at 5 this turns true from about 4.999, so rounding in the summed frames can't cost the
// reward.
bool 视频替身::已看完() const {
    return 已播放 >= 时长 - kSlack;
}

// Init only logs here, and method names other than Init and Show are ignored.
void 视频替身::Call(const std::string& method, const std::vector<std::string>& args) {
    std::string joined;
    for (auto& a : args) joined += (joined.empty() ? "" : ", ") + a;
    if (method == "Init") {
        Log::Debug("没有广告插件，用游戏内的替身视频 (" + joined + ")");
    } else if (method == "Show") {
        show(args.empty() ? std::string() : args.front());
    }
}

void 视频替身::show(const std::string& placement) {
    if (播放中 || !画面) return;  // one video at a time
    播放中 = true;
    已播放 = 0;
    // The count of seconds left is never negative, so -1 makes the first refresh write the texts.
    shownLeft_ = -1;
    // Kept so that closing restores the speed the game had, not simply 1.
    pausedScale_ = time().timeScale;
    time().timeScale = 0;
    if (广告位文字)
        广告位文字->text = "广告位：" + (placement.empty() ? std::string("（未设置）") : placement);
    画面->SetActive(true);
    refresh();
}

void 视频替身::Update() {
    if (!播放中) return;
    // Unscaled time is needed because timeScale is 0 during the video; the cap keeps the bar from
    // passing full after a long frame.
    已播放 = std::min(时长, 已播放 + time().unscaledDeltaTime);
    refresh();
}

void 视频替身::refresh() {
    if (进度) 进度->fillAmount = 时长 > 0 ? 已播放 / 时长 : 1;
    // Rounded up to whole seconds: at 时长 5, 0 played shows 5, 1 played shows 4 and 4.5 played
    // shows 1. 0 appears only once the video counts as watched.
    int left = 已看完() ? 0 : int(std::ceil(时长 - 已播放 - kSlack));
    if (left == shownLeft_) return;
    shownLeft_ = left;
    if (倒计时)
        倒计时->text =
            left > 0 ? Format("视频播放中……还剩 {0} 秒", left) : "视频已看完，关闭即可领取奖励！";
    if (关闭文字) 关闭文字->text = left > 0 ? "跳过（没有奖励）" : "关闭并领取奖励";
}

void 视频替身::关闭视频() {
    if (!播放中) return;
    // Cleared before the callback, so a second close returns early and can't pay again, though 已播放
    // keeps its value until the next show.
    播放中 = false;
    if (画面) 画面->SetActive(false);
    time().timeScale = pausedScale_;
    if (已看完() && OnReward) OnReward();
}

void 视频替身::Reflect(FieldVisitor& v) {
    FIELD(时长);
    FIELD(已播放);
    FIELD(播放中);
    METHOD(关闭视频);
}

// ---- the bridge ----

void test::Awake() {
    // The platform's plug-in where there is one, else the game's own stand-in.
    IAdBridge* plugin = scene().services().ads;
    ao = plugin && (plugin->IsPlugin() || !替身) ? plugin : 替身;
    if (!ao) return;
    ao->OnReward = [this] { OnReward(); };
    if (initBtn) initBtn->AddListener([this] { ao->Call("Init", {"xiaomi", AppId()}); });
    if (观看视频获得宝石)
        观看视频获得宝石->AddListener([this] { ao->Call("Show", {GemPlacement()}); });
    if (观看视频复活) 观看视频复活->AddListener([this] { ao->Call("Show", {RevivePlacement()}); });
}

void test::Start() {
    // Pressed once by the program: the button itself stays hidden.
    if (initBtn)
        for (auto handlers = initBtn->onClick; auto& h : handlers) h();
}

// The callback captures this component, so it must not stay behind in a bridge that lives longer.
void test::OnDestroy() {
    if (ao) ao->OnReward = nullptr;  // the plug-in outlives the scene
}

void test::OnReward() {
    auto* fm = FightManager::instance;
    if (VideoEvent_ID == 1) {
        if (auto* ui = UIManager::instance) {
            ui->关闭游戏结束界面();
            ui->is_open = false;
        }
        if (!fm) return;
        // Leaves the game-over state, as LoadAll does for a revived player, so that battles may
        // start again.
        fm->fightType = FightType::fightEnd;
        Entity* player = fm->Player;
        auto* unit = player ? player->GetComponent<FightUnit>() : nullptr;
        if (!unit) return;
        // A held 骨棒 gains 10 levels; otherwise relic 18 is added with 10.
        if (auto* bone = RelicsManager::Held("骨棒", unit)) {
            if (RelicsManager::instance) RelicsManager::instance->RaiseLevel(unit, bone, 10);
        } else if (RelicsManager::instance)
            RelicsManager::instance->AddRelicsAndLv(18, player, 10);
        // Refilled last, so the maxima are read after the relic step.
        unit->Hp = unit->MaxHp;
        unit->Mp = unit->MaxMp;
    } else if (VideoEvent_ID == 0) {
        // The sum stops at the type's limit instead of overflowing. The message below spells out
        // its own 300, so change both together.
        if (GameManager::instance) AddSaturating(GameManager::instance->gemstone, 300);
        PlayEffect(4);
        if (MesManager::instance)
            MesManager::instance->mes_box("恭喜获得<color=purple> 300宝石 </color> !");
    }
}

void test::Reflect(FieldVisitor& v) {
    FIELD(VideoEvent_ID);
    METHOD(宝石视频ID_0);
    METHOD(复活视频ID_1);
    METHOD(OnReward);
}
