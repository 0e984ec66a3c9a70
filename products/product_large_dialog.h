#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// The large dialog in which the workspace shows the attributes page and a
// product's variants: 960 × 720, or the window's width or height less 48 when
// the window is narrower than 1008 or lower than 768, so that 24 of the
// window stays free around it; a title row with a close button above the page.
class ProductLargeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 720;
    static constexpr int kInset = 24;

    // `content` is re-parented into the dialog.
    ProductLargeDialog(const QString& title, QWidget* content, QWidget* parent);

    // The dialog's size for a window of `windowSize`.
    static QSize sizeFor(const QSize& windowSize);

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_close; }

private:
    QWidget* m_content;
    QToolButton* m_close;
};
