/*
 * Turns a parsed stream into a live form in a fixed order: check the class, apply the form's
 * properties, create the children depth first, resolve links, check the members, end the loading
 * state. Links wait in fixups_ because a property may name a component that comes later in the
 * stream. component_ and property_ follow the place being worked on, so that an error can name it.
 */
#include "vcl/forms/FormLoader.h"

#include "vcl/classes/NameCompare.h"
#include "vcl/classes/PropertyTable.h"
#include "vcl/forms/ComponentClasses.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/stream/FormStream.h"
#include "vcl/system/Messages.h"

#include <string>
#include <vector>

namespace vcl {
namespace {

// A postponed link together with the place it was read at, since by the time it is resolved the
// builder has moved on.
struct Fixup {
    std::string component;
    std::string property;
    std::string linked;
    std::function<void(TComponent*)> resolve;
};

// Each property's assign receives the builder as its LoadContext, and through it can queue a link
// or look up a handler. One builder serves one Build, as fixups_ is not emptied afterwards.
class FormBuilder : public LoadContext {
public:
    FormBuilder(TCustomForm& form, std::string_view formName, ComponentClasses classes)
        : form_(form), formName_(formName), classes_(classes)
    {
    }

    void Build(const stream::Object& root)
    {
        component_ = root.name.empty() ? "the root object" : root.name;
        // Compared before the form is changed, so a stream for another class leaves it as it was.
        if (!SameName(root.className, form_.FormClass().Name()))
            Fail("", msg::WrongFormClass(root.className, form_.FormClass().Name()));
        form_.SetName(root.name);
        form_.SetLoading(true);
        ApplyProperties(form_, root);
        for (const auto& child : root.children)
            Create(form_, child);
        ResolveReferences();
        CheckFieldsFilled();
        FinishLoading();
    }

    void AddReference(std::string name, std::function<void(TComponent*)> resolve) override
    {
        fixups_.push_back({component_, property_, std::move(name), std::move(resolve)});
    }

    TNotifyEvent FindMethod(const std::string& name) override
    {
        TNotifyEvent method = form_.FormClass().FindMethod(form_, name);
        // FormClass answers an unknown name with an empty event; here that becomes an error. It is
        // thrown without a place, which ApplyProperties adds.
        if (!method)
            throw Exception(msg::NoSuchHandler(name));
        return method;
    }

private:
    [[noreturn]] void Fail(const std::string& property, const std::string& what) const
    {
        throw EReadError(msg::InForm(msg::FormPlace(formName_, component_, property), what));
    }

    void Create(TComponent& parent, const stream::Object& object)
    {
        component_ = object.name;
        property_.clear();
        ComponentFactory factory = FindComponentClass(classes_, object.className);
        if (!factory)
            Fail("", msg::NoComponentKind(object.className));
        if (object.name.empty())
            Fail("", msg::UnnamedComponent(object.className));
        // The form's own name counts as taken too: ResolveReferences tries it first, so a
        // component sharing it could not be linked to.
        if (form_.FindComponent(object.name) || SameName(object.name, form_.Name().str()))
            Fail("", msg::NameUsedTwice());
        // The owner is the form at every depth of nesting; `parent` is used only for
        // SetParentComponent. Name checks and link lookups can therefore ask the form alone.
        TComponent* component = factory(&form_);
        component->SetName(object.name);
        component->SetLoading(true);
        try {
            // Throws when the form's member has another component type; the catch below adds the
            // place.
            form_.FormClass().AssignField(form_, object.name, component);
            component->SetParentComponent(&parent);
        } catch (const Exception& error) {
            Fail("", error.Message.str());
        }
        ApplyProperties(*component, object);
        for (const auto& child : object.children)
            Create(*component, child);
    }

    void ApplyProperties(TPersistent& target, const stream::Object& object)
    {
        component_ = object.name.empty() ? "the root object" : object.name;
        for (const auto& property : object.properties) {
            property_ = property.name;
            try {
                Apply(target, property);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& error) {
                Fail(property.name, error.Message.str());
            }
        }
        property_.clear();
    }

    // Follows a dotted name one object at a time. For "Font.Color" on a form, the dot is at 4:
    // Font is found and yields its object, five characters are dropped, and Color is looked up on
    // that object. The last part has no dot, so it is assigned and the walk ends.
    void Apply(TPersistent& root, const stream::Property& property)
    {
        TPersistent* target = &root;
        std::string_view path = property.name;
        for (;;) {
            std::size_t dot = path.find('.');
            const PropertyInfo* info = target->Properties().Find(path.substr(0, dot));
            if (!info)
                throw Exception(msg::NoSuchProperty());
            if (dot == std::string_view::npos) {
                if (!info->assign)
                    throw Exception(msg::PropertyTakesNoValue());
                return info->assign(*target, property.value, *this);
            }
            if (!info->object)
                throw Exception(msg::PropertyHoldsNoObject(path.substr(dot + 1)));
            target = info->object(*target);
            path.remove_prefix(dot + 1);
        }
    }

    void ResolveReferences()
    {
        for (auto& fixup : fixups_) {
            // Brings back the recorded place, so an error names the component that holds the link
            // and not the last one created.
            component_ = fixup.component;
            TComponent* linked =
                SameName(fixup.linked, form_.Name().str()) ? &form_ : form_.FindComponent(AnsiString(fixup.linked));
            if (!linked)
                Fail(fixup.property, msg::NoComponentNamed(fixup.linked));
            try {
                fixup.resolve(linked);
            } catch (const Exception& error) {
                Fail(fixup.property, error.Message.str());
            }
        }
    }

    // A member left empty would be a null pointer met only when a handler runs.
    void CheckFieldsFilled()
    {
        property_.clear();
        // Fail does not return, so only the first empty member is reported.
        for (const auto& field : form_.FormClass().UnfilledFields(form_)) {
            component_ = field;
            Fail("", msg::NoComponentFillsMember());
        }
    }

    // Runs in separate passes so that no component is still marked as loading when the first
    // Loaded is called. The form's own Loaded comes last, because it builds the tab chain from its
    // components.
    void FinishLoading()
    {
        form_.SetLoading(false);
        for (int i = 0; i < form_.ComponentCount(); ++i)
            form_.Components(i)->SetLoading(false);
        for (int i = 0; i < form_.ComponentCount(); ++i)
            form_.Components(i)->Loaded();
        form_.Loaded();
    }

    TCustomForm& form_;
    std::string formName_;
    ComponentClasses classes_;
    std::string component_;
    std::string property_;
    std::vector<Fixup> fixups_;
};

} // namespace

void LoadForm(TCustomForm& form, std::span<const std::uint8_t> bytes, std::string_view formName,
              ComponentClasses classes)
{
    // The stream is parsed in full before Build starts, so if parsing throws, nothing has been
    // applied to the form.
    FormBuilder(form, formName, classes).Build(stream::ReadBinary(bytes, formName));
}

} // namespace vcl
