#pragma once

#include <QDialog>
#include <QString>

#include <QCoro/QCoroTask>

class BusyButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame of a form dialog: the title, the body (460 wide, scrolling), a red
// error line under it, "انصراف" (closes with Rejected) and a filled action
// button whose label a small ring replaces while busy (both buttons disabled
// then). A press of the action runs save() once at a time.
class FormDialogFrame : public QDialog {
    Q_OBJECT
public:
    static inline const QString cancelLabel = QStringLiteral("انصراف");

    FormDialogFrame(const QString& title, const QString& actionLabel, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* errorLine() const { return m_error; }
    BusyButton* actionButton() const { return m_action; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isBusy() const { return m_busy; }
    QString errorText() const;

    // What the action button does.
    virtual QCoro::Task<void> save() = 0;

protected:
    // The body's column.
    QVBoxLayout* body() const { return m_body; }
    void setBusy(bool busy);
    void setError(const QString& error);
    void setActionLabel(const QString& label);
    // Empties the body.
    void clearBody();
    // Keeps the scrolling body at least as tall as its content needs at its
    // width (wrapped chips report their height only for a given width).
    void bodyChanged();

private:
    void fitBody();

    QLabel* m_title;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_body;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_action;
    bool m_busy = false;
};

// The red error line of a form (hidden while empty), and setting its text.
QLabel* makeErrorLine(QWidget* parent);
void setErrorLine(QLabel* line, const QString& text);
