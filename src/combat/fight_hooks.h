#pragma once
// The moments of a battle and who answers them. The battle calls a moment; the
// talents, relics, badges and dream options answer it from their own folders,
// each group through one hook installed when its code is linked in. The battle
// never names one of them: a new talent or relic is a row in its own folder.
#include <cstdint>
#include <iterator>
#include <vector>

class Entity;
class FieldVisitor;
class FightUnit;

namespace fight_hooks {

// Which fighter a moment is about: some rows act for one side only.
enum class Side : unsigned char { player = 1, monster = 2 };

// Who answers first at every moment, as the rules give the order of effects:
// the skills (their cooldowns), the fighters' talents, then their relics, then
// the badges, then the dream options, and last the game's flow above them all.
enum class Group : unsigned char { skills, talents, relics, badges, dreams, game };
inline constexpr Group kAnswerOrder[] = {Group::skills, Group::talents, Group::relics,
                                         Group::badges, Group::dreams, Group::game};

// What a hook keeps on one fighter between frames: a clock or a once-a-battle mark per row.
struct Clock {
    float seconds = 0;
    bool done = false;
};
using Clocks = std::vector<Clock>;

// A list of entities that counts its changes: every change, and every copy,
// takes a new number, so an answer about the list is checked with one compare.
// It reads like the vector it holds; it is changed only through these members.
class CountedList {
public:
    CountedList() = default;
    CountedList(const CountedList& o) : v_(o.v_), change_(next()) {}
    CountedList& operator=(const CountedList& o) {
        v_ = o.v_;
        change_ = next();
        return *this;
    }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    Entity* operator[](size_t i) const { return v_[i]; }
    Entity* front() const { return v_.front(); }
    Entity* back() const { return v_.back(); }
    operator const std::vector<Entity*>&() const { return v_; }

    void push_back(Entity* e) {
        v_.push_back(e);
        change_ = next();
    }
    void clear() {
        v_.clear();
        change_ = next();
    }
    // Takes every copy of e out; how many there were.
    size_t erase(Entity* e);
    // The vector itself, for whoever may change it in place (the field visitor:
    // loads, saves, dumps): counted as a change.
    std::vector<Entity*>& edit() {
        change_ = next();
        return v_;
    }
    uint64_t change() const { return change_; }

private:
    static uint64_t next() {
        static uint64_t clock = 0;
        return ++clock;
    }
    std::vector<Entity*> v_;
    uint64_t change_ = next();
};

// A hook's answer about a fighter's list, kept while the list is unchanged and,
// for a yes, the entity that gave it is not marked for removal (a mark can only
// turn a yes into a no: the search skips marked entities).
class ListMemo {
public:
    bool Same(const CountedList& list) const { return valid_ && list.change() == change_ && (!found_ || !gone(found_)); }
    // `found`: the entity the answer rests on, if it is a yes.
    void Remember(const CountedList& list, bool answer, const Entity* found);
    bool answer = false;

private:
    static bool gone(const Entity* e);
    uint64_t change_ = 0;
    const Entity* found_ = nullptr;
    bool valid_ = false;
};

struct Kill {
    FightUnit& killer;
    FightUnit& victim;
    int difficulty;
};

class Hook {
public:
    virtual ~Hook() = default;
    // Before the battle: per-battle counters and marks go back. Either side may be missing.
    virtual void Reset(FightUnit* /*player*/, FightUnit* /*monster*/) {}
    // The battle has begun: the start effects act. The player may be missing.
    virtual void BattleStarts(FightUnit* /*player*/, FightUnit& /*monster*/) {}
    // Every frame of a fighter, in battle or not, after its regeneration. A hook that
    // does not override it is asked once: most have nothing to do every frame.
    virtual void Frame(FightUnit& self, Side side);
    bool answersFrame = true;
    // A battle frame of a fighter, before its burning.
    virtual void BeforeBurn(FightUnit& /*self*/, Side) {}
    // A battle frame of a fighter, after its burning: the timed and once-a-battle rows.
    virtual void Tick(FightUnit& /*self*/, FightUnit& /*foe*/, Side, float /*dt*/) {}
    // A hit got past the defence: what is left of it.
    virtual float HitTaken(FightUnit& /*self*/, float x) { return x; }
    // Life fell to 0: a chance to come back.
    virtual void Dying(FightUnit& /*self*/, Side) {}
    // The player killed a monster, after its experience.
    virtual void Killed(const Kill&) {}
    // A monster is gone: what it leaves beyond experience (a skill offer, an event target, gene
    // pieces).
    virtual void Defeated(FightUnit& /*monster*/, int /*difficulty*/) {}
    // A demon king fell outside the endless floors: the run is won.
    virtual void RunWon(FightUnit& /*king*/, int /*difficulty*/) {}
    // The clocks this hook keeps on a fighter, by the names the state dump shows.
    virtual void ReflectClocks(FightUnit& /*self*/, Side, FieldVisitor&) {}
};

// Called once per group, from the group's own code at start-up.
bool Install(Group group, Hook* hook);

void Reset(FightUnit* player, FightUnit* monster);
void BattleStarts(FightUnit* player, FightUnit& monster);
// Inline: every fighter calls it every frame, and the list is one hook or none.
inline void Frame(FightUnit& self, Side side);
void BeforeBurn(FightUnit& self, Side side);
void Tick(FightUnit& self, FightUnit& foe, Side side, float dt);
float HitTaken(FightUnit& self, float x);
// Stops at the first group after which the fighter lives again.
void Dying(FightUnit& self, Side side);
void Killed(const Kill& kill);
void Defeated(FightUnit& monster, int difficulty);
void RunWon(FightUnit& king, int difficulty);
void ReflectClocks(FightUnit& self, Side side, FieldVisitor& v);

// The hooks still answering the frame, in answer order; made again after an install.
struct FrameAnswerers {
    Hook* list[std::size(kAnswerOrder)] = {};
    size_t count = 0;
    bool made = false;
};
// Constant-initialised, so installs made while the program starts find it ready.
inline FrameAnswerers frameAnswerers;
void MakeFrameAnswerers();

inline void Frame(FightUnit& self, Side side) {
    FrameAnswerers& f = frameAnswerers;
    if (!f.made) MakeFrameAnswerers();
    // A hook that leaves marks the list to be made again (Hook::Frame); this pass ends on the old one.
    for (size_t i = 0, n = f.count; i < n; ++i) f.list[i]->Frame(self, side);
}

}  // namespace fight_hooks
