#pragma once

#include <QLabel>

// A word-wrapped label that shows at most `maxLines` lines and cuts the last
// one with an ellipsis.
class ClampedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClampedLabel(int maxLines, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    int m_maxLines;
    QString m_full;
};
