#pragma once
#include <string>

#include "engine/component.h"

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

    void Reflect(FieldVisitor& v) override;
};
