#pragma once
// A one-line text box. Its change event fires on every change of its text,
// typed or set by code. Text set by code keeps its exact bytes, so a file name
// that is not valid UTF-8 reads back as it was written.

#include "vcl/forms/TControl.h"

class QLineEdit;
class QString;

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);

    AnsiString GetText() const override { return text_; }
    void SetText(const AnsiString& text) override;
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }
    bool CanFocus() const override { return true; }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void Typed(const QString& text);

    QLineEdit* edit_;
    AnsiString text_;
    TNotifyEvent onChange_;
    bool settingText_ = false;
};
