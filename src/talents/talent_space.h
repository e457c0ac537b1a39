#pragma once
#include "talents/talent_base.h"

// One entry of the mimic space: a learnable monster talent with its level and
// the gene pieces paid into it. Its panel comes with the mimic space.
class TalentSpace : public TalentBase {
    COMPONENT(TalentSpace)
public:
    // Reads the table; a level of 0 becomes 1, the level a learner starts from.
    void Start() override;
};
