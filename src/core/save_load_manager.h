#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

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
    // The same with a record's text already made (RecordToText).
    void SaveText(const std::string& saveFileName, std::string text);
    template <class T>
    std::optional<T> LoadFromJson(const std::string& saveFileName) {
        T record{};
        if (!LoadFromJsonInto(saveFileName, record)) return std::nullopt;
        return record;
    }
    // The same into a record the caller keeps from one load to the next, for its
    // room: a save of many fighters is read without making them all anew. T's
    // Reflect must visit every member. On false the record holds nothing of use.
    template <class T>
    bool LoadFromJsonInto(const std::string& saveFileName, T& record) {
        return loadInto(saveFileName, record, &RemakeRecord<T>);
    }
    void deleteSaveFile(const std::string& saveFileName);

    // The whole game as one all-or-nothing step, and back. Save-all is refused
    // while a floor is built, after a won run and while the slime lies dead; it says
    // whether the save landed. Load-all needs the run itself, the player and the floor:
    // without them it is refused and changes nothing; it says whether the run was loaded,
    // and its answer names every file it did not load.
    // Both drive every subsystem, so they are the game's flow above them all
    // (game/save_all.cpp), which installs them here while the program starts.
    static inline bool (*saveAll)(SaveLoadManager&) = nullptr;
    static inline bool (*loadAll)(SaveLoadManager&) = nullptr;
    bool 保存所有数据() { return saveAll && saveAll(*this); }
    bool 读取所有数据() { return loadAll && loadAll(*this); }
    static constexpr const char* kSaveDone = "<color=red>保存成功！</color>";
    static constexpr const char* kSaveFailed =
        "<color=red>保存失败！存档没有写入，上一次的存档保持不变（请检查磁盘空间和存档文件夹）</color>";
    static constexpr const char* kSaveRefused = "<color=red>保存失败！！！请等待地下城区域出现后保存</color>";
    static constexpr const char* kSaveRefusedWon = "<color=red>本局已经通关，存档已清除，无法再保存！</color>";
    static constexpr const char* kLoadDone = "<color=red>读取成功！</color>";
    static constexpr const char* kSaveRefusedDead = "<color=red>你的史莱姆已经倒下，无法保存！</color>";
    static constexpr const char* kNoSave = "<color=red>没有找到存档，无法读取！</color>";

    // What the load in hand could not read (damaged, or missing where the run needs it),
    // by file name. A load starts the list; the readers add to it.
    std::vector<std::string> notLoaded;
    void BeginLoad() { notLoaded.clear(); }
    void NotLoaded(const std::string& saveFileName);
    // A file read but unfit to be loaded (its reader's own checks): reported as damage.
    void ReportDamaged(const std::string& saveFileName, const std::string& why);
    // The load's answer: "读取成功！" for a whole load, else the damage and what was not loaded.
    std::string LoadAnswer(const std::string& after = "") const;
    std::string LoadRefusal() const;

    // Saves found damaged this game: reported once, and kept until the player
    // saves over them. Automatic saves (idle hunting) set `autoSaving` and leave
    // them alone.
    std::set<std::string> damagedSaves;
    bool autoSaving = false;
    // Writes of SaveJson that did not land, counted for the whole game.
    int failedSaves = 0;
    // An automatic save that keeps failing says so once, not before every fight.
    bool autoSaveFailing = false;

    void Reflect(FieldVisitor& v) override;

private:
    // `record` is new (T{}); `remake` makes it new again.
    bool loadInto(const std::string& saveFileName, Reflectable& record, void (*remake)(Reflectable&));
};
