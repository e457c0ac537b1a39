#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/reflect.h"

// JSON records: fields from Reflect, keys in declaration order. Missing keys
// keep the record's values, unknown keys are ignored, mismatched types are
// skipped (or, read strictly, make the text damaged). Nothing here throws.
using OrderedJson = nlohmann::ordered_json;

// Lenient (tables): values of the wrong type are skipped and numbers beyond
// their type are left out. Strict (saves): a value of the wrong type makes the
// whole text damaged; numbers beyond an int or a float saturate.
enum class JsonReadMode { Lenient, Strict };

// A float as the shortest decimal that reads back to the same float (1.7, not 1.7000000476837158).
double FloatForJson(float f);
// The same text as writing FloatForJson(f) with the library, straight into `out`
// (at least 32 bytes); returns the end. NaN and infinity are written as 0.
char* FloatJsonChars(char* out, float f);

OrderedJson RecordToJson(Reflectable& record);
// Returns false with the path of the first bad field: a value of the wrong type
// (strict mode only) or a list longer than kMaxListItems.
bool RecordFromJson(const OrderedJson& j, Reflectable& record, JsonReadMode mode = JsonReadMode::Lenient,
                    std::string* error = nullptr);
std::string RecordToText(Reflectable& record);

// Far above any real record; deeper text is refused before it is parsed, so
// nothing downstream (copies, dumps) can run out of stack.
constexpr int kMaxJsonDepth = 256;
// Text fields read from files are cut to this many bytes (at a character boundary).
constexpr size_t kMaxTextBytes = 1024;
// Lists longer than this are refused (tables have a few hundred rows).
constexpr size_t kMaxListItems = 65536;

// Parses JSON text with the depth limit; on failure returns nothing and says why.
std::optional<OrderedJson> ParseJsonText(const std::string& text, std::string* error = nullptr);
// Deepest nesting of arrays and objects in the text (strings skipped).
int JsonNestingDepth(const std::string& text);
// Cuts a string to at most `max` bytes without splitting a UTF-8 character.
std::string CutText(const std::string& s, size_t max = kMaxTextBytes);


// Parses text into a record; on malformed JSON returns false and says why.
// Reads the text straight into the record, with no tree in between, and
// accepts and fills exactly what ParseJsonText and RecordFromJson would.
bool ParseRecord(const std::string& text, Reflectable& record, std::string* error = nullptr,
                 JsonReadMode mode = JsonReadMode::Lenient);

template <class T>
std::optional<T> ParseRecordAs(const std::string& text, std::string* error = nullptr,
                               JsonReadMode mode = JsonReadMode::Lenient) {
    T record{};
    if (!ParseRecord(text, record, error, mode)) return std::nullopt;
    return record;
}
