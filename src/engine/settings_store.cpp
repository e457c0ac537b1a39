#include "engine/settings_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log.h"
#include "engine/persistent_files.h"

namespace {
// Each value keeps its kind, so a float stays a float across restarts.
struct Store {
    bool loaded = false;
    bool damaged = false;  // the file on disk could not be read: keep it aside before replacing it
    std::string damage;    // why
    OrderedJson values = OrderedJson::object();
    // The file's text while the values stay as they were when it was made:
    // save-all sets the same values again before every fight.
    std::string text;
    bool textCurrent = false;
};
Store& store() {
    static Store s;
    if (!s.loaded) {
        s.loaded = true;
        s.damaged = false;
        s.textCurrent = false;
        s.values = OrderedJson::object();
        if (PersistentFiles::Present(SettingsStore::kFileName)) {
            std::string why = "JSON 顶层不是对象";
            auto text = PersistentFiles::ReadAllText(SettingsStore::kFileName, &why);
            auto j = text ? ReadJsonText(*text, &why) : std::nullopt;
            if (j && j->is_object()) {
                s.values = std::move(*j);
            } else {
                s.damaged = true;
                s.damage = why;
                Log::Error(std::string("设置文件已损坏，使用默认设置: ") + SettingsStore::kFileName + "（" + why + "）");
            }
        }
    }
    return s;
}
const OrderedJson* entry(const std::string& key, const char* kind) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_object()) return nullptr;
    auto t = it->find("type");
    if (t == it->end() || *t != kind) return nullptr;
    auto val = it->find("value");
    return val == it->end() ? nullptr : &*val;
}
// Whether an entry already is what put would make of it, to the byte it is
// written as: same keys in the same order, same kind of number, same bits.
bool sameEntry(const OrderedJson& old, const char* kind, const OrderedJson& value) {
    if (!old.is_object() || old.size() != 2) return false;
    auto it = old.begin();
    if (it.key() != "type" || !it->is_string() || it->get_ref<const std::string&>() != kind) return false;
    ++it;
    if (it.key() != "value" || it->type() != value.type()) return false;
    if (value.is_number_float()) {
        double a = it->get<double>(), b = value.get<double>();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    return *it == value;
}
void put(const std::string& key, const char* kind, OrderedJson value) {
    Store& s = store();
    if (auto it = s.values.find(key); it != s.values.end() && sameEntry(*it, kind, value)) return;
    s.values[key] = OrderedJson{{"type", kind}, {"value", std::move(value)}};
    s.textCurrent = false;
}
void writeStore() {
    Store& s = store();
    if (!s.textCurrent) {
        // Broken UTF-8 in a string would make dump throw; write U+FFFD instead.
        s.text = s.values.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
        s.textCurrent = true;
    }
    PersistentFiles::WriteAllText(SettingsStore::kFileName, s.text);
}
}  // namespace

bool SettingsStore::Damaged(std::string* why) {
    if (why) *why = store().damage;
    return store().damaged;
}

bool SettingsStore::HasKey(const std::string& key) { return store().values.contains(key); }

int SettingsStore::GetInt(const std::string& key, int fallback) {
    auto* j = entry(key, "int");
    if (!j || !j->is_number_integer()) return fallback;
    // A hand-edited value beyond an int saturates rather than wrapping.
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j->is_number_unsigned()) return int(std::min<unsigned long long>(j->get<unsigned long long>(), hi));
    return int(std::clamp(j->get<long long>(), lo, hi));
}
float SettingsStore::GetFloat(const std::string& key, float fallback) {
    auto* j = entry(key, "float");
    if (!j || !j->is_number()) return fallback;
    double d = j->get<double>();
    constexpr double fmax = std::numeric_limits<float>::max();
    return std::isfinite(d) ? float(std::clamp(d, -fmax, fmax)) : fallback;
}
std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) {
    auto* j = entry(key, "string");
    return j && j->is_string() ? CutText(j->get_ref<const std::string&>()) : fallback;
}
void SettingsStore::SetInt(const std::string& key, int v) { put(key, "int", v); }
void SettingsStore::SetFloat(const std::string& key, float v) { put(key, "float", v); }
void SettingsStore::SetString(const std::string& key, const std::string& v) { put(key, "string", v); }
void SettingsStore::DeleteKey(const std::string& key) {
    store().values.erase(key);
    store().textCurrent = false;
}
void SettingsStore::DeleteAll() {
    store().values = OrderedJson::object();
    store().textCurrent = false;
}

void SettingsStore::Save() {
    if (store().damaged) {
        // The first save after a damaged read moves the old file aside instead of losing it.
        std::string aside = std::string(kFileName) + ".damaged";
        if (PersistentFiles::Rename(kFileName, aside))
            Log::Error(std::string("已损坏的设置文件保留为 ") + PersistentFiles::PathOf(aside));
        store().damaged = false;
    }
    // Within a save-all the settings are set and saved by several steps: written
    // once, as they stand when the batch lands.
    if (PersistentFiles::InBatch()) {
        PersistentFiles::BeforeCommit(&writeStore);
        return;
    }
    writeStore();
}
void SettingsStore::Reload() { store().loaded = false; }
