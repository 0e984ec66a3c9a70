#pragma once

#include "core/net/idempotent_send.h"
#include "core/util/decimal.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class ApiClient;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ProgressRing;

// The pieces every money form is built from: the amount readers, the fields,
// the summary box, the submit button with its busy face, the dialog and page
// frames, the guard that lets one press send one request, and the refresh of
// every list and history that shows a balance after money moved.

// ---------------------------------------------------------------- amounts

namespace MoneyAmount {
// A whole amount as typed: "," and "٬" between groups ignored, ASCII,
// Persian or Arabic-Indic digits, an optional sign and blanks around it.
// None for anything else (an empty text, a decimal mark, letters) and for a
// value the amount type cannot hold.
std::optional<Decimal> readWhole(QStringView text);
// readWhole, 0 when the text does not read.
Decimal wholeOrZero(QStringView text);
// A real amount: digits of any of the three scripts, "," ignored, "." as
// the decimal mark; 0 when the text does not read.
Decimal readReal(QStringView text);
// The text a whole-amount field shows after the user changed it: the number
// regrouped with "#,##0" (ASCII digits), or none when it does not read (the
// field keeps what was typed).
std::optional<QString> regroupWhole(QStringView text);
} // namespace MoneyAmount

// "name — موجودی: <toman>": an account in a picker.
QString accountChoiceLabel(const QString& name, const std::optional<Decimal>& finalBalance);
// The whole part of a balance (none stays none).
std::optional<Decimal> wholeBalance(const std::optional<Decimal>& balance);
// An amount in tomans, or "مبلغ نامعلوم" when it is unknown.
QString tomanOrUnknown(const std::optional<Decimal>& amount);

// ---------------------------------------------------------------- fields

// A labelled single-line field: the label above, the grey hint inside an
// empty field, an error line below. As an amount field it reads whole amounts
// (regrouped after every change the user makes, caret at the end) or real
// ones (the shared amount input formatter: digits only, at most 12, grouped).
class MoneyField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { text, wholeAmount, realAmount };

    MoneyField(Kind kind, const QString& label, const QString& hint = {}, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QLabel* errorLabel() const { return m_error; }
    QString text() const;
    // The amount the text reads as (0 when it does not read); 0 for a text field.
    Decimal amount() const;
    bool isBlank() const;
    // The error line under the field; none hides it.
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const { return m_errorText; }

Q_SIGNALS:
    // The user changed the text (after the amount was regrouped).
    void edited();

private:
    Kind m_kind;
    QLineEdit* m_edit;
    QLabel* m_error;
    std::optional<QString> m_errorText;
};

// A labelled drop-down.
class MoneyChoice : public QWidget {
    Q_OBJECT
public:
    explicit MoneyChoice(const QString& label, QWidget* parent = nullptr);
    QComboBox* box() const { return m_box; }
    // Fills the entries (text, value) and shows `selected` when it is one of
    // them, else nothing.
    void setEntries(const QList<std::pair<QString, QString>>& entries, const QString& selected = {});
    QString value() const;

Q_SIGNALS:
    // The user picked an entry.
    void picked(const QString& value);

private:
    QComboBox* m_box;
};

// The light grey summary: a bold heading and its lines.
class MoneySummaryBox : public QFrame {
    Q_OBJECT
public:
    explicit MoneySummaryBox(QWidget* parent = nullptr);
    void setContent(const QString& heading, const QStringList& lines);
    QString heading() const;
    QStringList lines() const;

private:
    QVBoxLayout* m_layout;
    QLabel* m_heading;
    QList<QLabel*> m_lines;
};

// The green (or blue) full-width submit button; while busy it reads
// "در حال ثبت..." with a small white ring and is disabled.
class MoneySubmitButton : public QPushButton {
    Q_OBJECT
public:
    enum class Tone { green, blue };
    MoneySubmitButton(const QString& text, Tone tone, int height, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QString idleText() const { return m_idleText; }
    // What the button reads now.
    QString shownText() const;

private:
    QString m_idleText;
    QLabel* m_icon;
    QLabel* m_text;
    ProgressRing* m_ring;
    bool m_busy = false;
};

// Where a form's snack bars show: over the window under a dialog (the
// snack bar of the program's window), else the form's own window.
QWidget* snackContext(QWidget* form);

// A line with the wallet icon and "موجودی لحظه‌ای: " + the balance (or
// "مبلغ نامعلوم"), in green.
QWidget* makeBalanceLine(const std::optional<Decimal>& balance, QWidget* parent);
// A bold label (names of accounts and people).
QLabel* makeBoldLabel(const QString& text, QWidget* parent, int pointSize = 12);
// A plain label whose text is never read as rich text.
QLabel* makePlainLabel(const QString& text, QWidget* parent);
// A white page card (radius 16, soft shadow) with an optional icon and bold title.
QFrame* makeMoneyCard(QWidget* parent, const QString& title = {});

// ---------------------------------------------------------------- frames

// The workspace dialog of a money form: a header row with the title and a
// close icon (no result), the content below, at most `maxWidth` wide. A tap
// outside (Esc on the desktop) closes it with no result.
class MoneyDialogFrame : public QDialog {
    Q_OBJECT
public:
    MoneyDialogFrame(const QString& title, int maxWidth, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* closeButton() const { return m_close; }

private:
    QVBoxLayout* m_body;
    QLabel* m_title;
    QPushButton* m_close;
};

// The full-screen page of a money form: the app bar with the title and the
// back arrow; a scrolling column at most 600 wide; an optional bar at the
// bottom for the submit button.
class MoneyPageFrame : public QWidget {
    Q_OBJECT
public:
    explicit MoneyPageFrame(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    QVBoxLayout* bottomBar() const { return m_bottom; }
    QString title() const { return m_titleText; }

private:
    QString m_titleText;
    QVBoxLayout* m_column;
    QVBoxLayout* m_bottom;
};

// ---------------------------------------------------------------- one press, one request

// Keeps a form busy from the press until the answer of its one request, so a
// second press (or Return) sends nothing. With the connectivity check, an
// offline press opens NoInternetDialog and the form stays busy until the
// request that the dialog sends when the connection returns has ended.
//
// It also holds the press's idempotency key: a form sends its request with
// `co_await guard->post(client, path, body)` (one line), which carries the
// key in the "Idempotency-Key" header (and in the body with
// KeyPlacement::headerAndBody). A send that got no answer leaves the outcome
// unknown: the key is kept, so pressing again with the same values repeats
// the same request and the server records it once.
class MoneySendGuard : public QObject {
    Q_OBJECT
public:
    // Sends the request and handles its outcome; the form's own.
    using Send = std::function<QCoro::Task<void>()>;

    explicit MoneySendGuard(QWidget* form);
    bool isBusy() const { return m_busy; }
    // Marks the form busy; false when it already was (drop the press).
    bool begin();
    // Ends a press that sent nothing (a confirmation answered no).
    void release();
    // After begin(): `send`, optionally after the connectivity check; the
    // form stays busy until `send` has ended.
    QCoro::Task<void> proceed(Send send, bool checkConnectivity);
    // begin() and proceed(); a press while busy does nothing.
    QCoro::Task<void> run(Send send, bool checkConnectivity);

    // Sends the press's request with its key (see above). Safe to await
    // after the form is gone (the key lives as long as the request).
    QCoro::Task<ApiResponse> post(ApiClient& client, QString path, ApiBody body,
                                  KeyPlacement placement = KeyPlacement::header);
    QCoro::Task<ApiResponse> send(ApiClient& client, QByteArray method, QString path, ApiBody body,
                                  KeyPlacement placement = KeyPlacement::header);
    // Runs `send` with the press's key, for a request that another part of
    // the program sends (identified by `fingerprint`: what it sends where),
    // and keeps or drops the key by the outcome as post() does.
    QCoro::Task<void> keyed(QByteArray fingerprint, std::function<QCoro::Task<void>(QByteArray key)> send);
    // Every press of this form sends `key` (a form whose one key stands for
    // its whole opening, whatever the answers or the values).
    void keepOneKey(QByteArray key);
    // The key of the last send (empty before the first).
    QByteArray pressKey() const { return m_press->current(); }
    // The last send got no answer: the server may have recorded it.
    bool outcomeUnknown() const { return m_press->outcomeUnknown(); }

Q_SIGNALS:
    void busyChanged(bool busy);
    // After every send: whether its outcome is unknown.
    void outcomeChanged(bool unknown);

private:
    void setBusy(bool busy);
    static QCoro::Task<void> sendAndRelease(QPointer<MoneySendGuard> guard, Send send);

    QPointer<QWidget> m_form;
    bool m_busy = false;
    std::shared_ptr<PressKey> m_press = std::make_shared<PressKey>();
};

// The notice a form shows while the outcome of its last send is unknown:
// the server may have recorded it, the figures were fetched again, and a
// press repeats the same request. Hidden otherwise.
QLabel* makeOutcomeNotice(MoneySendGuard* guard, QWidget* parent);

// ---------------------------------------------------------------- refresh after money moved

// What a movement changed.
enum class MoneyPlace { banks = 1, cashBoxes = 2, customers = 4 };
Q_DECLARE_FLAGS(MoneyPlaces, MoneyPlace)
Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyPlaces)

// Says that money moved, so that every open history and payments list fetches
// its page again; the lists refresh through their providers.
class MoneyBooks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notifyMoved(MoneyPlaces places) { Q_EMIT moved(places); }

Q_SIGNALS:
    void moved(MoneyPlaces places);
};
MoneyBooks& moneyBooks(AppContainer& container);

// After a movement: every entry of the account and customer list providers
// that show a changed balance is fetched again, and every history says so.
void refreshAfterMoneyMoved(AppContainer& container, MoneyPlaces places);

// A form's failed send: when it got no answer the money may have moved, so
// every balance and list of `places` is fetched again and the user reads
// that it may have been recorded (true); false for any other failure, which
// the form reports itself.
bool reportOutcomeUnknown(QWidget* form, AppContainer& container, MoneyPlaces places,
                          const std::exception_ptr& failure);
