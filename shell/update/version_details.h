#pragma once

#include <QWidget>

class AppVersionNotifier;
class ProgressRing;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// What the update check found, as the dialog and the version changes page
// show it; it follows `appVersionProvider`: a progress ring while it runs,
// one centred sentence when it failed or found nothing, otherwise the new
// version, its release date, whether it is required, the change notes and
// the download button. The owner decides what the download does.
class VersionDetails : public QWidget {
    Q_OBJECT
public:
    enum class Presentation {
        Dialog,   // a header row with the close button above the details
        Page,     // the details start with the "نسخه جدید آماده است" card
    };

    explicit VersionDetails(Presentation presentation, QWidget* parent = nullptr);

    // For tests and the owners: what is shown now.
    enum class View { Loading, Message, Details };
    View view() const;
    QString messageText() const;
    QLabel* versionLabel() const { return m_version; }
    QLabel* releaseLabel() const { return m_released; }
    QLabel* requirementLabel() const { return m_requirement; }
    QLabel* descriptionLabel() const { return m_description; }
    QPushButton* downloadButton() const { return m_download; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    // The download button, with the answer's download address.
    void downloadClicked(const QString& downloadUrl);
    void closeClicked();

private:
    void render();

    AppVersionNotifier* m_notifier;
    QString m_downloadUrl;
    QStackedWidget* m_views;
    ProgressRing* m_ring;
    QLabel* m_message;
    QToolButton* m_close = nullptr;
    QLabel* m_version;
    QLabel* m_released;
    QLabel* m_requirementIcon;
    QLabel* m_requirement;
    QLabel* m_description;
    QScrollArea* m_descriptionArea;
    QPushButton* m_download;
};
