#pragma once

#include <QColor>
#include <QObject>

class QApplication;

// Dims a window while a modal dialog or sheet of it is open: a translucent
// layer over the window under the dialog, from the dialog's show to its hide.
// One application event filter does it for every modal window, so callers do
// nothing; a non-modal dialog (that brings its own layer) is left alone.
class ModalShade : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once.
    static void install(QApplication& app);

    // The colour of the layer.
    static QColor colour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
