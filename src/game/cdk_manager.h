#pragma once
#include <array>
#include <string>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/ui.h"

// Gift codes: five codes of the game build, each paying once per installation.
// The codes come only from the shipped settings file "Config/cdk.json", never from
// the program; they are never logged or shown in the state dump.
class CdkManager : public Manager<CdkManager> {
    COMPONENT(CdkManager)
  public:
    int CdKUseTimes = 0;  // not used
    InputField* inputField = nullptr;
    // The panel's own line: the message log lies under the panel.
    Text* 兑换结果 = nullptr;
    static constexpr const char* CDK_0 = "cdk_0.cs";
    static constexpr const char* CDK_1 = "cdk_1.cs";
    static constexpr const char* CDK_2 = "cdk_2.cs";
    static constexpr const char* CDK_3 = "cdk_3.cs";
    static constexpr const char* CDK_4 = "cdk_4.cs";
    static constexpr int kCodes = 5;
    static constexpr const char* kConfigPath = "Config/cdk.json";
    // A configured code longer than this, or empty, redeems nothing.
    static constexpr size_t kMaxCodeBytes = 64;
    static constexpr const char* kNoCodes = "口令兑换不可用：游戏缺少口令配置";

    // Takes the codes from the settings file.
    void Awake() override;

    void GetCdkReward();
    CDK cdk_To_Data(int cdkID) const;
    void save_cdk_Data(int cdkID);
    std::string load_cdk_Data(int cdkID);

    // The file of code `cdkID`, or nullptr outside 0 … 4.
    static const char* FileOf(int cdkID);
    // The codes' settings: their text; a code missing or unfit there is none.
    void LoadCodes(const std::string* configText);

    void Reflect(FieldVisitor& v) override;

  private:
    std::string cdk_0, cdk_1, cdk_2, cdk_3, cdk_4;
    std::string* code(int k);
    void pay(int k);
};
