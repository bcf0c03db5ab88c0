#pragma once
// The drive list's combo box: it reads the drives again each time it drops
// down, so a stick plugged in a moment ago is there to pick. Accessibility
// tools see it named by its accessible name ("Drive"), with the chosen drive
// as its value and as the selected row of its list.

#include <QComboBox>

#include <functional>

namespace vcl {

class DriveBox : public QComboBox {
public:
    DriveBox();

    std::function<void()> onDropDown;

    void showPopup() override;
};

} // namespace vcl
