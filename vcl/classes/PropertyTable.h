#pragma once
// What a form stream may set on one class: one line per property, each tying
// a stored name to a setter. Tables chain to their base class's table.

#include "vcl/classes/IdentTable.h"
#include "vcl/classes/TComponent.h"
#include "vcl/classes/ValueConvert.h"
#include "vcl/stream/FormObject.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The form loader's side of applying a property: links are resolved by name
// once the whole stream is read, events are bound to the root's methods.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual void AddReference(std::string name, std::function<void(TComponent*)> resolve) = 0;
    virtual TNotifyEvent FindMethod(const std::string& name) = 0;
};

struct PropertyInfo {
    std::string name;
    std::function<void(TPersistent&, const stream::Value&, LoadContext&)> assign;
    std::function<TPersistent*(TPersistent&)> object; // set for object-valued properties
};

class PropertyTable {
public:
    explicit PropertyTable(const PropertyTable* base = nullptr) : base_(base) {}

    const PropertyInfo* Find(std::string_view name) const;

    template <class T>
    PropertyTable& Integer(std::string name, void (T::*setter)(int))
    {
        return Add<T>(std::move(name), [setter](T& target, const stream::Value& value, LoadContext&) {
            (target.*setter)(static_cast<int>(AsInteger(value)));
        });
    }

    template <class T>
    PropertyTable& Boolean(std::string name, void (T::*setter)(bool))
    {
        return Add<T>(std::move(name), [setter](T& target, const stream::Value& value, LoadContext&) {
            (target.*setter)(AsBoolean(value));
        });
    }

    template <class T>
    PropertyTable& String(std::string name, void (T::*setter)(const AnsiString&))
    {
        return Add<T>(std::move(name), [setter](T& target, const stream::Value& value, LoadContext&) {
            (target.*setter)(AsString(value));
        });
    }

    // An integer that may also be stored as a name from `names`.
    template <class T, class V>
    PropertyTable& Ident(std::string name, const IdentTable& names, void (T::*setter)(V))
    {
        return Add<T>(std::move(name), [setter, &names](T& target, const stream::Value& value, LoadContext&) {
            (target.*setter)(static_cast<V>(AsIdentOrInteger(value, names)));
        });
    }

    template <class T>
    PropertyTable& Set(std::string name, const SetTable& elements, void (T::*setter)(unsigned))
    {
        return Add<T>(std::move(name), [setter, &elements](T& target, const stream::Value& value, LoadContext&) {
            (target.*setter)(AsSet(value, elements));
        });
    }

    // A link to another component of kind R, named in the stream.
    template <class T, class R>
    PropertyTable& Reference(std::string name, void (T::*setter)(R*))
    {
        return Add<T>(std::move(name), [setter](T& target, const stream::Value& value, LoadContext& context) {
            if (value.type == stream::ValueType::Nil) {
                (target.*setter)(nullptr);
                return;
            }
            std::string linked = AsIdent(value);
            context.AddReference(linked, [&target, setter, linked](TComponent* component) {
                auto* typed = dynamic_cast<R*>(component);
                if (!typed)
                    throw Exception(msg::WrongLinkKind(linked));
                (target.*setter)(typed);
            });
        });
    }

    template <class T>
    PropertyTable& Event(std::string name, void (T::*setter)(TNotifyEvent))
    {
        return Add<T>(std::move(name), [setter](T& target, const stream::Value& value, LoadContext& context) {
            (target.*setter)(value.type == stream::ValueType::Nil ? TNotifyEvent{}
                                                                  : context.FindMethod(AsIdent(value)));
        });
    }

    // A nested object reached through dotted names ("Font.Height").
    template <class T, class O>
    PropertyTable& Object(std::string name, O* (T::*getter)())
    {
        auto reach = [getter](TPersistent& target) -> TPersistent* { return (Cast<T>(target).*getter)(); };
        properties_.push_back(PropertyInfo{std::move(name), {}, std::move(reach)});
        return *this;
    }

private:
    template <class T>
    static T& Cast(TPersistent& target)
    {
        auto* typed = dynamic_cast<T*>(&target);
        if (!typed)
            throw Exception(msg::PropertyOfAnotherKind());
        return *typed;
    }

    template <class T, class F>
    PropertyTable& Add(std::string name, F assign)
    {
        auto set = [assign](TPersistent& target, const stream::Value& value, LoadContext& context) {
            assign(Cast<T>(target), value, context);
        };
        properties_.push_back(PropertyInfo{std::move(name), std::move(set), {}});
        return *this;
    }

    const PropertyTable* base_;
    std::vector<PropertyInfo> properties_;
};

} // namespace vcl
