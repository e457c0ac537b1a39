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
// The same answer, tree and message, from the quicker reader below.
std::optional<OrderedJson> ReadJsonText(const std::string& text, std::string* error = nullptr);
// Deepest nesting of arrays and objects in the text (strings skipped).
int JsonNestingDepth(const std::string& text);
// Cuts a string to at most `max` bytes without splitting a UTF-8 character.
std::string CutText(const std::string& s, size_t max = kMaxTextBytes);
// The length of the well-formed UTF-8 sequence of two to four bytes at s[at]
// (of n bytes), or 0: what the library lets into a JSON string.
inline size_t Utf8SequenceLength(const unsigned char* s, size_t n, size_t at) {
    auto cont = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return i < n && s[i] >= lo && s[i] <= hi; };
    unsigned c = s[at];
    if (c >= 0xC2 && c <= 0xDF) return cont(at + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(at + 1, lo, hi) && cont(at + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(at + 1, lo, hi) && cont(at + 2) && cont(at + 3) ? 4 : 0;
    }
    return 0;
}


// Parses text into a record; on malformed JSON returns false and says why.
// Reads the text straight into the record, with no tree in between, and
// accepts and fills exactly what ParseJsonText and RecordFromJson would.
bool ParseRecord(const std::string& text, Reflectable& record, std::string* error = nullptr,
                 JsonReadMode mode = JsonReadMode::Lenient);

// What the reader makes of a text holding one value, to be checked against the
// library: "u:" or "i:" and the integer, "d:" and a double's bits in hex,
// "other" for any other value, or "refused".
std::string JsonValueForCheck(const std::string& text);

// The same for a record as it was made (T{}), faster for text as RecordToText
// writes it: the record is filled while the text is parsed. Other text is read
// as ParseRecord reads it, after `remake` has made the record new again, so
// the answer, the message and the fields are ParseRecord's. A record read
// before serves as well when its Reflect visits every member: the quick way
// fills each one, and its strings and lists keep their room.
bool ParseNewRecord(const std::string& text, Reflectable& record, void (*remake)(Reflectable&),
                    std::string* error = nullptr, JsonReadMode mode = JsonReadMode::Lenient);
template <class T>
std::optional<T> ParseRecordAs(const std::string& text, std::string* error = nullptr,
                               JsonReadMode mode = JsonReadMode::Lenient) {
    T record{};
    if (!ParseNewRecord(text, record, &RemakeRecord<T>, error, mode)) return std::nullopt;
    return record;
}
