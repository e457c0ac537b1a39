#include <benchmark/benchmark.h>

#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "talents/talent_manager.h"

namespace {
// One frame of a battle where the player holds all eighteen monster talents and
// the monster every talent at level 100, and neither side can die: every talent
// row of both fighter units is asked each frame.
void BM_BattleFrameAllTalents(benchmark::State& state) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    PersistentFiles::SetFolder("/tmp/slime-bench");
    Log::SetSink(nullptr);
    Random::Seed(1);
    Scene scene;
    BuildMainScene(scene);
    scene.Start();
    auto* talents = TalentManager::instance;
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    Entity* m = scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->talentGird = scene.CreateEntity("天赋栏", m);
    for (int id = 1; id <= 18; ++id) {
        talents->AddTalent(player->entity, id, 100, player->talentGird);
        talents->AddTalent(m, id, 100, unit->talentGird);
    }
    for (int id = 100; id <= 105; ++id)
        if (id != 102) talents->AddTalent(m, id, 1, unit->talentGird);
    scene.Frame(0);
    unit->StartFihgt();
    for (auto _ : state) {
        for (FightUnit* f : {static_cast<FightUnit*>(player), static_cast<FightUnit*>(unit)}) {
            f->Hp = f->MaxHp = 1e9f;
            f->Exp = 0;
        }
        scene.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrameAllTalents);
}  // namespace
