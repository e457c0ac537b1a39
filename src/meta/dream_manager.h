#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class FightUnit;

// One toggle of the dream panel.
class DreamChoose : public Component {
    COMPONENT(DreamChoose)
  public:
    Image* image = nullptr;
    int dreamId = 0;
    bool is_Onclick = false;
    // Shown while on / while off, so the choice reads at a glance over a picture.
    Entity* 选中标记 = nullptr;
    Entity* 未选遮罩 = nullptr;
    // The option's name, points and timing, filled from the dream table.
    Text* 名字 = nullptr;
    Text* 点数 = nullptr;
    Text* 时机 = nullptr;

    static Color On() { return Color::Rgb(0xFF, 0xFF, 0xFF); }
    static Color Off() { return Color::Rgb(0x3A, 0x3A, 0x3A); }

    void Start() override;
    void Click_Choose();

    void Reflect(FieldVisitor& v) override;

  private:
    // The tint follows the state; only a toggle changes it.
    void tint();
};

// Dream mode: the options chosen for this run, their battle and floor
// effects, and the points they pay into the dream level at a victory.
class DreamManager : public Manager<DreamManager> {
    COMPONENT(DreamManager)
  public:
    Text* dreamDes_text = nullptr;
    Text* 梦境等级文本 = nullptr;
    int dreamLv = 0;
    std::vector<int> dreamChooseList;
    std::vector<Entity*> allDreamObj;
    static constexpr const char* DREAM_DATA = "dream.css";
    // Ids 0 … 14 act; the rest do nothing and a file cannot bring more than this.
    static constexpr int kDreamOptions = 15;

    void Awake() override { RegisterSingleton(); }

    int getDreamvalue(int dreamID) const;
    void showDreamDes(int dreamID);
    void 选择完毕();
    void 游戏通关时结算梦境等级();
    void 战斗开始根据梦境等级提升攻击力();
    void tiggerDreamFighting();
    void tiggerDreamGoToNextLayaers();

    void save_Dream_Data();
    void load_Dream_Data();
    DreamChooseList DreamChooseDate() const;
    void DataToDreamChoose(const DreamChooseList& list);
    void delectDreamJson();

    // The permanent dream level (kept with reincarnation).
    int 当前梦境等级() const;
    // Step 1 of a battle start for a dream level D; returns the battle text.
    static std::string 梦境等级攻击加成(FightUnit& player, int D);
    // The floor options of `dreamID` for one monster.
    void 梦境楼层效果(int dreamID, Entity* monster);

    void Reflect(FieldVisitor& v) override;
};

// On the dream panel: keeps its level line current while the panel is shown
// (the permanent level is loaded after the panel was built).
class 梦境面板 : public Component {
    COMPONENT(梦境面板)
  public:
    void Update() override;

  private:
    ShownValues<int, int> shown_;
};
