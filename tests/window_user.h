#pragma once
// A new game played through the window's own input path, as a new user would:
// clicks are hit-tested at the buttons' places on a 1920-wide canvas, walking
// holds the arrow keys. Messages and battle lines are kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "scenes/scenes.h"
#include "test_support.h"

class WindowUser : public ::testing::Test {
protected:
    static constexpr float kCanvasW = 1920;
    GameFolders folders;
    LogCapture log;
    Scene scene;
    InputRouter input;
    PlayerUnit* player = nullptr;
    std::vector<std::string> posted;  // "channel:text"

    void SetUp() override {
        Random::Seed(21);
        BuildMainScene(scene);
        scene.services().onPost = [this](const std::string& channel, const std::string& text) {
            posted.push_back(channel + ":" + text);
        };
        scene.Start();
        Frames(2);
        player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.Update(scene);
            scene.Frame(1.0f / 60);
        }
    }
    // One at a time, as a new game shows them: difficulty, dreams, pillar, tutorial.
    void CloseNewGamePanels() {
        Click("选择难度_0");
        TryClick("选择完毕");
        Click("关闭地城石柱界面");
        // The tutorial opens by itself on the first game only.
        TryClick("关闭新手指引界面");
    }
    // The first shown button bound to this operation, clicked at its centre.
    void Click(const std::string& operation, Entity* within = nullptr) {
        if (!TryClick(operation, within)) ADD_FAILURE() << "no shown button for " << operation;
    }
    bool TryClick(const std::string& operation, Entity* within = nullptr) {
        std::vector<Button*> buttons;
        if (within) within->GetComponentsInChildren(buttons);
        else
            for (auto* c : scene.components())
                if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
        for (Button* b : buttons) {
            if (b->operation != operation || !b->IsActiveAndEnabled()) continue;
            Rect r = ui::RectOf(b->entity, kCanvasW);
            float x = r.x + r.w / 2, y = r.y + r.h / 2;
            input.PointerDown(scene, kCanvasW, InputRouter::kMouse, x, y);
            input.PointerUp(scene, kCanvasW, InputRouter::kMouse, x, y);
            Frames(1);
            return true;
        }
        return false;
    }
    bool Said(const std::string& channel, const std::string& text) const {
        for (const auto& p : posted)
            if (p == channel + ":" + text) return true;
        return false;
    }
    // Holds an arrow key until `done` or the time runs out.
    bool Hold(InputRouter::Key key, float seconds, const std::function<bool()>& done) {
        input.KeyDown(scene, key);
        bool reached = false;
        for (int i = 0; i < int(seconds * 60) && !(reached = done()); ++i) Frames(1);
        input.KeyUp(scene, key);
        Frames(1);
        return reached;
    }
    // The nearest unlocked monster of the floor for which `want` holds.
    Entity* NearestMonster(const std::function<bool(MonsterUnit*)>& want) {
        Entity* best = nullptr;
        float bestD = 1e9f;
        for (Entity* e : MonsterManager::instance->live_mon_List) {
            auto* u = e->GetComponent<MonsterUnit>();
            if (!e->activeInHierarchy() || !u || u->isLock != "no" || !want(u)) continue;
            float d = Distance(e->position(), player->entity->position());
            if (d < bestD) bestD = d, best = e;
        }
        return best;
    }
    // Stands one cell to the left of a monster and walks into it until its panel opens.
    void WalkIntoMonster(Entity* monster) {
        auto* info = monster->GetComponent<ShowMonsterUI>();
        Vec3 p = monster->position();
        player->entity->SetPosition({p.x - 1.4f, p.y, 0});
        Frames(2);
        // Standing there may have touched a neighbour: close what it opened.
        for (const char* close : {"关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板", "关闭事件页面"})
            while (TryClick(close)) {
            }
        ASSERT_TRUE(Hold(InputRouter::Key::Right, 2, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; }))
            << "walked into " << monster->name;
    }
    // After a won battle: the first offered skill is analysed, or the choice closes by itself.
    void LeaveSkillChoice() {
        Frames(2);
        std::string offer;
        for (auto* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation.rfind("解析技能_", 0) == 0 && b->IsActiveAndEnabled())
                offer = b->operation;
        if (offer.empty() || !TryClick(offer)) TryClick("关闭技能选择");
        Frames(2);
    }
};
