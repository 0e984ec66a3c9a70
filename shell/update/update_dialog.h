#pragma once

#include <QDialog>

class VersionDetails;

// The update check's answer in a dialog (at most 520 x 600): the new version,
// its release date, whether it is required, the change notes and a button
// that opens the download address of the answer in the browser. A required
// update does not keep the dialog open: the close button, Esc and a click
// outside it close it.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(QWidget* parent = nullptr);

    VersionDetails* details() const { return m_details; }

private:
    void fitToContent();

    VersionDetails* m_details;
};

// Opens UpdateDialog over the window of `context` with a shade that closes it
// when clicked (what the dashboard's banner does).
UpdateDialog* showUpdateDialog(QWidget* context);
