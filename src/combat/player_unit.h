#pragma once
#include <limits>
#include <optional>
#include <string>

#include "combat/fight_unit.h"
#include "core/data_records.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

// The player's own row in the monster table.
constexpr int kPlayerMonsterId = 0;
// Bounds for fighter records read from save files.
// Endless floors have no top, and their monsters' levels and stats grow with the floor
// (level 1000000 near floor 760, stats past 1e15 near floor 9000): a save keeps them as
// they are up to where the arithmetic on them still fits.
constexpr int kMaxSavedLevel = std::numeric_limits<int>::max() / 2;
constexpr int kMaxSavedRelicLevel = 1000000;
constexpr float kMaxSavedStat = 1e30f;
constexpr float kMaxSavedCoord = 1000.0f;

// The player's fighter, a slime.
class PlayerUnit : public FightUnit {
    COMPONENT(PlayerUnit)
public:
    static constexpr const char* PLAYER_DATA = "playerDate.dat";
    float 生命自动回复计时器 = 0;
    float 魔法自动回复计时器 = 0;
    float 燃烧BUFF计时器 = 0;

    void Update() override;

    void lvUp();
    void 限制玩家移动超出边界();
    // Takes the first talent of this id out of the list; the caller destroys its entity.
    void RemoveTalent(int talentID);
    // Takes the first skill of this id out of the list; the caller destroys its entity.
    void RemoveSkill(int skillID);

    void save_Player_Data();
    void load_Player_Data();
    // The saved player, if the file holds a living one; a save without life is damaged.
    std::optional<MonData> ReadSave();
    void delectPlayerJson();
    MonData playerDate();
    void DataToPlayer(const MonData& date);

    // The saved fields shared by the player and the live monsters: scalars,
    // position and the three lists; DropExp and the lock mark are the monsters' own.
    static MonData RecordOf(FightUnit& f);
    static void ApplyRecord(FightUnit& f, const MonData& d);

    // A fighter's talents, skills and relics to storable data and back. The
    // monster manager uses the same six for the live monsters.
    static TalentIdLvList 怪物天赋转化为可存储数据(Entity* mon);
    static SkillIdLvList 怪物技能转化为可存储数据(Entity* mon);
    static RelicsDataList 怪物遗物转化为可存储数据(Entity* mon);
    static void 可存储数据转化为怪物天赋预制体(Entity* mon, const TalentIdLvList& list);
    static void 可存储数据转化为怪物技能预制体(Entity* mon, const SkillIdLvList& list);
    // The player's relics also show in the display grid at the top of the screen.
    static void 可存储数据转化为怪物遗物预制体(Entity* mon, const RelicsDataList& list, bool topGrid = true);
    // The record's three lists, in that order, onto a fighter at hand.
    static void ApplyLists(FightUnit& f, const MonData& d, bool topGrid);

    // The victory code shown when a run is won.
    std::string CreateSerialNumber();

    void Reflect(FieldVisitor& v) override;

private:
    void regenerate(float dt);
    void burn(float dt);
    void checkDeath();
    // The fight hooks' rows while a battle runs.
    void battleTick(float dt);
};
