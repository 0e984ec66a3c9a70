#pragma once

#include <QStringList>
#include <QWidget>

class FieldBox;
class QLineEdit;
class QListView;
class QStringListModel;
class QToolButton;

// A labelled text field with a clear button at its end and, under it while
// the field has the focus, the list of options its owner offers for the
// text (at most 200 logical pixels high). Up and Down move through the
// options, Return or Enter picks the current one, Escape closes the list; a
// click on an option picks it too. The owner decides what is offered.
class SuggestionField : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_line; }
    QToolButton* clearButton() const { return m_clear; }
    QListView* optionsView() const { return m_list; }
    FieldBox* box() const { return m_box; }

    // The options now offered, in order.
    void setOptions(const QStringList& names);
    QStringList options() const;
    // True while the list of options is open.
    bool isListOpen() const;

Q_SIGNALS:
    // The text changed by the user (typing, pasting).
    void textEdited(const QString& text);
    // Any change of the text (the user's or the owner's).
    void textChanged(const QString& text);
    void optionPicked(int row);
    void clearPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateList();
    void pick(int row);

    FieldBox* m_box;
    QLineEdit* m_line;
    QToolButton* m_clear;
    QListView* m_list;
    QStringListModel* m_model;
};
