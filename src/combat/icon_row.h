#pragma once
#include "engine/component_link.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/entity.h"
#include "engine/ui.h"

class FightUnit;
class Scene;

// A row of a fighter's icons (its skills, its talents); clicking one opens its
// info popup. The icons are the row's children, made as the fighter first needs
// them and laid out again only when the fighter's list or a level changes.
// A family says what it lists and how its icons look.
class IconRow : public Component {
  public:
    static constexpr int kMaxIcons = 24;
    Entity* fighter = nullptr;  // a fixed fighter, e.g. a monster's own panel
    // In the battle panel: the side's current fighter instead.
    enum class Side { fixed, battlePlayer, battleMonster } side = Side::fixed;
    float maxIcon = 52;
    // 0: one centred row. Otherwise icons fill rows of this many from the top left.
    int perRow = 0;

    void Awake() override;
    void Update() override;
    // Opens the popup of the icon at `index`.
    void Show(int index);
    int shownCount() const { return count_; }

    void Reflect(FieldVisitor& v) override;

  protected:
    struct Entry {
        Component* item;
        int id;
        int level;
        const std::string* name;
    };
    virtual void List(const FightUnit& unit, std::vector<Entry>& out) const = 0;
    virtual void Open(Component* item) const = 0;
    virtual const char* Picture() const = 0;    // the icons' picture names, before the id
    virtual const char* SlotName() const = 0;   // the icons' entity names, before the index
    virtual const char* Operation() const = 0;  // what the icons' buttons are called
    virtual bool ShowsLevel(int /*id*/) const { return true; }  // whether an icon carries its level

  private:
    // What laying out an icon touches, found once per icon: the row's icons are
    // made once and keep their parts.
    struct Slot {
        Entity* icon = nullptr;
        uint64_t order = 0;
        size_t components = 0, children = 0;
        Image* image = nullptr;
        RectTransform* rect = nullptr;
        Entity* corner = nullptr;
        Text* level = nullptr;
    };
    Slot& slotOf(size_t i);
    std::vector<Slot> slots_;
    Entity* currentFighter() const;
    // The fighter's unit, looked up again only when the fighter changes.
    ComponentLink<FightUnit> unit_;
    std::vector<Entry> listed_;
    std::array<Component*, kMaxIcons> items_{};
    std::array<int, kMaxIcons> levels_{};
    int count_ = -1;
    Entity* shownFighter_ = nullptr;
};

// The entity of a row under `parent`, `w` wide and `h` high, centred at (x, y).
Entity* MakeIconRowEntity(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h);
// A row of type T there.
template <class T>
T* MakeIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h) {
    return MakeIconRowEntity(s, parent, name, x, y, w, h)->AddComponent<T>();
}
