#include "vcl/classes/TComponent.h"

#include "vcl/classes/NameCompare.h"
#include "vcl/classes/PropertyTable.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_)
        owner_->Detach(this);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    for (const auto& component : components_)
        if (vcl::SameName(component->Name().str(), name.str()))
            return component.get();
    return nullptr;
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    if (component->owner_ != this)
        throw Exception(vcl::msg::MadeForAnotherOwner(component->Name().str()));
    TComponent* raw = component.get();
    components_.push_back(std::move(component));
    for (const auto& sibling : components_)
        if (sibling.get() != raw)
            sibling->Notification(raw, TOperation::opInsert);
    Notification(raw, TOperation::opInsert);
    return raw;
}

void TComponent::DestroyComponents()
{
    for (const auto& component : components_)
        component->destroying_ = true;
    // Newest first, so what was built on top of another goes before it.
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last->owner_ = nullptr;
        NotifyRemoved(last.get());
        last.reset();
    }
}

void TComponent::Detach(TComponent* component)
{
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& owned) { return owned.get() == component; });
    if (it == components_.end())
        return;
    it->release(); // already being destroyed by whoever called delete
    components_.erase(it);
    NotifyRemoved(component);
}

// The siblings and the owner itself may hold references to what goes.
void TComponent::NotifyRemoved(TComponent* component)
{
    for (const auto& sibling : components_)
        sibling->Notification(component, TOperation::opRemove);
    Notification(component, TOperation::opRemove);
}

void TComponent::SetParentComponent(TComponent* parent)
{
    // A component without a place of its own may sit directly in its owner.
    if (parent == owner_)
        return;
    throw Exception(vcl::msg::CannotBePlacedInside(Name().str(), parent->Name().str()));
}

void TComponent::Notification(TComponent*, TOperation) {}
