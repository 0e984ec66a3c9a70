#pragma once

#include <QPushButton>
#include <QTimer>

// The save button of a form. Full: wide, text "ذخیره"; while saving a small
// spinner takes the place of the text. Compact: a save icon and "ذخیره";
// while saving the spinner takes the place of the icon. A saving button is
// disabled.
class SaveButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { Full, Compact };

    explicit SaveButton(Style style, QWidget* parent = nullptr);

    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }
    // The spinner is drawn (tests look at it).
    bool showsSpinner() const { return m_saving; }

private:
    void drawFrame();

    Style m_style;
    bool m_saving = false;
    int m_angle = 0;
    QTimer m_timer;
};
