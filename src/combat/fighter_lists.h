#pragma once
#include <cstddef>
#include <cstring>

#include "core/data_records.h"

class Component;
class Entity;
class FightUnit;
class SkillBase;
class TalentBase;

// A fighter lists its talents, skills and relics, but what they are and the
// managers that give them sit above combat. Each manager's file installs its
// kind here while the program starts (talents/talent_manager.cpp,
// skills/skill_manager.cpp, relics/relics_manager.cpp): what an entry is, how
// a list becomes its save record and back, and how a fighter is given one
// more. With nothing installed a fighter saves empty lists and gets nothing,
// as when the manager was missing.
namespace fighter_lists {

// Talents and skills: listed by their components.
template <class Entry, class Record>
class EntryKind {
public:
    // The entry as the state dump links it.
    virtual Component* AsComponent(Entry* e) const = 0;
    virtual int IdOf(const Entry& e) const = 0;
    virtual Record Save(const FightUnit& f) const = 0;
    // Brings a held entry to exactly what Restore would make of the record's
    // `i`-th element, or says it cannot (it holds state a new one would not).
    // False changes nothing.
    virtual bool Refit(FightUnit& f, Entry& e, const Record& list, size_t i) const = 0;
    // The record's elements from `from` on, at the end of the fighter's list and grid.
    virtual void Restore(Entity* mon, const Record& list, size_t from = 0) const = 0;
    // One more at a level, into `grid`; nothing without the manager.
    virtual void Give(Entity* mon, int id, int lv, Entity* grid) const = 0;
    // How many templates there are to give.
    virtual int TemplateCount() const = 0;

protected:
    ~EntryKind() = default;
};
using TalentKind = EntryKind<TalentBase, TalentIdLvList>;
using SkillKind = EntryKind<SkillBase, SkillIdLvList>;

// Relics: listed by their entities.
class RelicKind {
public:
    virtual RelicsDataList Save(const FightUnit& f) const = 0;
    // As for the talents and skills; `e` is the relic's entity. The player's
    // relics also show in the display grid at the top of the screen (`topGrid`):
    // the copy at the same place there is refitted with it.
    virtual bool Refit(FightUnit& f, Entity* e, const RelicsDataList& list, size_t i, bool topGrid) const = 0;
    // With `topGrid`, the display copies from `from` on are made again too.
    virtual void Restore(Entity* mon, const RelicsDataList& list, bool topGrid, size_t from = 0) const = 0;

protected:
    ~RelicKind() = default;
};

// Whether two entries are of the same type, told by their types' names: a load
// asks it for hundreds of entries. A type's name is one string, so equal
// pointers answer at once.
inline bool SameTypeName(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }

inline const TalentKind* talents = nullptr;
inline const SkillKind* skills = nullptr;
inline const RelicKind* relics = nullptr;

}  // namespace fighter_lists
