#include "vcl/forms/FormClass.h"

namespace vcl {

void FormClass::AssignField(TCustomForm& form, const std::string& name, TComponent* component) const
{
    for (const auto& field : fields_)
        if (SameName(field.name, name))
            return field.assign(form, component);
}

TNotifyEvent FormClass::FindMethod(TCustomForm& form, const std::string& name) const
{
    for (const auto& method : methods_)
        if (SameName(method.name, name))
            return method.bind(form);
    return {};
}

} // namespace vcl
