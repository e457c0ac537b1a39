#include "talents/talent_space.h"

void TalentSpace::Start() {
    initTalent();
    if (talentLV == 0) talentLV = 1;
}
