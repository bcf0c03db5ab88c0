#pragma once
// One line of static text. It sizes itself to its text; given a room (as the
// directory list does), it shows an over-long text shortened in the middle
// while its Caption keeps the whole text; accessibility tools read the whole
// text. Given a FocusControl, it is that control's label for them.

#include "vcl/forms/TControl.h"

class QLabel;

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    AnsiString GetText() const override { return caption_; }
    void SetText(const AnsiString& caption) override;
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    // Widest the label may grow, in pixels; 0 for no limit.
    void SetRoom(int width);
    TControl* FocusControl() const noexcept { return focusControl_; }
    void SetFocusControl(TControl* control);

    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void Refresh();

    QLabel* label_;
    AnsiString caption_;
    int room_ = 0;
    TControl* focusControl_ = nullptr;
};
