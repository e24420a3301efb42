#pragma once
// Behaviours list their wired fields once, by name, through references(RefVisitor&). The same list
// serves three readers: copying a template (references into the copied tree are remapped to the copy),
// the script runner's "@Field" lookup, and the state dump of int and bool fields. Keeping one list per
// class avoids a reflection system while every reader stays in step with the fields.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

class RefVisitor {
   public:
    virtual ~RefVisitor() = default;
    virtual void ref(std::string_view name, SceneObject*& field) = 0;
    virtual void refs(std::string_view name, std::vector<SceneObject*>& field) = 0;
    virtual void value(std::string_view, int&) {}
    virtual void value(std::string_view, bool&) {}
    virtual void value(std::string_view, float&) {}
    virtual void value(std::string_view, std::string&) {}
};

}  // namespace platform
