#include "map/event_manager.h"

#include "engine/entity.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"

namespace {
template <class T>
T* eventOf(Entity* tile) {
    return tile && !tile->destroyed ? tile->GetComponent<T>() : nullptr;
}

template <class T>
T* onFloor(int id) {
    auto* map = MapManager::instance;
    return map ? eventOf<T>(map->findTileById(id)) : nullptr;
}
}  // namespace

void EventManager::保存所有事件属性(int tileId, Entity* tile) {
    switch (tileId) {
        case 14: if (auto* t = eventOf<事件问号14>(tile)) t->saveEvent_14(); break;
        case 15: if (auto* t = eventOf<事件问号15>(tile)) t->saveEvent_15(); break;
        case 16: if (auto* t = eventOf<::事件问号16>(tile)) t->saveEvent_16(); break;
        case 19: if (auto* t = eventOf<::事件问号19>(tile)) t->saveEvent_19(); break;
        case 20: if (auto* t = eventOf<事件问号20>(tile)) t->saveEvent_20(); break;
        default: break;
    }
}

void EventManager::读取所有事件属性(int tileId, Entity* tile) {
    switch (tileId) {
        case 14: if (auto* t = eventOf<事件问号14>(tile)) t->loadEvent_14(); break;
        case 15: if (auto* t = eventOf<事件问号15>(tile)) t->loadEvent_15(); break;
        case 16: if (auto* t = eventOf<::事件问号16>(tile)) t->loadEvent_16(); break;
        case 19: if (auto* t = eventOf<::事件问号19>(tile)) t->loadEvent_19(); break;
        case 20: if (auto* t = eventOf<事件问号20>(tile)) t->loadEvent_20(); break;
        default: break;
    }
}

void EventManager::判断怪物ID是否为事件目标(int monId) {
    // A quest whose tile has left the floor counts nothing.
    if (事件问号16 && monId == 9)
        if (auto* t = onFloor<::事件问号16>(16)) t->addUpKill_9 += 1;
    if (事件问号19 && monId == 3)
        if (auto* t = onFloor<::事件问号19>(19)) t->addUpKill_3 += 1;
}

void EventManager::放置事件地砖() {
    auto* map = MapManager::instance;
    if (!map) return;
    // The row above the floor, where the events also wait after every descent;
    // the machine (20) stands on the first floor itself.
    static constexpr struct {
        int id, x;
    } kPlaces[] = {{14, -4}, {15, -3}, {16, -2}, {17, -1}, {18, 0}, {19, 1}, {21, 3}, {22, 4}};
    for (auto [id, x] : kPlaces)
        if (Entity* t = map->CreateTileById(id, {float(x), 5})) map->tile_List.push_back(t);
}

Entity* EventManager::打开的事件页面() const {
    if (auto* map = MapManager::instance)
        for (Entity* e : map->tile_List)
            if (auto* t = eventOf<EventTile>(e); t && t->PageShown()) return e;
    return nullptr;
}

void EventManager::Reflect(FieldVisitor& v) {
    FIELD(事件问号16);
    FIELD(事件问号19);
    // Read only when the state is dumped: the events on the floor and their progress.
    // Keyed apart from the two flags, which share the classes' names.
    static constexpr const char* kKeys[] = {"事件地砖14", "事件地砖15", "事件地砖16", "事件地砖17", "事件地砖18",
                                            "事件地砖19", "事件地砖20", "事件地砖21", "事件地砖22"};
    if (auto* map = MapManager::instance)
        for (Entity* e : map->tile_List)
            if (auto* t = eventOf<EventTile>(e); t && t->tileID >= 14 && t->tileID <= 22)
                v.ComponentLink(kKeys[t->tileID - 14], t);
}
