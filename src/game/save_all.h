#pragma once

class SaveLoadManager;

// Save-all and load-all, SaveLoadManager's 保存所有数据 and 读取所有数据. The
// layers below reach them through the manager; the save panel's buttons call
// them here, which is also what links this file into the program.
bool SaveAll(SaveLoadManager& slm);
bool LoadAll(SaveLoadManager& slm);
