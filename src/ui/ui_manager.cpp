#include "ui/ui_manager.h"

#include "core/data_records.h"
#include "core/game_manager.h"
#include "core/run_place.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/text_format.h"
#include "ui/audio_manager.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"

namespace {
void show(Entity* p) {
    if (p) p->SetActive(true);
}
void hide(Entity* p) {
    if (p) p->SetActive(false);
}
// The sliders' volumes are stored, then both players take them from the store.
// (Saving a second time, as the sound panel once did, would write the same file again.)
void applyVolumes() {
    if (AudioManager::instance) AudioManager::instance->SaveVolume();
    if (GameManager::instance) GameManager::instance->读取背景音乐大小();
    if (AudioManager::instance) AudioManager::instance->读取游戏音效大小();
}
}  // namespace

// The panels the control column opens are one at a time: each is drawn in
// its own place of the stack, so one opened over another could open under it
// and seem to do nothing.
void UIManager::只留一个面板(Entity* keep) {
    if (设置页面 != keep && 设置页面 && 设置页面->activeSelf) 关闭设置页面();
    if (遗物商店 != keep) 关闭遗物商店();
    for (Entity* p : {拟态空间, 技能空间, 轮回空间})
        if (p != keep) hide(p);
}

void UIManager::打开设置页面() {
    只留一个面板(设置页面);
    show(设置页面);
}
void UIManager::关闭设置页面() {
    if (确认开始新游戏界面 && 确认开始新游戏界面->activeSelf) return;
    applyVolumes();
    hide(设置页面);
    // What was opened from the settings goes with them, never left over the game.
    for (Entity* p : {口令兑换界面, 音效设置界面, 确认保存游戏界面, 确认读取游戏界面}) hide(p);
}
void UIManager::打开拟态空间() {
    只留一个面板(拟态空间);
    show(拟态空间);
}
void UIManager::关闭拟态空间() { hide(拟态空间); }
void UIManager::打开技能空间() {
    只留一个面板(技能空间);
    show(技能空间);
}
void UIManager::关闭技能空间() { hide(技能空间); }
void UIManager::打开轮回空间() {
    只留一个面板(轮回空间);
    show(轮回空间);
}
void UIManager::关闭轮回空间() { hide(轮回空间); }
void UIManager::打开遗物商店() {
    只留一个面板(遗物商店);
    show(遗物商店);
}
void UIManager::关闭遗物商店() {
    hide(遗物商店);
    hide(遗物图鉴界面);  // opened from the shop, it goes with it
}
void UIManager::打开确认开始新游戏界面() { show(确认开始新游戏界面); }
void UIManager::关闭确认开始新游戏界面() { hide(确认开始新游戏界面); }
void UIManager::打开确认保存游戏界面() { show(确认保存游戏界面); }
void UIManager::关闭确认保存游戏界面() { hide(确认保存游戏界面); }
void UIManager::打开确认读取游戏界面() { show(确认读取游戏界面); }
void UIManager::关闭确认读取游戏界面() { hide(确认读取游戏界面); }
void UIManager::打开游戏结束界面() {
    // Only the panel's own choices answer now: what lay open over the game goes.
    只留一个面板(nullptr);
    if (MesManager::instance) MesManager::instance->关闭所有弹窗();
    show(游戏结束界面);
}
void UIManager::关闭游戏结束界面() { hide(游戏结束界面); }
void UIManager::打开新手指引界面() {
    show(新手指引界面);
    刷新新游戏遮罩();
}
void UIManager::关闭新手指引界面() {
    // Read once, it no longer opens by itself; the settings keep a way back to it.
    if (新手指引界面 && 新手指引界面->activeSelf && !SettingsStore::HasKey(kTutorialSeenKey)) {
        SettingsStore::SetInt(kTutorialSeenKey, 1);
        SettingsStore::Save();
    }
    hide(新手指引界面);
    新游戏面板已答(新手指引界面);
}
void UIManager::打开遗物图鉴界面() { show(遗物图鉴界面); }
void UIManager::关闭遗物图鉴界面() { hide(遗物图鉴界面); }
void UIManager::打开口令兑换界面() { show(口令兑换界面); }
void UIManager::关闭口令兑换界面() { hide(口令兑换界面); }
void UIManager::打开音效设置界面() { show(音效设置界面); }
void UIManager::关闭音效设置界面() {
    applyVolumes();
    hide(音效设置界面);
}
void UIManager::打开地城石柱界面() {
    show(地城石柱界面);
    刷新新游戏遮罩();
}
void UIManager::关闭地城石柱界面() {
    hide(地城石柱界面);
    新游戏面板已答(地城石柱界面);
}
void UIManager::打开难度选择界面() {
    show(难度选择界面);
    刷新新游戏遮罩();
}
void UIManager::关闭难度选择界面() {
    hide(难度选择界面);
    新游戏面板已答(难度选择界面);
}
void UIManager::打开梦境模式界面() {
    show(梦境模式界面);
    刷新新游戏遮罩();
}
void UIManager::关闭梦境模式界面() {
    hide(梦境模式界面);
    新游戏面板已答(梦境模式界面);
}
void UIManager::关闭新王加冕界面() { hide(新王加冕界面); }

void UIManager::打开新王加冕界面(const std::string& kingName, float devourerLayers) {
    show(新王加冕界面);
    RunPlace* map = RunPlace::live;
    if (!map || map->魔王ID < 99) return;  // the summary keeps its old text
    if (新王加冕解释)
        新王加冕解释->text = "恭喜，击败" + kingName +
                             "！\n获得5000随机基因碎片,奖励已经自动发放！\n除拟态空间存档，其他存档全部消失！！" +
                             Format("\n吞噬者层数：{0}！", devourerLayers);
    if (auto* cheat = CheatManager::instance; cheat && 新王加冕解释)
        新王加冕解释->text += Format("\n总通关次数：{0}", cheat->gamePass);
    if (auto* rm = ReincarnationProgress::live; rm && 新王加冕解释)
        新王加冕解释->text +=
            Format("\n新手难度通关次数：<color='#5FFF62'>{0}</color>", rm->新手_gamePass) +
            // Black and deep blue would vanish on the dark panel: the easy count is drawn
            // light grey, the hard one a lighter blue.
            Format("\n简单难度通关次数：<color='#D8D8D8'>{0}</color>", rm->简单_gamePass) +
            Format("\n普通难度通关次数：<color='#FF7777'>{0}</color>", rm->普通_gamePass) +
            Format("\n困难难度通关次数：<color='#6C8CFF'>{0}</color>", rm->困难_gamePass) +
            Format("\n恶梦难度通关次数：<color='#FF96F7'>{0}</color>", rm->恶梦_gamePass) +
            Format("\n地狱难度通关次数：<color='#FF0000'>{0}</color>", rm->地狱_gamePass);
}

bool UIManager::新游戏面板开着() const {
    for (Entity* p : {新手指引界面, 地城石柱界面, 难度选择界面, 梦境模式界面})
        if (p && p->activeSelf) return true;
    return false;
}

void UIManager::刷新新游戏遮罩() {
    bool open = 新游戏面板开着();
    if (新游戏遮罩 && 新游戏遮罩->activeSelf != open) 新游戏遮罩->SetActive(open);
}

// Stacked, the panels cover each other's texts and buttons: each comes whole,
// on the shade, when the one before it is answered.
void UIManager::依次打开新游戏面板(const std::vector<Entity*>& panels) {
    for (Entity* p : panels)
        if (p) 待开新游戏面板_.push_back(p);
    新游戏面板已答(nullptr);
}

void UIManager::新游戏面板已答(Entity* panel) {
    // A panel closed before its turn (a script answers in any order) is not shown after.
    std::erase(待开新游戏面板_, panel);
    if (!新游戏面板开着() && !待开新游戏面板_.empty()) {
        show(待开新游戏面板_.front());
        待开新游戏面板_.erase(待开新游戏面板_.begin());
    }
    刷新新游戏遮罩();
    // The last one answered: a cell the slime arrived on under the shade (a
    // lord on its start) is touched now, not only once it leaves and comes back.
    if (panel && !新游戏面板开着() && 待开新游戏面板_.empty())
        if (auto* slm = SaveLoadManager::instance; slm && slm->Player)
            scene().physics.Retouch(slm->Player->GetComponent<Collider2D>());
}

bool UIManager::触碰被挡住() const { return is_open || 新游戏面板开着(); }

void UIManager::复制新王加冕序列号() {
    scene().services().clipboard->SetText(新王加冕代码 ? 新王加冕代码->text : "");
    if (MesManager::instance) MesManager::instance->mes_box("<color=red>复制成功！</color>");
}

void UIManager::SetCanvasScale(Entity* canvas) {
    // Label canvases match the 1920 x 1080 reference by height; the front ends
    // draw every canvas that way, so marking it is all there is to do.
    if (canvas && !canvas->GetComponent<Canvas>()) canvas->AddComponent<Canvas>();
}

void UIManager::Reflect(FieldVisitor& v) {
    FIELD(is_open);
    FIELD(设置页面);
    FIELD(游戏结束界面);
    FIELD(新手指引界面);
    FIELD(地城石柱界面);
    FIELD(难度选择界面);
    FIELD(梦境模式界面);
    FIELD(新王加冕界面);
    FIELD(新王加冕代码);
    FIELD(新王加冕解释);
}
