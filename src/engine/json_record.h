#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/reflect.h"

// JSON records: fields from Reflect, keys in declaration order. Missing keys
// keep the record's values, unknown keys are ignored, mismatched types are
// skipped. Nothing here throws.
using OrderedJson = nlohmann::ordered_json;

// A float as the shortest decimal that reads back to the same float (1.7, not 1.7000000476837158).
double FloatForJson(float f);

OrderedJson RecordToJson(Reflectable& record);
void RecordFromJson(const OrderedJson& j, Reflectable& record);
std::string RecordToText(Reflectable& record);

// Parses text into a record; on malformed JSON returns false and says why.
bool ParseRecord(const std::string& text, Reflectable& record, std::string* error = nullptr);

template <class T>
std::optional<T> ParseRecordAs(const std::string& text, std::string* error = nullptr) {
    T record{};
    if (!ParseRecord(text, record, error)) return std::nullopt;
    return record;
}
