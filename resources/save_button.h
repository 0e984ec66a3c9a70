#pragma once

#include "widgets/common/busy_button.h"

// The save button of a form. Full: wide, text "ذخیره"; while saving the ring
// takes the place of the text. Compact: a save icon and "ذخیره"; while saving
// the ring takes the place of the icon. A saving button is disabled.
class SaveButton : public BusyButton {
    Q_OBJECT
public:
    enum class Style { Full, Compact };

    explicit SaveButton(Style style, QWidget* parent = nullptr);

    void setSaving(bool saving) { setBusy(saving); }
    bool isSaving() const { return isBusy(); }
    // The ring is drawn (tests look at it).
    bool showsSpinner() const { return showsRing(); }
};
