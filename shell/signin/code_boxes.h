#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

// The five boxes of a sign-in code, left to right in every interface
// language; each takes one digit (a Persian or Arabic-Indic digit becomes the
// ASCII digit of the same value). Enter in a box asks to submit. Typing a digit moves the focus to the
// next box, emptying a box moves it to the previous one. With
// `backspaceGoesBack`, Backspace in an empty box clears the previous box and
// moves there.
class CodeBoxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxCount = 5;

    explicit CodeBoxes(bool backspaceGoesBack, QWidget* parent = nullptr);

    // The boxes' texts in order.
    QString code() const;
    bool isComplete() const { return code().size() == boxCount; }
    QLineEdit* box(int index) const { return m_boxes.at(index); }

Q_SIGNALS:
    void codeChanged();
    // Enter or Return was pressed in a box.
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(int index);

    QList<QLineEdit*> m_boxes;
    QStringList m_texts;   // the last text of each box, to tell real edits from dropped characters
    bool m_backspaceGoesBack;
};
