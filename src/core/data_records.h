/*
 * Defines the records that move between JSON text and memory: table rows, fighter and progress
 * saves, and the wrappers that hold them in lists. Each Reflectable record shows its members to a
 * visitor in Reflect, and that one walk serves both reading and writing, so a member left out
 * there is not stored. The visiting order follows the FIELD lines, not the declarations. Blocks of
 * fields that a live object also holds are plain structs with a visiting method of their own, to
 * which a thin record type forwards. No range is checked here, so the code that takes over a
 * loaded value has to do it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/vec.h"

// Rows of the eight data tables. Several double as save records, so the field
// order below is also the key order in the save files.

struct TalentIdLv : Reflectable {
    // Only the id and level of a talent are kept with a fighter. The name, description and piece
    // count of a Talent row are not in this record and have to come from the talent table.
    int talentID = 0;
    int talentLV = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(talentID);
        FIELD(talentLV);
    }
};

struct TalentIdLvList : Reflectable {
    // The vector sits inside a record of its own, so in a MonData the talents lie one step deeper:
    // talentList is an object, and its talent_Id_Lv is the array. Replacing the wrapper with a
    // bare vector would change the shape of the saves.
    std::vector<TalentIdLv> talent_Id_Lv;
    void Reflect(FieldVisitor& v) override { FIELD(talent_Id_Lv); }
};

struct SkillIdLv : Reflectable {
    int skillID = 0;
    int skillLV = 0;
    // Kept beside id and level, so a fighter's record can carry a damage value that differs from
    // the baseDamage in the skill table's row.
    float baseDamage = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(skillID);
        FIELD(skillLV);
        FIELD(baseDamage);
    }
};

struct SkillIdLvList : Reflectable {
    std::vector<SkillIdLv> skill_Id_Lv;
    void Reflect(FieldVisitor& v) override { FIELD(skill_Id_Lv); }
};

// Unlike talents and skills, a relic is stored as its whole row, texts included. A saved fighter
// therefore carries its own copy of these strings, and a later edit of the relic table does not
// alter what an existing save contains.
struct Relics : Reflectable {
    int relicsId = 0;
    std::string relicsName;
    int relicsLv = 0;
    std::string relicsState;
    std::string relicsInfo;
    std::string relicsDes;
    void Reflect(FieldVisitor& v) override {
        FIELD(relicsId);
        FIELD(relicsName);
        FIELD(relicsLv);
        FIELD(relicsState);
        FIELD(relicsInfo);
        FIELD(relicsDes);
    }
};

struct RelicsDataList : Reflectable {
    // The same list type is the relic table in SaveLoadManager and the relics of one fighter in
    // MonData, so a field added to Relics appears in both the table and the fighter saves.
    std::vector<Relics> relics_list;
    void Reflect(FieldVisitor& v) override { FIELD(relics_list); }
};

// A monster kind; also the save record of a fighter.
struct MonData : Reflectable {
    // The default 0 equals kPlayerMonsterId, so a record whose id was never filled in looks like
    // the player's row.
    int monID = 0;
    std::string monName;
    // The record takes any int. The limit for levels from a save is kMaxSavedLevel, half the int
    // maximum or 1073741823, which leaves room to add to a level without overflow.
    int monLV = 0;
    // Stats are floats because endless floors push them past the int range, at the price of
    // precision. Near 1e15 neighbouring floats lie 67108864 apart, so adding a few points to such
    // a value leaves it unchanged.
    float monHp = 0;
    float MaxHp = 0;
    float monMp = 0;
    float MaxMp = 0;
    float monPhysicalAtk = 0;
    float monPhysicalDef = 0;
    float monMagicAtk = 0;
    float monMagicDef = 0;
    float growHp = 0;
    float growMp = 0;
    float growPhysicalAtk = 0;
    float growPhysicalDef = 0;
    float growMagicAtk = 0;
    float growMagicDef = 0;
    float Exp = 0;
    float needExp = 0;
    // An int, while Exp and needExp are floats, so moving a value between them converts it and a
    // large float may not fit.
    int monDropExp = 0;
    std::string isLock;
    Vec3 monPostion;
    TalentIdLvList talentList;
    SkillIdLvList skillList;
    RelicsDataList relicsList;
    // The visitor must reach every member, because LoadFromJsonInto may reuse one record for
    // several loads and relies on this walk to make it new. A member added above but not listed
    // here could keep its value from the load before.
    void Reflect(FieldVisitor& v) override {
        FIELD(monID);
        FIELD(monName);
        FIELD(monLV);
        FIELD(monHp);
        FIELD(MaxHp);
        FIELD(monMp);
        FIELD(MaxMp);
        FIELD(monPhysicalAtk);
        FIELD(monPhysicalDef);
        FIELD(monMagicAtk);
        FIELD(monMagicDef);
        FIELD(growHp);
        FIELD(growMp);
        FIELD(growPhysicalAtk);
        FIELD(growPhysicalDef);
        FIELD(growMagicAtk);
        FIELD(growMagicDef);
        FIELD(Exp);
        FIELD(needExp);
        FIELD(monDropExp);
        FIELD(isLock);
        FIELD(monPostion);
        FIELD(talentList);
        FIELD(skillList);
        FIELD(relicsList);
    }
};

struct MonDataList : Reflectable {
    std::vector<MonData> data_list;
    void Reflect(FieldVisitor& v) override { FIELD(data_list); }
};

// Holds the stats of one level under the same names and types as in MonData, without identity,
// growth values or lists.
struct LvData : Reflectable {
    int monLV = 0;
    float monHp = 0, MaxHp = 0, monMp = 0, MaxMp = 0;
    float monPhysicalAtk = 0, monPhysicalDef = 0, monMagicAtk = 0, monMagicDef = 0;
    float Exp = 0, needExp = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(monLV);
        FIELD(monHp);
        FIELD(MaxHp);
        FIELD(monMp);
        FIELD(MaxMp);
        FIELD(monPhysicalAtk);
        FIELD(monPhysicalDef);
        FIELD(monMagicAtk);
        FIELD(monMagicDef);
        FIELD(Exp);
        FIELD(needExp);
    }
};

struct LvDataList : Reflectable {
    std::vector<LvData> lv_list;
    void Reflect(FieldVisitor& v) override { FIELD(lv_list); }
};

// A skill's numbers, declared once: a skill row of the table, a saved
// skill-space entry and a fighter's skill hold the same fields.
struct SkillFields {
    int skillID = 0;
    std::string skillName;
    int skillLV = 0;
    std::string skillType;
    float remainTime = 0;
    float coolTime = 0;
    float baseDamage = 0;
    float needHp = 0;
    float needMp = 0;
    float growNeedHp = 0;
    float growNeedMp = 0;
    float physicalPer = 0;
    float magicPer = 0;
    std::string skillDes;
    float skillExp = 0;
    // Has a name of its own and is not virtual, so SkillFields needs no Reflectable base. A class
    // that already gets Reflectable from elsewhere can then add these fields without a second copy
    // of that base, and calls this from its own Reflect, as Skill does.
    void ReflectSkill(FieldVisitor& v) {
        FIELD(skillID);
        FIELD(skillName);
        FIELD(skillLV);
        FIELD(skillType);
        FIELD(remainTime);
        FIELD(coolTime);
        FIELD(baseDamage);
        FIELD(needHp);
        FIELD(needMp);
        FIELD(growNeedHp);
        FIELD(growNeedMp);
        FIELD(physicalPer);
        FIELD(magicPer);
        FIELD(skillDes);
        FIELD(skillExp);
    }
};

// A skill; also a saved skill-space entry.
struct Skill : Reflectable, SkillFields {
    void Reflect(FieldVisitor& v) override { ReflectSkill(v); }
};

struct SkillDataList : Reflectable {
    std::vector<Skill> skill_list;
    void Reflect(FieldVisitor& v) override { FIELD(skill_list); }
};

// A talent; also a saved mimic-space entry.
struct Talent : Reflectable {
    int talentID = 0;
    std::string talentName;
    int talentLV = 0;
    std::string talentDes;
    // Part of the full talent row only. TalentIdLv has no such field, so a talent stored with a
    // fighter does not keep its pieces.
    int talentPiece = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(talentID);
        FIELD(talentName);
        FIELD(talentLV);
        FIELD(talentDes);
        FIELD(talentPiece);
    }
};

struct TalentDataList : Reflectable {
    std::vector<Talent> talent_list;
    void Reflect(FieldVisitor& v) override { FIELD(talent_list); }
};

struct Buff : Reflectable {
    int buffID = 0;
    std::string buffName;
    std::string buffType;
    float buffTime = 0;
    std::string buffDes;
    void Reflect(FieldVisitor& v) override {
        FIELD(buffID);
        FIELD(buffName);
        FIELD(buffType);
        FIELD(buffTime);
        FIELD(buffDes);
    }
};

struct BuffDataList : Reflectable {
    std::vector<Buff> buff_list;
    void Reflect(FieldVisitor& v) override { FIELD(buff_list); }
};

struct Floor : Reflectable {
    int floorId = 0;
    std::string floorName;
    std::string floorDes;
    void Reflect(FieldVisitor& v) override {
        FIELD(floorId);
        FIELD(floorName);
        FIELD(floorDes);
    }
};

struct FloorDataList : Reflectable {
    std::vector<Floor> floor_list;
    void Reflect(FieldVisitor& v) override { FIELD(floor_list); }
};

struct Dream : Reflectable {
    int DreamId = 0;
    std::string DreamName;
    std::string DreamDes;
    std::string DreamState;
    int DreamValue = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(DreamId);
        FIELD(DreamName);
        FIELD(DreamDes);
        FIELD(DreamState);
        FIELD(DreamValue);
    }
};

struct DreamDataList : Reflectable {
    std::vector<Dream> dream_list;
    void Reflect(FieldVisitor& v) override { FIELD(dream_list); }
};

// The floor-reward bonuses of the running game, declared and reflected once: the
// floor reward manager holds them, and "loucengdata.dat" is the same fields.
struct FloorRewardsBonuses {
    // Two of these fields and 洞穴蜘蛛之心_114 further down are floats, the others are ints. Turning a
    // float into an int would cut off any fraction it has gathered.
    float 世界强化_5 = 0;
    float 绯红之王强化_6 = 0;
    int 水史莱姆之心_101 = 0;
    int 迷城幽灵之心_102 = 0;
    int 贪婪宝箱之心_103 = 0;
    int 蓝沼蛙之心_104 = 0;
    int 木乃伊之心_105 = 0;
    int 迷城骷髅之心_106 = 0;
    int 剧毒丧尸之心_107 = 0;
    int 金刚猪之心_108 = 0;
    int 牛头人之心_109 = 0;
    int 血眼狼人之心_110 = 0;
    int 蜥蜴战士之心_111 = 0;
    int 鱼人之心_112 = 0;
    int 触须蘑菇之心_113 = 0;
    float 洞穴蜘蛛之心_114 = 0;
    int 红尾蜂之心_115 = 0;
    int 石巨人之心_116 = 0;
    int 石像鬼之心_117 = 0;
    int 魔王护卫之心_118 = 0;
    // Shared by the manager and by FloorRewardsData. A new bonus needs a line here as well as its
    // declaration, or it is lost between saving and loading.
    void ReflectBonuses(FieldVisitor& v) {
        FIELD(世界强化_5);
        FIELD(绯红之王强化_6);
        FIELD(水史莱姆之心_101);
        FIELD(迷城幽灵之心_102);
        FIELD(贪婪宝箱之心_103);
        FIELD(蓝沼蛙之心_104);
        FIELD(木乃伊之心_105);
        FIELD(迷城骷髅之心_106);
        FIELD(剧毒丧尸之心_107);
        FIELD(金刚猪之心_108);
        FIELD(牛头人之心_109);
        FIELD(血眼狼人之心_110);
        FIELD(蜥蜴战士之心_111);
        FIELD(鱼人之心_112);
        FIELD(触须蘑菇之心_113);
        FIELD(洞穴蜘蛛之心_114);
        FIELD(红尾蜂之心_115);
        FIELD(石巨人之心_116);
        FIELD(石像鬼之心_117);
        FIELD(魔王护卫之心_118);
    }
};

struct FloorRewardsData : Reflectable, FloorRewardsBonuses {
    void Reflect(FieldVisitor& v) override { ReflectBonuses(v); }
};

// The chosen dream options of the running game ("dream.css").
struct DreamChooseList : Reflectable {
    // A plain vector keeps the order of the choices and does not filter repeats, so an id added
    // twice is stored twice.
    std::vector<int> choose_list;
    void Reflect(FieldVisitor& v) override { FIELD(choose_list); }
};

// One redeemed gift code ("cdk_0.cs" … "cdk_4.cs").
struct CDK : Reflectable {
    int cdkId = 0;
    std::string cdkString;
    std::string cdkStaste;
    void Reflect(FieldVisitor& v) override {
        FIELD(cdkId);
        FIELD(cdkString);
        FIELD(cdkStaste);
    }
};

// Bounds for what "reincarnation.dat" and the stored settings may hand us.
constexpr int kMaxBadgeLevel = 100;
// These constants only name the limits. ReincarnationProgress does not apply them, so the reader
// of the file must clamp before the values are used.
constexpr int kMaxReincarnationRelicLevel = 10;
constexpr int kMaxSavedLevelCap = 1000000;   // the player's cap, 100 + this, stays an int

// What outlives runs, declared once: the reincarnation manager holds it and
// "reincarnation.dat" keeps it.
struct ReincarnationProgress {
    int reincarnationPiece = 0;
    // Counts levels above the base of 100, not the cap itself: 20 stands for a cap of 120, and the
    // largest accepted value, 1000000, for 1000100.
    int levelCap = 0;
    int 无尽最高层数 = 0;
    int 梦境等级 = 0;
    int 新手_gamePass = 0;
    int 简单_gamePass = 0;
    int 普通_gamePass = 0;
    int 困难_gamePass = 0;
    int 恶梦_gamePass = 0;
    int 地狱_gamePass = 0;
    int 轮回_断裂的兽角等级 = 0;
    int 轮回_荣耀水晶的等级 = 0;
    int 全能徽章等级上限 = 0;
    int 收割徽章等级上限 = 0;
    int 善战徽章等级上限 = 0;
    int 重生徽章等级上限 = 0;
    int 魔眼徽章等级上限 = 0;
    int 龙焰徽章等级上限 = 0;
    int 霸气徽章等级上限 = 0;
    // The progress the game runs with: the live reincarnation manager's, if any.
    static inline ReincarnationProgress* live = nullptr;

    // The static pointer live is not visited, since it belongs to the running program and not to
    // the saved progress. It is null while no manager has set it, so code that reads through it
    // has to test it first.
    void ReflectProgress(FieldVisitor& v) {
        FIELD(reincarnationPiece);
        FIELD(levelCap);
        FIELD(无尽最高层数);
        FIELD(梦境等级);
        FIELD(新手_gamePass);
        FIELD(简单_gamePass);
        FIELD(普通_gamePass);
        FIELD(困难_gamePass);
        FIELD(恶梦_gamePass);
        FIELD(地狱_gamePass);
        FIELD(轮回_断裂的兽角等级);
        FIELD(轮回_荣耀水晶的等级);
        FIELD(全能徽章等级上限);
        FIELD(收割徽章等级上限);
        FIELD(善战徽章等级上限);
        FIELD(重生徽章等级上限);
        FIELD(魔眼徽章等级上限);
        FIELD(龙焰徽章等级上限);
        FIELD(霸气徽章等级上限);
    }
};

// The meta-progression record of "reincarnation.dat"; "chat.css" uses the same
// record with only the first three fields filled.
struct ReincarnationData : Reflectable, ReincarnationProgress {
    int cdKUseTimes = 0;
    int cheat = 0;
    int gamePass = 0;
    // The three own fields come before the shared block, which fixes the key order: cdKUseTimes,
    // cheat, gamePass, then reincarnationPiece and the rest. In a record that fills only these
    // three, the progress fields stay at 0.
    void Reflect(FieldVisitor& v) override {
        FIELD(cdKUseTimes);
        FIELD(cheat);
        FIELD(gamePass);
        ReflectProgress(v);
    }
};
