/*
 * Fetches a list of choices with one request and shows a progress bar, an error with a retry
 * button, or the field that offers the choices. The constructor sends nothing; startLoading shows
 * the current state and starts load, which reads the answer, updates the two flags and shows the
 * state again. m_loading and m_failed alone decide the page. listPath gives the request its path,
 * readChoices takes the answer, and choicesLoaded runs once the field is the current page.
 */
#include "resources/loading_suggestion_picker.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "resources/field_box.h"
#include "resources/suggestion_field.h"
#include "resources/thin_progress_bar.h"
#include "widgets/common/fitted_stack.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString retryText = QStringLiteral("تلاش مجدد");
}

LoadingSuggestionPicker::LoadingSuggestionPicker(const QString& label, const QString& failedText, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_field(new SuggestionField(label)),
      m_error(new QLabel(failedText)), m_retry(new QPushButton(retryText))
{
    auto* progress = new ThinProgressBar;
    progress->setAccessibleName(label);

    // The failed state: a frame carrying the label, the error and the retry.
    auto* failedBox = new FieldBox;
    failedBox->setFloatingLabel(label);
    auto* failedInner = new QWidget;
    auto* failedRow = new QHBoxLayout(failedInner);
    failedRow->setContentsMargins(0, 0, 0, 0);
    Theme::setLook(m_error, QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setAccessibleName(retryText);
    failedRow->addWidget(m_error, 1);
    failedRow->addWidget(m_retry);
    failedBox->setContent(failedInner);

    // The order of these three calls fixes the page numbers 0, 1 and 2 that showState selects by.
    m_stack->addWidget(progress);
    m_stack->addWidget(failedBox);
    m_stack->addWidget(m_field);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);
    // Focus given to the picker as a whole goes to the text input.
    setFocusProxy(m_field->lineEdit());

    connect(m_retry, &QPushButton::clicked, this, &LoadingSuggestionPicker::retry);
    fitStackToCurrentPage(m_stack);
}

void LoadingSuggestionPicker::startLoading()
{
    showState();
    runDetached(load(), "[LoadingSuggestionPicker] load");
}

void LoadingSuggestionPicker::retry()
{
    // Both flags are reset before startLoading, whose first step reads them to choose the page.
    m_loading = true;
    m_failed = false;
    startLoading();
}

QCoro::Task<void> LoadingSuggestionPicker::load()
{
    // The picker can be destroyed while the request is under way, so after the wait no member may
    // be used before this pointer is checked.
    QPointer<LoadingSuggestionPicker> self(this);
    const QString path = listPath();
    bool ok = false;
    try {
        ApiClient& client = AppContainer::instance().read(apiClientProvider);
        const ApiResponse response = co_await client.get(path);
        if (!self)
            co_return;
        readChoices(response.body);
        ok = true;
    } catch (...) {
        // A failed request and an answer that readChoices throws on both end here, and both lead
        // to the retry page.
        ok = false;
    }
    // Needed as well as the check above, since a request that throws skips that one.
    if (!self)
        co_return;
    m_loading = false;
    m_failed = !ok;
    showState();
    // Emitted last, so a listener finds the flags and the page already settled.
    Q_EMIT loadFinished();
}

void LoadingSuggestionPicker::showState()
{
    const bool retryHadFocus = m_retry->hasFocus();
    // Loading outranks failure: with m_loading set the progress page shows, whatever m_failed
    // holds.
    m_stack->setCurrentIndex(m_loading ? 0 : m_failed ? 1 : 2);
    if (m_loading || m_failed)
        return;
    choicesLoaded();
    if (retryHadFocus)
        m_field->lineEdit()->setFocus();
}

void LoadingSuggestionPicker::offerNames(const QStringList& names)
{
    // The field holds the names and the picker keeps no copy; offeredNames reads them back from
    // there.
    m_field->setOptions(names);
}

QStringList LoadingSuggestionPicker::offeredNames() const
{
    return m_field->options();
}
