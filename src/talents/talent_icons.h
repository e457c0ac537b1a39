#pragma once
#include <array>

#include "engine/component.h"
#include "engine/ui.h"

class TalentBase;

// A row of a fighter's talent icons; clicking one opens its info popup. The
// icons are the row's children, made as the fighter first needs them and laid
// out again only when the fighter's talents or their levels change.
class TalentIconRow : public Component {
    COMPONENT(TalentIconRow)
  public:
    static constexpr int kMaxIcons = 24;
    Entity* fighter = nullptr;  // a fixed fighter, e.g. a monster's own panel
    // In the battle panel: the side's current fighter instead.
    enum class Side { fixed, battlePlayer, battleMonster } side = Side::fixed;
    float maxIcon = 52;

    void Awake() override;
    void Update() override;
    // Opens the popup of the icon at `index`.
    void Show(int index);
    int shownCount() const { return count_; }

    void Reflect(FieldVisitor& v) override;

  private:
    Entity* currentFighter() const;
    std::array<TalentBase*, kMaxIcons> talents_{};
    std::array<int, kMaxIcons> levels_{};
    int count_ = -1;
    Entity* shownFighter_ = nullptr;
};

class Scene;
// A row under `parent`, `w` wide and `h` high, centred at (x, y).
TalentIconRow* MakeTalentIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y,
                               float w, float h);
