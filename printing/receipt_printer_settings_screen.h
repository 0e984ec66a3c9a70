#pragma once

#include "platform/printing.h"
#include "printing/receipt_settings.h"

#include <QList>
#include <QWidget>

#include <functional>

class AppContainer;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ProgressRing;

// A wrapping row of choice chips, one a value; the chosen one is filled.
// Choosing any chip (the chosen one too) calls back with its value.
class EnumChoiceChips : public QWidget {
    Q_OBJECT
public:
    EnumChoiceChips(const QList<int>& values, const std::function<QString(int)>& label,
                    std::function<void(int)> onChoose, QWidget* parent = nullptr);
    void setSelected(int value);
    QPushButton* chip(int value) const;

private:
    QList<QPushButton*> m_chips;
    QList<int> m_values;
};

// The receipt printer of this computer: the printer, the roll's width, the
// text size, the copies, printing without the dialog, and a test page. Every
// change is saved at once; there is no save button.
class ReceiptPrinterSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPrinterSettingsScreen(AppContainer& container, QWidget* parent = nullptr);

    QComboBox* printerBox() const { return m_printerBox; }
    QToolButton* refreshButton() const { return m_refresh; }
    EnumChoiceChips* paperChips() const { return m_paperChips; }
    EnumChoiceChips* fontChips() const { return m_fontChips; }
    QLineEdit* customWidthField() const { return m_customWidth; }
    QPushButton* minusButton() const { return m_minus; }
    QPushButton* plusButton() const { return m_plus; }
    QLabel* copiesLabel() const { return m_copies; }
    QLabel* copiesNote() const { return m_copiesNote; }
    QCheckBox* silentSwitch() const { return m_silent; }
    QLabel* silentSubtitle() const { return m_silentSubtitle; }
    QPushButton* testButton() const { return m_testButton; }
    bool printersLoading() const { return m_loading; }

    // Lists the printers again (the refresh button).
    void refreshPrinters();

private:
    void render();
    void runTestPrint();

    AppContainer& m_container;
    QList<SystemPrinter> m_printers;
    bool m_loading = false;
    int m_listing = 0;
    bool m_busy = false;

    QComboBox* m_printerBox = nullptr;
    QToolButton* m_refresh = nullptr;
    EnumChoiceChips* m_paperChips = nullptr;
    QWidget* m_customRow = nullptr;
    QLineEdit* m_customWidth = nullptr;
    EnumChoiceChips* m_fontChips = nullptr;
    QPushButton* m_minus = nullptr;
    QPushButton* m_plus = nullptr;
    QLabel* m_copies = nullptr;
    QLabel* m_copiesNote = nullptr;
    QCheckBox* m_silent = nullptr;
    QLabel* m_silentSubtitle = nullptr;
    QPushButton* m_testButton = nullptr;
    ProgressRing* m_testRing = nullptr;
    QLabel* m_testIcon = nullptr;
};
