#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/ui.h"

// Shows and hides the full-screen panels and keeps the one-touch-panel flag.
class UIManager : public Manager<UIManager> {
    COMPONENT(UIManager)
public:
    // Stored once the tutorial has been read: later games do not open it by themselves.
    static constexpr const char* kTutorialSeenKey = "新手指引已读";
    bool is_open = false;
    Entity* 设置页面 = nullptr;
    Entity* 确认开始新游戏界面 = nullptr;
    Entity* 确认保存游戏界面 = nullptr;
    Entity* 确认读取游戏界面 = nullptr;
    Entity* 游戏结束界面 = nullptr;
    Entity* 新手指引界面 = nullptr;
    Entity* 遗物图鉴界面 = nullptr;
    Entity* 口令兑换界面 = nullptr;
    Entity* 音效设置界面 = nullptr;
    Entity* 地城石柱界面 = nullptr;
    Entity* 难度选择界面 = nullptr;
    Entity* 梦境模式界面 = nullptr;
    Entity* 新王加冕界面 = nullptr;
    Text* 新王加冕代码 = nullptr;
    Text* 新王加冕解释 = nullptr;
    Entity* 拟态空间 = nullptr;
    Entity* 技能空间 = nullptr;
    Entity* 轮回空间 = nullptr;
    Entity* 遗物商店 = nullptr;
    // Under the new-game panels while one is open: they are answered before
    // the game behind can be touched.
    Entity* 新游戏遮罩 = nullptr;

    void Awake() override { RegisterSingleton(); }

    void 打开设置页面();
    void 关闭设置页面();
    void 打开拟态空间();
    void 关闭拟态空间();
    void 打开技能空间();
    void 关闭技能空间();
    void 打开轮回空间();
    void 关闭轮回空间();
    void 打开遗物商店();
    void 关闭遗物商店();
    void 打开确认开始新游戏界面();
    void 关闭确认开始新游戏界面();
    void 打开确认保存游戏界面();
    void 关闭确认保存游戏界面();
    void 打开确认读取游戏界面();
    void 关闭确认读取游戏界面();
    void 打开游戏结束界面();
    void 关闭游戏结束界面();
    void 打开新手指引界面();
    void 关闭新手指引界面();
    void 打开遗物图鉴界面();
    void 关闭遗物图鉴界面();
    void 打开口令兑换界面();
    void 关闭口令兑换界面();
    void 打开音效设置界面();
    void 关闭音效设置界面();
    // The game names the defeated king and counts the devourer's layers.
    void 打开新王加冕界面(const std::string& kingName, float devourerLayers);
    void 关闭新王加冕界面();
    void 打开地城石柱界面();
    void 关闭地城石柱界面();
    void 打开难度选择界面();
    void 关闭难度选择界面();
    void 打开梦境模式界面();
    void 关闭梦境模式界面();
    void 复制新王加冕序列号();
    // Closes the control column's panels but `keep` (settings, spaces, shop).
    void 只留一个面板(Entity* keep);
    // Shows the new-game shade while a new-game panel is open.
    void 刷新新游戏遮罩();
    // A new game's panels, shown one at a time in the order given; closing one
    // (or one still waiting) shows the next.
    void 依次打开新游戏面板(const std::vector<Entity*>& panels);
    // True while a touch would open a panel over another or over a new-game panel.
    bool 触碰被挡住() const;
    void SetCanvasScale(Entity* canvas);

    void Reflect(FieldVisitor& v) override;

private:
    std::vector<Entity*> 待开新游戏面板_;
    bool 新游戏面板开着() const;
    void 新游戏面板已答(Entity* panel);
};
