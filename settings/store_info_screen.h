#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppContainer;
class MoneyField;
class ProgressRing;
class QLabel;
class QPlainTextEdit;
class QAbstractButton;
class StoreInfoNotifier;

// The error under a phone or mobile field: none for the empty text and for
// 11 characters that start with "0" and read as a whole number; otherwise
// "شماره باید ۱۱ رقم باشد و با ۰ شروع شود".
std::optional<QString> validateStorePhone(const QString& text);

// The box of one store image (logo or stamp), 1.4 times as wide as high.
// Empty: the whole box picks an image (a ring while busy). With an image: the
// picture with an edit button (picks again; a ring while busy) and a delete
// button in its top start corner.
class StoreImageBox : public QWidget {
    Q_OBJECT
public:
    explicit StoreImageBox(const QString& label, QWidget* parent = nullptr);

    void setImage(const QString& base64);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    bool hasImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }

    QAbstractButton* pickButton() const { return m_pick; }
    QAbstractButton* editButton() const { return m_edit; }
    QAbstractButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void pickRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QString m_label;
    QImage m_image;
    QString m_base64;
    bool m_busy = false;
    QWidget* m_frame;
    QAbstractButton* m_pick;
    ProgressRing* m_ring;
    QAbstractButton* m_edit;
    QAbstractButton* m_delete;
};

// The store information form: the store's name, address and numbers, its
// logo and stamp, its social accounts and the closing text of invoices. Every
// change is stored at once (no save button); the form follows the stored
// values (an editor already showing a value is left alone).
class StoreInfoScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreInfoScreen(AppContainer& container, QWidget* parent = nullptr);

    // The editor of a text field by its key ("storeName", ..., not "footer").
    MoneyField* field(const QString& key) const { return m_fields.value(key); }
    QPlainTextEdit* footerEdit() const { return m_footer; }
    StoreImageBox* logoBox() const { return m_logo; }
    StoreImageBox* stampBox() const { return m_stamp; }

    // Picks the logo or the stamp (nothing while that one is busy).
    void pickStoreLogo();
    void pickStoreStamp();

private:
    void showStored();
    void pick(const QString& key, StoreImageBox* box);
    static QCoro::Task<void> runPick(QPointer<StoreInfoScreen> screen, AppContainer* container, QString key,
                                     QPointer<StoreImageBox> box);

    AppContainer& m_container;
    std::shared_ptr<StoreInfoNotifier> m_store;
    QHash<QString, MoneyField*> m_fields;
    QPlainTextEdit* m_footer = nullptr;
    StoreImageBox* m_logo = nullptr;
    StoreImageBox* m_stamp = nullptr;
};
