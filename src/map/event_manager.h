#pragma once
#include "core/singleton.h"

// Saves and restores the event tiles' progress with the map, and counts the
// kills of the two kill quests.
class EventManager : public Manager<EventManager> {
    COMPONENT(EventManager)
public:
    bool 事件问号16 = false;  // the minotaur quest is running
    bool 事件问号19 = false;  // the greedy-chest quest is running

    void Awake() override { RegisterSingleton(); }

    // Called for every tile while the map is saved and restored; only ids 14,
    // 15, 16, 19 and 20 keep progress.
    void 保存所有事件属性(int tileId, Entity* tile);
    void 读取所有事件属性(int tileId, Entity* tile);
    // A monster of kind `monId` died (in battle or to the future machine).
    void 判断怪物ID是否为事件目标(int monId);

    // A new game: the events other than the machine wait on the row above the
    // floor, where they stay from floor to floor.
    void 放置事件地砖();
    // The event page open now, if any (for the page operations pressed by name).
    Entity* 打开的事件页面() const;

    // The dump shows every event on the floor with its progress.
    void Reflect(FieldVisitor& v) override;
};
