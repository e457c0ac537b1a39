#pragma once
#include <string>

#include "engine/component.h"

// One relic of one fighter, or a display copy in the row at the top of the
// screen. Name and texts come from the relic table; the level is its own.
class RelicsBase : public Component {
    COMPONENT(RelicsBase)
public:
    int relicsId = 0;
    std::string relicsName;
    int relicsLv = 0;
    std::string relicsState;
    std::string relicsInfo;
    std::string relicsDes;

    // Copies name and texts of this id's table row (not the level); a level of 0 becomes 1.
    virtual void initRelics();
    // The info popup with name, level, texts and icon.
    virtual void showRelics();

    void Start() override { setUp(); }
    void Reflect(FieldVisitor& v) override;

    // A load keeps a held relic of the same kind instead of making it again: this
    // brings it to what a new copy of `tmpl` (given `lv`, if any) would be after
    // its first frame. False (nothing changed) if `tmpl` is of another kind.
    bool Refit(const RelicsBase& tmpl, const int* lv);

protected:
    // A relic keeping anything beyond these fields (a battle's snapshot, a pending
    // call) takes it here from the template, as a new copy has it; false if
    // `tmpl` is of another kind.
    virtual bool takeOwnState(const RelicsBase& /*tmpl*/) { return true; }
    // Reads the table and binds the icon's tap; once per instance. Release
    // methods call it too: a relic given this frame acts before its first frame.
    void setUp();
    // The standard battle text of a relic that acted.
    void sayInfo() const;

private:
    bool setUp_ = false;
};

// Only the broken beast horn, the glory crystal and the bone club have levels that matter.
inline bool RelicUsesLevel(int relicsId) { return relicsId == 10 || relicsId == 12 || relicsId == 18; }
