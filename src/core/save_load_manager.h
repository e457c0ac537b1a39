#pragma once
#include <optional>
#include <set>
#include <string>

#include "core/data_records.h"
#include "core/singleton.h"

// Loads the eight data tables when created and keeps them for the whole game.
class SaveLoadManager : public Manager<SaveLoadManager> {
    COMPONENT(SaveLoadManager)
public:
    Entity* Player = nullptr;
    static constexpr const char* PLAYER_DATA = "playerDate.dat";
    static constexpr const char* MAP_TILE_DATE = "map_Tile.dat";
    MonDataList monDataList;
    LvDataList lvDataList;
    TalentDataList talentDataList;
    SkillDataList skillDataList;
    BuffDataList buffDataList;
    RelicsDataList relicsDataList;
    FloorDataList floorDataList;
    DreamDataList dreamDataList;

    void Awake() override;

    MonDataList ParesMonText(const std::string& fileName);
    LvDataList ParesLvText(const std::string& fileName);
    TalentDataList ParesTalentText(const std::string& fileName);
    SkillDataList ParesSkillText(const std::string& fileName);
    BuffDataList ParesBuffText(const std::string& fileName);
    RelicsDataList ParesRelicsText(const std::string& fileName);
    FloorDataList ParesFloorText(const std::string& fileName);
    DreamDataList ParesDreamText(const std::string& fileName);

    // One record per save file, as compact JSON in the data folder.
    void SaveJson(const std::string& saveFileName, Reflectable& date);
    template <class T>
    std::optional<T> LoadFromJson(const std::string& saveFileName) {
        T record{};
        if (!loadInto(saveFileName, record)) return std::nullopt;
        return record;
    }
    void deleteSaveFile(const std::string& saveFileName);

    // Saves found damaged this game: reported once, and kept until the player
    // saves over them. Automatic saves (idle hunting) set `autoSaving` and leave
    // them alone.
    std::set<std::string> damagedSaves;
    bool autoSaving = false;

    void Reflect(FieldVisitor& v) override;

private:
    bool loadInto(const std::string& saveFileName, Reflectable& record);
};
