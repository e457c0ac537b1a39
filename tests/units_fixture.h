#pragma once
// A small main scene for the fighter units, the monster manager and idle
// hunting: the managers they talk to, a player, monster templates with pools,
// and the panels they open. The map manager only holds the floor state here:
// it is disabled so it builds no floor by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/buff_base.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "relics/relics_manager.h"
#include "scenes/main_scene_parts.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

// What the battle fixtures share: plain numbers for a fighter, the lines a
// channel got, a buff on a fighter.
namespace units {
// Life 1000, mana 500, `attack` for both attacks, no defence, no battle bonuses, no shield.
inline void Plain(FightUnit& f, float attack) {
    f.Hp = f.MaxHp = 1000;
    f.Mp = f.MaxMp = 500;
    f.PhysicalAtk = f.MagicAtk = attack;
    f.PhysicalDef = f.MagicDef = 0;
    f.ExtraPhysicalAtk = f.ExtraMagicAtk = f.ExtraPhysicalDef = f.ExtraMagicDef = 0;
    f.ExtraAtkSpeed = 0;
    f.MonShield = 0;
}
// The texts posted to `channel`, oldest first; `posted` holds "channel:text".
inline std::vector<std::string> Lines(const std::vector<std::string>& posted, const std::string& channel) {
    std::vector<std::string> out;
    std::string prefix = channel + ":";
    for (const auto& p : posted)
        if (p.rfind(prefix, 0) == 0) out.push_back(p.substr(prefix.size()));
    return out;
}
inline BuffBase* BuffOn(FightUnit* f, const std::string& name) {
    for (Entity* e : f->mon_buff_list)
        if (auto* b = e->GetComponent<BuffBase>(); b && b->buffName == name) return b;
    return nullptr;
}
// A battle that does not end: a target the slime cannot beat nor lose to soon.
inline MonsterUnit* LongBattle(Scene& scene) {
    Entity* m = scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->Name = "水史莱姆";
    unit->LV = 100;
    unit->Hp = unit->MaxHp = 1e9f;
    unit->PhysicalAtk = 5;
    unit->needExp = 1e9f;
    unit->StartFihgt();
    return unit;
}
}  // namespace units

struct UnitWorld {
    Scene scene;
    std::vector<std::string> posted;  // "channel:text"
    GameManager* gm = nullptr;
    MapManager* map = nullptr;
    MonsterManager* mm = nullptr;
    FightManager* fm = nullptr;
    BuffManager* buffs = nullptr;
    UIManager* ui = nullptr;
    ObjectPoolManager* pools = nullptr;
    PlayerUnit* player = nullptr;
    SkillManager* skills = nullptr;  // only with `withSkills`
    TalentManager* talents = nullptr;  // only with `withTalents`
    RelicsManager* relics = nullptr;   // only with `withRelics`

    explicit UnitWorld(std::vector<int> kinds = {1, 2, 3, 100, 102}, bool withSkills = false,
                       bool withTalents = false, bool withRelics = false) {
        scene.services().onPost = [this](const std::string& channel, const std::string& text) {
            posted.push_back(channel + ":" + text);
        };
        Entity* managers = scene.CreateEntity("Managers");
        managers->AddComponent<SaveLoadManager>();
        gm = managers->AddComponent<GameManager>();
        map = managers->AddComponent<MapManager>();
        map->enabled = false;
        mm = managers->AddComponent<MonsterManager>();
        fm = managers->AddComponent<FightManager>();
        buffs = managers->AddComponent<BuffManager>();
        ui = managers->AddComponent<UIManager>();
        managers->AddComponent<MesManager>();
        pools = managers->AddComponent<ObjectPoolManager>();
        BuildBuffTemplates(scene, *buffs);
        if (withSkills) {
            skills = managers->AddComponent<SkillManager>();
            BuildSkillTemplates(scene, *skills);
        }
        if (withTalents) {
            talents = managers->AddComponent<TalentManager>();
            BuildTalentTemplates(scene, *talents, managers);
        }

        Entity* canvas = scene.CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        if (withRelics) {
            relics = managers->AddComponent<RelicsManager>();
            BuildRelicTemplates(scene, *relics, canvas);
        }
        fm->战斗面板 = panel(canvas, "战斗面板");
        fm->fightMes = scene.CreateEntity("战斗记录", fm->战斗面板)->AddComponent<Text>();
        ui->游戏结束界面 = panel(canvas, "游戏结束界面");
        ui->新王加冕界面 = panel(canvas, "新王加冕界面");
        ui->新王加冕代码 = scene.CreateEntity("代码", ui->新王加冕界面)->AddComponent<Text>();

        Entity* p = scene.CreateEntity("Player");
        p->tag = "Player";
        player = p->AddComponent<PlayerUnit>();
        player->ID = kPlayerMonsterId;
        player->LV = 1;
        player->monsterGetData(kPlayerMonsterId);
        player->Hp = player->MaxHp = 1e6f;  // outlives any battle here
        player->needExp = 1e9f;             // no level-ups unless a test wants them
        player->skillGird = scene.CreateEntity("技能栏", p);
        if (withTalents) player->talentGird = scene.CreateEntity("天赋栏", p);
        if (withRelics) player->relicsGird = scene.CreateEntity("遗物栏", p);
        fm->Player = p;
        mm->playerTransform = p;

        for (int id : kinds) mm->mom_Prefab.push_back(monsterTemplate(id));
        MainSceneRefs refs;
        refs.managers = managers;
        refs.canvas = canvas;
        refs.player = p;
        BuildUnitContent(scene, refs);

        scene.Start();
        pools->monsterPool.CreateAllMonsterPool(scene);
    }

    // As floor generation places a monster: from the pool, at a cell, with level and table stats.
    MonsterUnit* Spawn(int kind, int lv, Vec3 pos = {}) {
        Entity* e = pools->monsterPool.SpawnMonster(kind);
        if (!e) return nullptr;
        e->SetPosition(pos);
        auto* u = e->GetComponent<MonsterUnit>();
        u->LV = lv;
        u->monsterGetData(kind);
        mm->live_mon_List.push_back(e);
        return u;
    }

    void Run(float seconds, float dt = 0.02f) {
        int frames = int(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
    }

    int Count(const std::string& part) const {
        int n = 0;
        for (auto& p : posted)
            if (p.find(part) != std::string::npos) ++n;
        return n;
    }

    bool InPool(const MonsterUnit* u) const {
        for (auto* item : pools->monsterPool.monsterPoolItems)
            for (Entity* e : item->deadMonsters)
                if (e == u->entity) return true;
        return false;
    }

private:
    Entity* panel(Entity* canvas, const char* name) {
        Entity* e = scene.CreateEntity(name, canvas);
        e->SetActive(false);
        return e;
    }

    // Children as the game's templates have them: icon, label canvas, lord marker, grids.
    Entity* monsterTemplate(int id) {
        Entity* e = scene.CreateTemplate("怪物" + std::to_string(id));
        e->tag = "Monster";
        auto* unit = e->AddComponent<MonsterUnit>();
        unit->ID = id;
        unit->isLock = "no";
        e->AddComponent<Collider2D>()->enabled = false;
        pools->monsterPool.monsterPoolItems.push_back(e->AddComponent<MonsterPoolItem>());
        scene.CreateEntity("图标", e);
        Entity* label = scene.CreateEntity("标签", e);
        label->AddComponent<Canvas>();
        scene.CreateEntity("等级", label)->AddComponent<Text>();
        scene.CreateEntity("领主标记", e)->SetActive(false);
        scene.CreateEntity("天赋栏", e);
        scene.CreateEntity("技能栏", e);
        scene.CreateEntity("遗物栏", e);
        return e;
    }
};

// Every test gets its own save folder, the shipped tables and a fixed seed.
class UnitTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<UnitWorld> w;

    void SetUp() override {
        Random::Seed(11);
        w = std::make_unique<UnitWorld>();
    }
    // A fresh scene on the same save folder, as when a saved game is continued.
    void Reload() {
        w.reset();
        w = std::make_unique<UnitWorld>();
    }
};
