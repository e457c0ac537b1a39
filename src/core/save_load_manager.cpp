/*
 * Loads the data tables at start and moves records between memory and the save files. A bad table
 * becomes an empty one, while a bad save is refused as a whole and remembered by name.
 * damagedSaves keeps such a name until a write or delete of that file succeeds, and automatic
 * saves leave the file alone until then. notLoaded belongs to one load: BeginLoad empties it, the
 * readers fill it, and LoadAnswer or LoadRefusal turns it into text.
 */
#include "core/save_load_manager.h"

#include <algorithm>

#include "core/messages.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/text_format.h"
#include "engine/resources.h"

namespace {
// A table that is missing or not valid JSON loads as an empty table: the
// game goes on and the log names the file.
template <class List>
List parseTable(const std::string& fileName) {
    List list;
    std::string path = "Json/" + fileName;
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("数据表缺失，按空表处理: " + path);
        return list;
    }
    std::string error;
    if (!ParseRecord(*text, list, &error)) {
        Log::Error("数据表无法解析（" + error + "），按空表处理: " + path);
        // Returns a fresh list because the failed parse may already have put some rows into the
        // first one.
        return List{};
    }
    return list;
}

void logCount(const char* table, size_t rows) {
    Log::Debug(std::string(table) + " 读取完毕，共 " + std::to_string(rows) + " 条数据");
}
}  // namespace

void SaveLoadManager::Awake() {
    // A manager that could not register as the single instance stops here and leaves its tables
    // empty.
    if (!RegisterSingleton()) return;
    monDataList = ParesMonText("MonsterJson");
    logCount("MonsterJson", monDataList.data_list.size());
    lvDataList = ParesLvText("PlayerLvJson");
    logCount("PlayerLvJson", lvDataList.lv_list.size());
    talentDataList = ParesTalentText("TalentJson");
    logCount("TalentJson", talentDataList.talent_list.size());
    skillDataList = ParesSkillText("SkillJson");
    logCount("SkillJson", skillDataList.skill_list.size());
    buffDataList = ParesBuffText("BuffJson");
    logCount("BuffJson", buffDataList.buff_list.size());
    relicsDataList = ParesRelicsText("RelicsJson");
    logCount("RelicsJson", relicsDataList.relics_list.size());
    floorDataList = ParesFloorText("FloorJson");
    logCount("FloorJson", floorDataList.floor_list.size());
    dreamDataList = ParesDreamText("DreamJson");
    logCount("DreamJson", dreamDataList.dream_list.size());
}

MonDataList SaveLoadManager::ParesMonText(const std::string& f) { return parseTable<MonDataList>(f); }
LvDataList SaveLoadManager::ParesLvText(const std::string& f) { return parseTable<LvDataList>(f); }
TalentDataList SaveLoadManager::ParesTalentText(const std::string& f) { return parseTable<TalentDataList>(f); }
SkillDataList SaveLoadManager::ParesSkillText(const std::string& f) { return parseTable<SkillDataList>(f); }
BuffDataList SaveLoadManager::ParesBuffText(const std::string& f) { return parseTable<BuffDataList>(f); }
RelicsDataList SaveLoadManager::ParesRelicsText(const std::string& f) { return parseTable<RelicsDataList>(f); }
FloorDataList SaveLoadManager::ParesFloorText(const std::string& f) { return parseTable<FloorDataList>(f); }
DreamDataList SaveLoadManager::ParesDreamText(const std::string& f) { return parseTable<DreamDataList>(f); }

void SaveLoadManager::SaveJson(const std::string& saveFileName, Reflectable& date) {
    // Skips building the JSON for a save that will be refused. The empty text never reaches the
    // file, because SaveText makes the same test first and only logs.
    if (autoSaving && damagedSaves.count(saveFileName)) return SaveText(saveFileName, std::string());
    SaveText(saveFileName, RecordToText(date));
}

void SaveLoadManager::SaveText(const std::string& saveFileName, std::string text) {
    std::string path = PersistentFiles::PathOf(saveFileName);
    // Tested here too, since callers with finished text come in without SaveJson.
    if (autoSaving && damagedSaves.count(saveFileName)) {
        Log::Error(Format("存档可能存在错误 +{0}.\n {1}", path, "存档已损坏，自动存档不覆盖它"));
        return;
    }
    std::string why = "无法写入文件";
    if (PersistentFiles::WriteAllText(saveFileName, std::move(text), &why)) {
        // The file is whole again, so automatic saves may write it, and new damage would be
        // announced again.
        damagedSaves.erase(saveFileName);
        Log::Debug(path);
    } else {
        // Counts writes that were tried and failed; a refused automatic save has returned earlier.
        // As the method returns nothing, a caller can compare this count before and after to learn
        // whether its save landed.
        ++failedSaves;
        Log::Error(Format("存档可能存在错误 +{0}.\n {1}", path, why));
    }
}

bool SaveLoadManager::loadInto(const std::string& saveFileName, Reflectable& record,
                               void (*remake)(Reflectable&)) {
    std::string error = "文件不存在";
    bool missing = false;
    auto text = PersistentFiles::ReadIfPresent(saveFileName, missing, &error);
    // Saves are read strictly: a value of the wrong type means the file is damaged,
    // and a damaged file is not half-loaded.
    if (text && ParseNewRecord(*text, record, remake, &error, JsonReadMode::Strict)) return true;
    Log::Error(Format("读档可能存在错误 +{0}.\n {1}", PersistentFiles::PathOf(saveFileName), error));
    // A missing file is logged but not reported as damage, so a first start without saves shows
    // the player no warning. A caller that needs the file has to add it through NotLoaded itself.
    if (!missing) ReportDamaged(saveFileName, error);
    return false;
}

void SaveLoadManager::NotLoaded(const std::string& saveFileName) {
    // The search keeps each name once and in the order of failure, which is the order the player
    // reads.
    if (std::find(notLoaded.begin(), notLoaded.end(), saveFileName) == notLoaded.end())
        notLoaded.push_back(saveFileName);
}

void SaveLoadManager::ReportDamaged(const std::string& saveFileName, const std::string& why) {
    // Comes before the once-only test, so every load lists the file even when its message was
    // already shown.
    NotLoaded(saveFileName);
    // Once a game: the loaded-game start reads the run before load-all reads it again.
    if (damagedSaves.insert(saveFileName).second)
        messages::post("<color=red>存档已损坏，没有读取：" + saveFileName + "（" + why + "）</color>");
}

namespace {
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes before each name but the first: a.dat and b.dat give a.dat、b.dat, and an
    // empty list gives an empty string.
    for (const auto& n : names) out += (out.empty() ? "" : "、") + n;
    return out;
}
}  // namespace

std::string SaveLoadManager::LoadAnswer(const std::string& after) const {
    if (notLoaded.empty()) return kLoadDone;
    return "<color=red>存档已损坏，读取不完整，没有读取：" + joined(notLoaded) + after + "</color>";
}

std::string SaveLoadManager::LoadRefusal() const {
    // Meant for a load that has put at least one name into notLoaded; unlike LoadAnswer it does
    // not test for an empty list.
    return "<color=red>存档已损坏，无法读取：" + joined(notLoaded) + "，当前的游戏没有改变</color>";
}

void SaveLoadManager::deleteSaveFile(const std::string& saveFileName) {
    // A file that is not there is no failure.
    std::string why = "无法删除文件";
    // Delete runs only if the file exists, and an absent file takes the success branch. After a
    // failed delete the damage mark stays, so automatic saves still keep off the file.
    if (!PersistentFiles::Exists(saveFileName) || PersistentFiles::Delete(saveFileName, &why)) {
        damagedSaves.erase(saveFileName);
        Log::Debug("删除存档成功");
    } else {
        Log::Error(Format("删除存档错误{0}", why + " " + PersistentFiles::PathOf(saveFileName)));
    }
}

namespace {
// The dump shows the tables' sizes, not every row.
struct Counts : Reflectable {
    int MonsterJson, PlayerLvJson, TalentJson, SkillJson, BuffJson, RelicsJson, FloorJson, DreamJson;
    void Reflect(FieldVisitor& v) override {
        FIELD(MonsterJson);
        FIELD(PlayerLvJson);
        FIELD(TalentJson);
        FIELD(SkillJson);
        FIELD(BuffJson);
        FIELD(RelicsJson);
        FIELD(FloorJson);
        FIELD(DreamJson);
    }
};
}  // namespace

void SaveLoadManager::Reflect(FieldVisitor& v) {
    FIELD(Player);
    // The members of Counts have no initial values, so each must be assigned before v.Object reads
    // them. A new table needs a field, a FIELD line and an assignment here.
    Counts rows;
    rows.MonsterJson = int(monDataList.data_list.size());
    rows.PlayerLvJson = int(lvDataList.lv_list.size());
    rows.TalentJson = int(talentDataList.talent_list.size());
    rows.SkillJson = int(skillDataList.skill_list.size());
    rows.BuffJson = int(buffDataList.buff_list.size());
    rows.RelicsJson = int(relicsDataList.relics_list.size());
    rows.FloorJson = int(floorDataList.floor_list.size());
    rows.DreamJson = int(dreamDataList.dream_list.size());
    v.Object("tableRows", rows);
}
