#pragma once
// A control: a component with a place on a form, shown by one Qt widget that
// it owns. Qt parenting mirrors the form's ownership, and the control deletes
// its widget itself, after the components it owns.

#include "vcl/classes/TComponent.h"

#include <memory>

class QWidget;
class TCustomForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    virtual AnsiString GetText() const;
    virtual void SetText(const AnsiString& text);

    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Position in the form's tab chain; -1 for a control that never takes focus.
    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    virtual bool CanFocus() const { return false; }
    // Whether the control can be given the focus now: in the tab chain, shown and enabled.
    virtual bool AcceptsFocus() const;

    TCustomForm* ParentForm() const noexcept { return parentForm_; }
    void SetParentComponent(TComponent* parent) override;

    QWidget* Widget() const noexcept { return widget_.get(); }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    // Each control kind makes its widget once, in its constructor.
    template <class W, class... Args>
    W* MakeWidget(Args&&... args)
    {
        auto widget = std::make_unique<W>(std::forward<Args>(args)...);
        W* raw = widget.get();
        AdoptWidget(std::move(widget));
        return raw;
    }
    void AdoptWidget(std::unique_ptr<QWidget> widget);

private:
    std::unique_ptr<QWidget> widget_;
    TCustomForm* parentForm_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int tabOrder_ = -1;
};
