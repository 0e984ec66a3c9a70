#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class PageAppBar;
class VersionDetails;

// "/version-changes": the update check's answer as a full page under the top
// bar "تغییرات نسخه". Its download button opens the answer's download address
// in the browser; when the link cannot be opened it says so in a snack bar.
class VersionChangesPage : public QWidget {
    Q_OBJECT
public:
    explicit VersionChangesPage(QWidget* parent = nullptr);

    VersionDetails* details() const { return m_details; }

    QCoro::Task<void> download(QString downloadUrl);

private:
    PageAppBar* m_appBar;
    VersionDetails* m_details;
};
