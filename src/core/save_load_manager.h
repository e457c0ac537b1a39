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

    // The whole game as one all-or-nothing step, and back. Save-all is refused
    // while a floor is built; it says whether the save landed.
    bool 保存所有数据();
    void 读取所有数据();
    static constexpr const char* kSaveDone = "<color=red>保存成功！</color>";
    static constexpr const char* kSaveFailed =
        "<color=red>保存失败！存档没有写入，上一次的存档保持不变（请检查磁盘空间和存档文件夹）</color>";
    static constexpr const char* kSaveRefused = "<color=red>保存失败！！！请等待地下城区域出现后保存</color>";
    static constexpr const char* kSaveRefusedWon = "<color=red>本局已经通关，存档已清除，无法再保存！</color>";
    static constexpr const char* kLoadDone = "<color=red>读取成功！</color>";

    // Saves found damaged this game: reported once, and kept until the player
    // saves over them. Automatic saves (idle hunting) set `autoSaving` and leave
    // them alone.
    std::set<std::string> damagedSaves;
    bool autoSaving = false;
    // Writes of SaveJson that did not land, counted for the whole game.
    int failedSaves = 0;

    void Reflect(FieldVisitor& v) override;

private:
    // An automatic save that keeps failing says so once, not before every fight.
    bool autoSaveFailing_ = false;
    bool loadInto(const std::string& saveFileName, Reflectable& record);
};
