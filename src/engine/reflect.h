#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/vec.h"

// One list of fields per class, declared once in declaration order, serves
// JSON records, the state dump and the automation script's set/press.
class Entity;
class Component;
class ListRef;
class Reflectable;

// Field names are text that lives as long as the program and never changes
// (literals): readers and writers keep what they learn of a name by its address.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Int(const char* name, int& v) = 0;
    virtual void Float(const char* name, float& v) = 0;
    virtual void Bool(const char* name, bool& v) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    virtual void Object(const char* name, Reflectable& r) = 0;
    virtual void List(const char* name, ListRef& list) = 0;
    // A position: the object of its x, y and z (saves hold hundreds, which a
    // reader may take in one step).
    virtual void Position(const char* name, Vec3& p);
    // Non-owning links; only the dump and the script follow them.
    virtual void EntityLink(const char*, Entity*) {}
    virtual void ComponentLink(const char*, Component*) {}
    // Operations callable by name from the automation script.
    virtual void Method(const char*, const std::function<void()>&) {}
};

class Reflectable {
public:
    virtual ~Reflectable() = default;
    virtual void Reflect(FieldVisitor&) {}
};

// Makes a record of type T as it was made (T{}) again.
template <class T>
void RemakeRecord(Reflectable& r) {
    static_cast<T&>(r) = T{};
}

class ListRef {
public:
    virtual ~ListRef() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void Element(size_t i, FieldVisitor& v) = 0;
};

inline void ReflectField(FieldVisitor& v, const char* n, int& x) { v.Int(n, x); }
inline void ReflectField(FieldVisitor& v, const char* n, float& x) { v.Float(n, x); }
inline void ReflectField(FieldVisitor& v, const char* n, bool& x) { v.Bool(n, x); }
inline void ReflectField(FieldVisitor& v, const char* n, std::string& x) { v.String(n, x); }
void ReflectField(FieldVisitor& v, const char* n, Vec3& x);
void ReflectField(FieldVisitor& v, const char* n, Vec2& x);
inline void ReflectField(FieldVisitor& v, const char* n, Entity*& e) { v.EntityLink(n, e); }

template <class T>
    requires std::is_base_of_v<Reflectable, T>
void ReflectField(FieldVisitor& v, const char* n, T& x) {
    v.Object(n, x);
}

// Entity is excluded first: clang checks this candidate for Entity* too, and
// is_base_of needs a complete type.
template <class T>
    requires(!std::is_same_v<T, Entity> && std::is_base_of_v<Component, T>)
void ReflectField(FieldVisitor& v, const char* n, T*& c) {
    v.ComponentLink(n, c);
}

// Enums travel as their underlying int.
template <class T>
    requires std::is_enum_v<T>
void ReflectField(FieldVisitor& v, const char* n, T& x) {
    int i = static_cast<int>(x);
    v.Int(n, i);
    x = static_cast<T>(i);
}

// A list element's name, its index: from a table for the first ones (saves
// write thousands of elements), else made in `spare`.
const char* IndexName(size_t i, std::string& spare);

template <class T>
class VectorRef final : public ListRef {
public:
    explicit VectorRef(std::vector<T>& vec) : vec_(vec) {}
    size_t Size() const override { return vec_.size(); }
    void Resize(size_t n) override { vec_.resize(n); }
    void Element(size_t i, FieldVisitor& v) override {
        std::string spare;
        ReflectField(v, IndexName(i, spare), vec_[i]);
    }

private:
    std::vector<T>& vec_;
};

template <class T>
void ReflectField(FieldVisitor& v, const char* n, std::vector<T>& vec) {
    VectorRef<T> ref(vec);
    v.List(n, ref);
}

#define FIELD(x) ReflectField(v, #x, x)
#define METHOD(x) v.Method(#x, [this] { x(); })
