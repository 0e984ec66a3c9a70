#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;
class QStackedWidget;
class SuggestionField;

// A field that loads its choices once from a list path and suggests them while
// the user types (the product and customer fields of the invoice editors). It
// shows a thin progress bar while loading; a failed load shows, in a frame
// carrying the label, the failure text and a retry button; then the field.
// A subclass names the path, reads the answer (throwing on a bad one) and
// offers names; the loading, the failure and the retry are this class's.
class LoadingSuggestionPicker : public QWidget {
    Q_OBJECT
public:
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    SuggestionField* field() const { return m_field; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* errorLabel() const { return m_error; }
    // The names suggested now, in order.
    QStringList offeredNames() const;

    // Loads the choices again (the retry button's action).
    void retry();

Q_SIGNALS:
    // The load ended (well or not).
    void loadFinished();

protected:
    LoadingSuggestionPicker(const QString& label, const QString& failedText, QWidget* parent);

    // Starts the first load; the subclass calls it at the end of its constructor.
    void startLoading();
    // The path of GET that gives the choices.
    virtual QString listPath() const = 0;
    // Reads and keeps the choices of a successful answer; throws on a bad one
    // (the load then fails and keeps the choices it had).
    virtual void readChoices(const QJsonValue& body) = 0;
    // The field is shown after a load: offer the choices for its text.
    virtual void choicesLoaded() = 0;
    void offerNames(const QStringList& names);

private:
    QCoro::Task<void> load();
    void showState();

    QStackedWidget* m_stack;
    SuggestionField* m_field;
    QLabel* m_error;
    QPushButton* m_retry;
    bool m_loading = true;
    bool m_failed = false;
};
