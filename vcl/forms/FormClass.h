#pragma once
// What a form class publishes to its form stream: its class name, the members
// that receive components of the same name, and the handlers events may name.

#include "vcl/classes/NameCompare.h"
#include "vcl/classes/TComponent.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <functional>
#include <string>
#include <vector>

class TCustomForm;

namespace vcl {

class FormClass {
public:
    explicit FormClass(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const noexcept { return name_; }

    template <class F, class C>
    FormClass&& Field(std::string name, C* F::*member) &&
    {
        fields_.push_back(
            {std::move(name),
             [member](TCustomForm& form, TComponent* component) {
                 auto* typed = dynamic_cast<C*>(component);
                 if (!typed)
                     throw Exception(msg::MemberOfAnotherKind());
                 static_cast<F&>(form).*member = typed;
             },
             [member](const TCustomForm& form) { return static_cast<const F&>(form).*member != nullptr; }});
        return std::move(*this);
    }

    template <class F>
    FormClass&& Method(std::string name, void (F::*method)(TObject*)) &&
    {
        methods_.push_back({std::move(name), [method](TCustomForm& form) -> TNotifyEvent {
                                F* typed = &static_cast<F&>(form);
                                return [typed, method](TObject* sender) { (typed->*method)(sender); };
                            }});
        return std::move(*this);
    }

    // Sets the member named `name` to `component`; a name without a member is fine.
    void AssignField(TCustomForm& form, const std::string& name, TComponent* component) const;
    // The members no component has filled, in the order the class declares them.
    std::vector<std::string> UnfilledFields(const TCustomForm& form) const;
    // The handler named `name` bound to `form`; empty when the class has none.
    TNotifyEvent FindMethod(TCustomForm& form, const std::string& name) const;

private:
    struct FieldEntry {
        std::string name;
        std::function<void(TCustomForm&, TComponent*)> assign;
        std::function<bool(const TCustomForm&)> filled;
    };
    struct MethodEntry {
        std::string name;
        std::function<TNotifyEvent(TCustomForm&)> bind;
    };

    std::string name_;
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
};

} // namespace vcl
