/*
 * Passes each moment of a battle to the installed hooks, in the order of kAnswerOrder. Install
 * puts a hook into its group's slot, and a group without one is skipped. HitTaken hands a value on
 * from hook to hook, and Dying can stop early; the frame has its own shorter list, built again
 * once it is marked stale.
 */
#include "combat/fight_hooks.h"

#include <array>
#include <vector>

#include "combat/fight_unit.h"
#include "engine/entity.h"

namespace fight_hooks {
namespace {
// Filled while the program starts, before any scene exists; never changed after.
std::array<Hook*, std::size(kAnswerOrder)>& hooks() {
    // A local static exists from its first use, so an Install from another file's start-up code
    // cannot come too early.
    static std::array<Hook*, std::size(kAnswerOrder)> installed{};
    return installed;
}
template <class F>
void each(F&& f) {
    for (Group g : kAnswerOrder)
        if (Hook* h = hooks()[size_t(g)]) f(*h);
}

}  // namespace

size_t CountedList::erase(Entity* e) {
    // Takes a new number even when e was not in the list; that costs a memo one more search.
    change_ = next();
    return std::erase(v_, e);
}

bool ListMemo::gone(const Entity* e) { return e->destroyed; }

void ListMemo::Remember(const CountedList& list, bool a, const Entity* found) {
    change_ = list.change();
    found_ = a ? found : nullptr;
    valid_ = true;
    answer = a;
}

void Hook::Frame(FightUnit&, Side) {
    // Reaching this default shows that the hook has no frame work; the next Frame call builds the
    // list without it.
    answersFrame = false;
    frameAnswerers.made = false;
}

bool Install(Group group, Hook* hook) {
    hooks()[size_t(group)] = hook;
    frameAnswerers.made = false;
    return true;
}

void Reset(FightUnit* player, FightUnit* monster) {
    each([&](Hook& h) { h.Reset(player, monster); });
}
void BattleStarts(FightUnit* player, FightUnit& monster) {
    each([&](Hook& h) { h.BattleStarts(player, monster); });
}

void MakeFrameAnswerers() {
    FrameAnswerers& f = frameAnswerers;
    f.count = 0;
    each([&](Hook& h) {
        if (h.answersFrame) f.list[f.count++] = &h;
    });
    f.made = true;
}
void BeforeBurn(FightUnit& self, Side side) {
    each([&](Hook& h) { h.BeforeBurn(self, side); });
}
void Tick(FightUnit& self, FightUnit& foe, Side side, float dt) {
    each([&](Hook& h) { h.Tick(self, foe, side, dt); });
}
float HitTaken(FightUnit& self, float x) {
    each([&](Hook& h) { x = h.HitTaken(self, x); });
    return x;
}
void Dying(FightUnit& self, Side side) {
    for (Group g : kAnswerOrder) {
        // Checked before each hook: once one brings the fighter back, the later groups are not
        // asked.
        if (self.Hp > 0) return;
        if (Hook* h = hooks()[size_t(g)]) h->Dying(self, side);
    }
}
void Killed(const Kill& kill) {
    each([&](Hook& h) { h.Killed(kill); });
}
void Defeated(FightUnit& monster, int difficulty) {
    each([&](Hook& h) { h.Defeated(monster, difficulty); });
}
void RunWon(FightUnit& king, int difficulty) {
    each([&](Hook& h) { h.RunWon(king, difficulty); });
}
void ReflectClocks(FightUnit& self, Side side, FieldVisitor& v) {
    each([&](Hook& h) { h.ReflectClocks(self, side, v); });
}

}  // namespace fight_hooks
