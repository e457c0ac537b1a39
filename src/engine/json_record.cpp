#include "engine/json_record.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

double FloatForJson(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

namespace {
struct Vec3Ref : Reflectable {
    Vec3& p;
    explicit Vec3Ref(Vec3& v) : p(v) {}
    void Reflect(FieldVisitor& v) override {
        v.Float("x", p.x);
        v.Float("y", p.y);
        v.Float("z", p.z);
    }
};
struct Vec2Ref : Reflectable {
    Vec2& p;
    explicit Vec2Ref(Vec2& v) : p(v) {}
    void Reflect(FieldVisitor& v) override {
        v.Float("x", p.x);
        v.Float("y", p.y);
    }
};

class Writer final : public FieldVisitor {
public:
    OrderedJson out = OrderedJson::object();
    void Int(const char* n, int& x) override { out[n] = x; }
    void Float(const char* n, float& x) override {
        if (std::isfinite(x)) out[n] = FloatForJson(x);
        else out[n] = 0.0;  // JSON has no NaN or infinity
    }
    void Bool(const char* n, bool& x) override { out[n] = x; }
    void String(const char* n, std::string& x) override { out[n] = x; }
    void Object(const char* n, Reflectable& r) override { out[n] = RecordToJson(r); }
    void List(const char* n, ListRef& l) override {
        OrderedJson arr = OrderedJson::array();
        for (size_t i = 0; i < l.Size(); ++i) {
            Writer w;
            l.Element(i, w);
            if (!w.out.empty()) arr.push_back(w.out.begin().value());
        }
        out[n] = std::move(arr);
    }
};

class Reader final : public FieldVisitor {
public:
    explicit Reader(const OrderedJson& j) : in(j) {}
    const OrderedJson& in;
    const OrderedJson* find(const char* n) {
        if (in.is_object()) {
            auto it = in.find(n);
            return it == in.end() ? nullptr : &*it;
        }
        return nullptr;
    }
    void Int(const char* n, int& x) override {
        if (auto* j = find(n); j && j->is_number()) {
            if (j->is_number_float()) {
                double d = j->get<double>();
                if (std::isfinite(d) && d > std::numeric_limits<int>::min() &&
                    d < std::numeric_limits<int>::max())
                    x = static_cast<int>(d);
            } else if (j->is_number_unsigned()) {
                auto u = j->get<unsigned long long>();
                if (u <= unsigned(std::numeric_limits<int>::max())) x = int(u);
            } else {
                auto s = j->get<long long>();
                if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max())
                    x = int(s);
            }
        }
    }
    void Float(const char* n, float& x) override {
        if (auto* j = find(n); j && j->is_number()) {
            // Beyond float range the cast is undefined: treat it as a mismatched value.
            double d = j->get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) x = static_cast<float>(d);
        }
    }
    void Bool(const char* n, bool& x) override {
        if (auto* j = find(n); j && j->is_boolean()) x = j->get<bool>();
    }
    void String(const char* n, std::string& x) override {
        if (auto* j = find(n); j && j->is_string()) x = j->get<std::string>();
    }
    void Object(const char* n, Reflectable& r) override {
        if (auto* j = find(n); j && j->is_object()) RecordFromJson(*j, r);
    }
    void List(const char* n, ListRef& l) override {
        auto* j = find(n);
        if (!j || !j->is_array()) return;
        l.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // Each element is read as the single key of a wrapper object.
            OrderedJson wrap = OrderedJson::object();
            wrap[std::to_string(i)] = (*j)[i];
            Reader r(wrap);
            l.Element(i, r);
        }
    }
};
}  // namespace

void ReflectField(FieldVisitor& v, const char* n, Vec3& x) {
    Vec3Ref r(x);
    v.Object(n, r);
}
void ReflectField(FieldVisitor& v, const char* n, Vec2& x) {
    Vec2Ref r(x);
    v.Object(n, r);
}

OrderedJson RecordToJson(Reflectable& record) {
    Writer w;
    record.Reflect(w);
    return std::move(w.out);
}

void RecordFromJson(const OrderedJson& j, Reflectable& record) {
    Reader r(j);
    record.Reflect(r);
}

std::string RecordToText(Reflectable& record) {
    // Broken UTF-8 in a string would make dump throw; write U+FFFD instead.
    return RecordToJson(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool ParseRecord(const std::string& text, Reflectable& record, std::string* error) {
    OrderedJson j = OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = "不是有效的 JSON";
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "JSON 顶层不是对象";
        return false;
    }
    RecordFromJson(j, record);
    return true;
}
