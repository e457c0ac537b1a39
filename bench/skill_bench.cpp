#include <benchmark/benchmark.h>

#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "skills/skill_manager.h"

namespace {
// One frame of a battle where both sides own all twenty skills at level 100
// and never run out of life or mana: the firing loop at its busiest.
void BM_BattleFrameAllSkills(benchmark::State& state) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    PersistentFiles::SetFolder("/tmp/slime-bench");
    Log::SetSink(nullptr);
    Random::Seed(1);
    Scene scene;
    BuildMainScene(scene);
    scene.Start();
    auto* skills = SkillManager::instance;
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    Entity* m = scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->skillGird = scene.CreateEntity("技能栏", m);
    for (int id = 0; id < SkillManager::kSkillCount; ++id) {
        skills->AddSkill(player->entity, id, 100, player->skillGird);
        skills->AddSkill(m, id, 100, unit->skillGird);
    }
    unit->StartFihgt();
    for (auto _ : state) {
        for (FightUnit* f : {static_cast<FightUnit*>(player), static_cast<FightUnit*>(unit)}) {
            f->Hp = f->MaxHp = 1e9f;
            f->Mp = f->MaxMp = 1e9f;
        }
        scene.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrameAllSkills);
}  // namespace
