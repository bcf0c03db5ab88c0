/*
 * Walks the entries that Field and Method stored and runs their closures. Each closure casts the
 * form to the class that published it without a check, so the form passed in must be of that
 * class.
 */
#include "vcl/forms/FormClass.h"

namespace vcl {

void FormClass::AssignField(TCustomForm& form, const std::string& name, TComponent* component) const
{
    for (const auto& field : fields_)
        if (SameName(field.name, name))
            return field.assign(form, component);
}

std::vector<std::string> FormClass::UnfilledFields(const TCustomForm& form) const
{
    std::vector<std::string> unfilled;
    for (const auto& field : fields_)
        if (!field.filled(form))
            unfilled.push_back(field.name);
    return unfilled;
}

TNotifyEvent FormClass::FindMethod(TCustomForm& form, const std::string& name) const
{
    for (const auto& method : methods_)
        if (SameName(method.name, name))
            return method.bind(form);
    return {};
}

} // namespace vcl
