#pragma once
#include <string>

#include "engine/component.h"
#include "engine/shown_values.h"

struct Talent;

// One talent of one fighter, or an entry of the mimic space. Its name and
// description come from the talent table; level and pieces are its own.
class TalentBase : public Component {
    COMPONENT(TalentBase)
public:
    Entity* PointMonster = nullptr;
    int talentID = 0;
    std::string talentName;
    int talentLV = 0;
    std::string talentDes;
    int talentPiece = 0;

    // Copies name and description of this id's table row; a missing row changes nothing.
    virtual void initTalent();
    // The info popup with level, name and description.
    virtual void showTalent();
    // A load keeps a held talent of the same kind instead of making it again: this
    // brings it to what a new copy of `tmpl` at `lv` for `owner` would be after its
    // first frame. False (nothing changed) where it cannot.
    virtual bool Refit(const TalentBase& /*tmpl*/, int /*lv*/, Entity* /*owner*/) { return false; }

    void Reflect(FieldVisitor& v) override;

    // The table's row of a talent id, or nullptr.
    static const Talent* TableRow(int id);

protected:
    // Name and description, from a table row or a template.
    template <class From>
    void takeTexts(const From& from) {
        CopyIfChanged(talentName, from.talentName);
        CopyIfChanged(talentDes, from.talentDes);
    }
};
