#pragma once
// A component has a name and an owner; the owner destroys what it owns, and
// tells its other components when one goes so that links never dangle.

#include "vcl/classes/TPersistent.h"
#include "vcl/system/AnsiString.h"

#include <functional>
#include <memory>
#include <vector>

class TComponent;
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const noexcept { return owner_; }
    const AnsiString& Name() const noexcept { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }

    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)).get(); }
    // Case-insensitive, like every name in a form stream; nullptr when absent.
    TComponent* FindComponent(const AnsiString& name) const;

    // Takes ownership; the component must have been constructed with this owner.
    TComponent* InsertComponent(std::unique_ptr<TComponent> component);
    void DestroyComponents();

    bool Destroying() const noexcept { return destroying_; }
    bool Loading() const noexcept { return loading_; }
    void SetLoading(bool loading) noexcept { loading_ = loading; }

    // Where a form stream nests this component inside another (a control in a
    // form, an item in a menu). By default only its owner may hold it; throws
    // when the parent cannot.
    virtual void SetParentComponent(TComponent* parent);
    // Runs once the whole form stream has been applied and every link resolved.
    virtual void Loaded() {}
    // Told when a sibling or an owned component is inserted or removed; links to it
    // must be dropped on removal.
    virtual void Notification(TComponent* component, TOperation operation);

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void Detach(TComponent* component);
    void NotifyRemoved(TComponent* component);

    TComponent* owner_;
    AnsiString name_;
    std::vector<std::unique_ptr<TComponent>> components_;
    bool destroying_ = false;
    bool loading_ = false;
};

// Makes a component owned by `owner` and returns it; ownership stays with the owner.
template <class T>
T* CreateOwned(TComponent* owner)
{
    auto component = std::make_unique<T>(owner);
    T* raw = component.get();
    owner->InsertComponent(std::move(component));
    return raw;
}
