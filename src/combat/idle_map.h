#pragma once

struct RunPlace;

// What idle hunting asks of the map: where the run is, clearing the floor's
// ores and chests, going down, the king of the last floor. The map manager is
// one and installs where the live one is.
class IdleMap {
public:
    virtual RunPlace& Place() = 0;
    virtual void 自动挖矿和开启宝箱() = 0;
    virtual void GoToNextLayers() = 0;
    virtual void 延迟创造BOSS() = 0;

    // Null while no map lives.
    static inline IdleMap* (*liveMap)() = nullptr;
    static IdleMap* Live() { return liveMap ? liveMap() : nullptr; }

protected:
    ~IdleMap() = default;
};
