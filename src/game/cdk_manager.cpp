#include "game/cdk_manager.h"

#include "core/save_load_manager.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/resources.h"
#include "engine/saturate.h"
#include "meta/reincarnation_manager.h"
#include "talents/talent_manager.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"

namespace {
constexpr const char* kUsed = "已经使用";

// The settings file: one string per code, by the code field's name.
struct CdkConfig : Reflectable {
    std::string cdk_0, cdk_1, cdk_2, cdk_3, cdk_4;
    void Reflect(FieldVisitor& v) override {
        FIELD(cdk_0);
        FIELD(cdk_1);
        FIELD(cdk_2);
        FIELD(cdk_3);
        FIELD(cdk_4);
    }
};

struct Payment {
    int pieces;         // gene pieces into the mimic space
    int reincarnation;  // reincarnation pieces
    const char* message;
};
const Payment kPay[CdkManager::kCodes] = {{500, 0, "兑换500枚随机基因天赋成功！"},
                                          {500, 0, "兑换500枚随机基因天赋成功！"},
                                          {1200, 0, "兑换1200枚随机基因天赋成功！"},
                                          {0, 10, "兑换10枚轮回碎片成功！"},
                                          {0, 10, "兑换10枚轮回碎片成功！"}};

// Exactly equal, without stopping at the first differing byte.
bool sameCode(const std::string& typed, const std::string& code) {
    if (code.empty() || typed.size() != code.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < code.size(); ++i) diff |= static_cast<unsigned char>(typed[i] ^ code[i]);
    return diff == 0;
}

void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
}  // namespace

void CdkManager::Awake() {
    if (!RegisterSingleton()) return;
    auto text = Resources::LoadText(kConfigPath);
    if (!text) Log::Error(std::string("口令配置缺失，没有可兑换的口令: ") + kConfigPath);
    LoadCodes(text ? &*text : nullptr);
}

void CdkManager::LoadCodes(const std::string* configText) {
    CdkConfig config;
    if (configText) {
        std::string error;
        // The reason only: the parser's message could quote the file's text.
        if (!ParseRecord(*configText, config, &error)) {
            Log::Error(std::string("口令配置无法解析，没有可兑换的口令: ") + kConfigPath);
            config = CdkConfig{};
        }
    }
    const std::string* given[kCodes] = {&config.cdk_0, &config.cdk_1, &config.cdk_2, &config.cdk_3,
                                        &config.cdk_4};
    for (int k = 0; k < kCodes; ++k) {
        const std::string& v = *given[k];
        // An empty code never matches: an entry that is missing or unfit redeems nothing.
        bool fit = v.size() <= kMaxCodeBytes;
        if (!fit) Log::Error("口令配置第 " + std::to_string(k) + " 项过长，这个口令不可兑换");
        *code(k) = fit ? v : std::string();
    }
}

std::string* CdkManager::code(int k) {
    switch (k) {
        case 0:
            return &cdk_0;
        case 1:
            return &cdk_1;
        case 2:
            return &cdk_2;
        case 3:
            return &cdk_3;
        case 4:
            return &cdk_4;
        default:
            return nullptr;
    }
}

const char* CdkManager::FileOf(int cdkID) {
    static const char* const files[kCodes] = {CDK_0, CDK_1, CDK_2, CDK_3, CDK_4};
    return cdkID >= 0 && cdkID < kCodes ? files[cdkID] : nullptr;
}

void CdkManager::GetCdkReward() {
    std::string typed = inputField ? inputField->text : std::string();
    bool matched = false;
    std::string said;
    for (int k = 0; k < kCodes; ++k) {
        if (!sameCode(typed, *code(k))) continue;
        matched = true;
        // Anything of that name counts as redeemed: a folder in the way must not pay again.
        if (PersistentFiles::Present(FileOf(k))) {
            if (load_cdk_Data(k) == kUsed) post(said = kUsed);
            Log::Debug("存档文件存在");
            continue;
        }
        post(said = kPay[k].message);
        pay(k);
        save_cdk_Data(k);
        if (auto* cheat = CheatManager::instance) AddSaturating(cheat->cdKUseTimes, 1);
    }
    if (auto* cheat = CheatManager::instance) cheat->SaveCheat();
    // An unknown code posts nothing; the panel still says so, and says when there is
    // no code to redeem at all (a build without its settings file).
    bool none = true;
    for (int k = 0; k < kCodes; ++k) none = none && code(k)->empty();
    if (兑换结果) 兑换结果->text = matched ? said : none ? kNoCodes : "口令无效";
}

void CdkManager::pay(int k) {
    if (kPay[k].pieces > 0)
        if (auto* talents = TalentManager::instance) talents->GetTalentPieceByCdk(kPay[k].pieces);
    if (auto* rm = ReincarnationManager::instance; rm && kPay[k].reincarnation > 0) {
        AddSaturating(rm->reincarnationPiece, kPay[k].reincarnation);
        rm->SaveReincarnation();
    }
}

CDK CdkManager::cdk_To_Data(int cdkID) const {
    CDK record;
    if (!FileOf(cdkID)) return record;
    record.cdkId = cdkID;
    record.cdkStaste = kUsed;
    return record;
}

void CdkManager::save_cdk_Data(int cdkID) {
    const char* file = FileOf(cdkID);
    if (!file || !SaveLoadManager::instance) return;
    CDK record = cdk_To_Data(cdkID);
    SaveLoadManager::instance->SaveJson(file, record);
}

std::string CdkManager::load_cdk_Data(int cdkID) {
    const char* file = FileOf(cdkID);
    if (!file || !SaveLoadManager::instance) return "";
    auto record = SaveLoadManager::instance->LoadFromJson<CDK>(file);
    return record ? record->cdkStaste : "";
}

void CdkManager::Reflect(FieldVisitor& v) {
    // The codes stay out: the dump and the scripts never see them.
    FIELD(CdKUseTimes);
    METHOD(GetCdkReward);
}
