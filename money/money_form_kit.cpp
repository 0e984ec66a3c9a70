/*
 * Supplies the parts that money forms are built from: amount parsing, input fields, summary boxes,
 * dialog and page frames, and the guard that allows one request at a time. Typed text is parsed
 * through the amount functions, and the fields use the same functions to regroup and read what the
 * user enters. The guard marks the form busy before any waiting starts, sends through one key
 * record and frees the form when the request ends. After money has moved, the refresh function
 * first drops the cached lists and then notifies the shared books object.
 */
#include "money/money_form_kit.h"

#include "widgets/common/dialog_keyboard.h"

#include "core/async/detached.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "money/accounts_resource.h"
#include "money/customer_payments.h"
#include "money/customers_resource.h"
#include "money/money_form_texts.h"
#include "money/money_texts.h"
#include "resources/engine_icons.h"
#include "widgets/common/bidi_text.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/feedback/feedback.h"
#include "widgets/input/amount_input_formatter.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace {

const QColor kFormGreen(0x2E, 0x7D, 0x32);

QIcon kitIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/money/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

// The digits of a whole amount with its sign, or none: grouping marks are
// dropped, digits of every script are read, one leading sign is allowed.
std::optional<std::pair<bool, QString>> wholeDigits(QStringView text)
{
    // Digits are normalised first so that the final check can compare with '0' to '9' alone. For
    // example, "-1,250" gives true and "1250", while "+" and "--5" give nothing.
    QString rest = normalizeDigits(text).trimmed();
    rest.remove(u',');
    // U+066C is the Arabic thousands separator.
    rest.remove(u'\u066C');
    bool negative = false;
    // U+2212 is the typographic minus sign, which pasted text may contain in place of the hyphen.
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+' || rest.front() == u'\u2212')) {
        negative = rest.front() != u'+';
        rest = rest.mid(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    for (QChar c : std::as_const(rest))
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return std::pair{negative, rest};
}

} // namespace

// ---------------------------------------------------------------- amounts

namespace MoneyAmount {

std::optional<Decimal> readWhole(QStringView text)
{
    const auto digits = wholeDigits(text);
    if (!digits)
        return std::nullopt;
    // Leading zeros do not count against the range.
    QString number = digits->second;
    // Stops at one character, so "000" becomes "0" and not an empty text.
    while (number.size() > 1 && number.front() == u'0')
        number.remove(0, 1);
    // Eighteen digits always fit in a qint64, whose largest value has nineteen, so the conversion
    // below cannot overflow.
    if (number.size() > 18)
        return std::nullopt;
    const qint64 value = number.toLongLong();
    // Dividing the limit avoids the overflow that multiplying the value by kUnit could cause. The
    // value is still unsigned in meaning here, so one test covers both signs.
    if (value > std::numeric_limits<qint64>::max() / Decimal::kUnit)
        return std::nullopt;
    return Decimal::fromInteger(digits->first ? -value : value);
}

Decimal wholeOrZero(QStringView text)
{
    // Blank, malformed and out-of-range text all read as zero. A caller that must tell these apart
    // needs readWhole() instead.
    return readWhole(text).value_or(Decimal());
}

// Reads amounts that may have a fraction: "1,250.5" loses its comma and is parsed as "1250.5".
// Blank or unreadable text gives zero.
Decimal readReal(QStringView text)
{
    QString normal = normalizeDigits(text).trimmed();
    normal.remove(u',');
    if (normal.isEmpty())
        return Decimal();
    return Decimal::fromString(normal).value_or(Decimal());
}

// Formats the parsed value instead of moving marks about in the text, so leading zeros disappear.
// A lone "-" has no value yet and gives nullopt, which lets the field leave it alone while the
// user goes on typing.
std::optional<QString> regroupWhole(QStringView text)
{
    const std::optional<Decimal> value = readWhole(text);
    if (!value)
        return std::nullopt;
    return groupedNumberFormat().format(*value);
}

} // namespace MoneyAmount

QString accountChoiceLabel(const QString& name, const std::optional<Decimal>& finalBalance)
{
    return name + MoneyFormTexts::accountBalanceSeparator + tomanOrUnknown(finalBalance);
}

std::optional<Decimal> wholeBalance(const std::optional<Decimal>& balance)
{
    // Drops the fraction but keeps an unknown balance unknown, so it is never mistaken for zero.
    return balance ? std::optional(Decimal::fromInteger(balance->wholePart())) : std::nullopt;
}

QString tomanOrUnknown(const std::optional<Decimal>& amount)
{
    return amount ? formatToman(*amount) : MoneyTexts::unreadableAmount;
}

// ---------------------------------------------------------------- fields

MoneyField::MoneyField(Kind kind, const QString& label, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_edit(new QLineEdit(this))
    , m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("moneyField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = makePlainLabel(label, this);
    caption->setObjectName(QStringLiteral("moneyFieldLabel"));
    caption->setBuddy(m_edit);
    layout->addWidget(caption);
    m_edit->setObjectName(QStringLiteral("moneyFieldEdit"));
    m_edit->setAccessibleName(label);
    m_edit->setPlaceholderText(hint);
    m_edit->setClearButtonEnabled(kind == Kind::text);
    layout->addWidget(m_edit);
    m_error->setObjectName(QStringLiteral("moneyFieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    // Real amounts are formatted by the attached helper; whole amounts are regrouped in the
    // textEdited handler below.
    if (kind == Kind::realAmount)
        AmountInputFormatter::attach(m_edit);
    if (kind != Kind::text) {
        // Amounts are numbers: they read left to right inside the field.
        m_edit->setLayoutDirection(Qt::LeftToRight);
        m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    // textEdited fires for the user's changes and not for setText(), so text set by the program
    // neither regroups nor emits edited().
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (m_kind == Kind::wholeAmount) {
            if (const std::optional<QString> grouped = MoneyAmount::regroupWhole(typed); grouped && *grouped != typed) {
                // setText() emits textChanged, and the blocker keeps this rewrite from reaching
                // its listeners.
                const QSignalBlocker block(m_edit);
                m_edit->setText(*grouped);
            }
            m_edit->setCursorPosition(int(m_edit->text().size()));
        }
        // The error was about the text before; the form checks the new one.
        if (m_errorText)
            setError(std::nullopt);
        // Emitted last, so that a listener reads the regrouped text and an error it sets is not
        // wiped by the clearing above.
        Q_EMIT edited();
    });
}

QString MoneyField::text() const
{
    return m_edit->text();
}

// Never fails: a text field gives zero, as does an amount that cannot be read. Use isBlank() to
// tell an empty field from a typed zero.
Decimal MoneyField::amount() const
{
    switch (m_kind) {
    case Kind::text: return Decimal();
    case Kind::wholeAmount: return MoneyAmount::wholeOrZero(m_edit->text());
    case Kind::realAmount: return MoneyAmount::readReal(m_edit->text());
    }
    return Decimal();
}

bool MoneyField::isBlank() const
{
    return m_edit->text().trimmed().isEmpty();
}

// Passing nullopt clears the error. The message also goes into the edit's accessible description,
// so a screen reader can announce it with the field, and the "invalid" property lets the style
// sheet mark the edit.
void MoneyField::setError(const std::optional<QString>& error)
{
    m_errorText = error;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_edit->setAccessibleDescription(error.value_or(QString()));
    Theme::setStyleProperty(m_edit, "invalid", error.has_value());
}

MoneyChoice::MoneyChoice(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_box(new QComboBox(this))
{
    setObjectName(QStringLiteral("moneyChoice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = makePlainLabel(label, this);
    caption->setObjectName(QStringLiteral("moneyFieldLabel"));
    caption->setBuddy(m_box);
    layout->addWidget(caption);
    m_box->setObjectName(QStringLiteral("moneyChoiceBox"));
    m_box->setAccessibleName(label);
    m_box->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_box);
    // activated fires only when the user picks an entry, even if it is the current one again.
    // Selections made by setEntries() therefore never come back as picked().
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        Q_EMIT picked(m_box->itemData(index).toString());
    });
}

void MoneyChoice::setEntries(const QList<std::pair<QString, QString>>& entries, const QString& selected)
{
    // Clearing and refilling move the current index, and listeners must not take those steps for a
    // choice.
    const QSignalBlocker block(m_box);
    m_box->clear();
    for (const auto& [text, value] : entries)
        m_box->addItem(text, value);
    // A combo box selects its first item by itself when filled, so "nothing chosen" must be set
    // explicitly. findData() also returns -1 for a value that is no longer in the list, which
    // leaves the box unselected.
    m_box->setCurrentIndex(selected.isEmpty() ? -1 : m_box->findData(selected));
}

QString MoneyChoice::value() const
{
    // An empty string stands for no selection, so an entry whose own value is empty could not be
    // told apart from it.
    return m_box->currentIndex() < 0 ? QString() : m_box->currentData().toString();
}

MoneySummaryBox::MoneySummaryBox(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_heading(new QLabel(this))
{
    setObjectName(QStringLiteral("moneySummary"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout->setContentsMargins(14, 10, 14, 12);
    m_layout->setSpacing(4);
    m_heading->setObjectName(QStringLiteral("moneySummaryHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_heading);
}

void MoneySummaryBox::setContent(const QString& heading, const QStringList& lines)
{
    m_heading->setText(heading);
    // Labels are reused, and only the difference is removed or added: going from four lines to two
    // deletes the last two. Deleting a label also takes it out of the layout. After both loops the
    // counts match, which the indexing below relies on.
    while (m_lines.size() > lines.size())
        delete m_lines.takeLast();
    while (m_lines.size() < lines.size()) {
        auto* line = makePlainLabel(QString(), this);
        line->setWordWrap(true);
        m_layout->addWidget(line);
        m_lines.append(line);
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_lines[i]->setText(lines[i]);
    setAccessibleName(heading);
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
}

QString MoneySummaryBox::heading() const
{
    return m_heading->text();
}

QStringList MoneySummaryBox::lines() const
{
    QStringList texts;
    for (const QLabel* line : m_lines)
        texts << line->text();
    return texts;
}

MoneySubmitButton::MoneySubmitButton(const QString& text, Tone tone, int height, QWidget* parent)
    : QPushButton(parent)
    , m_idleText(text)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(text, this))
    , m_ring(new ProgressRing(16, this))
{
    // The icon and the text sit side by side in the middle, in the reading
    // order of the interface (the button's own icon placement ignores it).
    setObjectName(QStringLiteral("moneySubmit"));
    // Tone and height are exposed as dynamic properties for style sheet selectors; a height of 46
    // is not yet tall, 47 is.
    setProperty("tone", tone == Tone::green ? QStringLiteral("green") : QStringLiteral("blue"));
    setAccessibleName(text);
    setFixedHeight(height);
    setProperty("tall", height > 46);
    setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press this one.
    setAutoDefault(false);
    // The button the "save the open form" shortcut presses.
    setProperty(saveActionProperty, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    m_icon->setPixmap(kitIcon("check", Qt::white).pixmap(18, 18));
    m_text->setTextFormat(Qt::PlainText);
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_ring), static_cast<QWidget*>(m_text)}) {
        // Clicks on the child labels and the ring must fall through to the button beneath them, or
        // its middle would not respond.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(part, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    m_ring->hide();
}

QString MoneySubmitButton::shownText() const
{
    return m_text->text();
}

// Changes only the look and the accessible name. The button is not disabled here; a second press
// is refused by MoneySendGuard::begin() in forms that use the guard.
void MoneySubmitButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_text->setText(busy ? MoneyFormTexts::sending : m_idleText);
    setAccessibleName(m_text->text());
    m_icon->setVisible(!busy);
    m_ring->setVisible(busy);
}

// A form inside a dialog reports on the dialog's parent, because a message tied to the dialog
// would vanish when it closes. Without such a parent, the form itself is used.
QWidget* snackContext(QWidget* form)
{
    QWidget* window = form->window();
    if (qobject_cast<QDialog*>(window) && window->parentWidget())
        return window->parentWidget();
    return form;
}

QLabel* makePlainLabel(const QString& text, QWidget* parent)
{
    // Names of accounts and people come from the server.
    auto* label = new QLabel(shownServerText(text), parent);
    // Qt would otherwise detect markup by itself, and a name that contains tags would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* makeBoldLabel(const QString& text, QWidget* parent, int pointSize)
{
    auto* label = makePlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QWidget* makeBalanceLine(const std::optional<Decimal>& balance, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("moneyBalanceLine"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(line);
    icon->setPixmap(kitIcon("wallet", kFormGreen).pixmap(20, 20));
    layout->addWidget(icon);
    auto* text = makePlainLabel(MoneyFormTexts::currentBalance + tomanOrUnknown(balance), line);
    text->setObjectName(QStringLiteral("moneyBalanceText"));
    layout->addWidget(text, 1);
    line->setAccessibleName(text->text());
    return line;
}

// The card comes with a vertical layout already set, so contents are added through card->layout()
// and land below the heading. An empty title adds no heading.
QFrame* makeMoneyCard(QWidget* parent, const QString& title)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("moneyCard"));
    applyCardDecoration(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 16);
    layout->setSpacing(10);
    if (!title.isEmpty()) {
        auto* heading = makeBoldLabel(title, card, 11);
        heading->setObjectName(QStringLiteral("moneyCardTitle"));
        layout->addWidget(heading);
    }
    return card;
}

// ---------------------------------------------------------------- frames
// Their fields, summary and submit button are drawn by the application style
// sheet (widgets/theme/theme.cpp), by the object names set here.

MoneyDialogFrame::MoneyDialogFrame(const QString& title, int maxWidth, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("moneyDialog"));
    setWindowTitle(title);
    setModal(true);
    setMaximumWidth(maxWidth);
    // The cap keeps the minimum from exceeding the maximum: a maxWidth of 400 gives 400, and 600
    // gives 440.
    setMinimumWidth(std::min(maxWidth, 440));
    auto* outer = new QVBoxLayout(this);
    // The dialog follows its content (the form grows once its lists are in).
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(24, 18, 24, 22);
    outer->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_title = makeBoldLabel(title, this, 13);
    m_title->setObjectName(QStringLiteral("moneyDialogTitle"));
    header->addWidget(m_title, 1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("moneyDialogClose"));
    m_close->setIcon(kitIcon("close", Theme::colors().onSurfaceVariant));
    m_close->setFlat(true);
    m_close->setAutoDefault(false);
    m_close->setAccessibleName(MoneyFormTexts::close);
    m_close->setToolTip(MoneyFormTexts::close);
    m_close->setCursor(Qt::PointingHandCursor);
    // Closing counts as a rejection, so callers that look for an accepted dialog do not take it
    // for a completed request.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    outer->addLayout(header);
    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    outer->addLayout(m_body);
    keepFormKeyboard(this, true);
}

MoneyPageFrame::MoneyPageFrame(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_titleText(title)
{
    setObjectName(QStringLiteral("moneyPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(title);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 16);
    auto* column = new QWidget(holder);
    // The column has stretch 100 against 1 on each side, so it takes nearly the whole width of a
    // narrow window. Once it reaches 600 pixels, the side stretches share the rest and keep it
    // centred.
    column->setMaximumWidth(600);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);

    // Placed outside the scroll area so that it stays in view while the form scrolls. It repeats
    // the margins and the 600 pixel limit of the column above to line up with it.
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("moneyBottomBar"));
    auto* bottomCentre = new QHBoxLayout(bottom);
    bottomCentre->setContentsMargins(16, 8, 16, 14);
    auto* bottomColumn = new QWidget(bottom);
    bottomColumn->setMaximumWidth(600);
    m_bottom = new QVBoxLayout(bottomColumn);
    m_bottom->setContentsMargins(0, 0, 0, 0);
    bottomCentre->addStretch(1);
    bottomCentre->addWidget(bottomColumn, 100);
    bottomCentre->addStretch(1);
    layout->addWidget(bottom);
}

// ---------------------------------------------------------------- one press, one request

MoneySendGuard::MoneySendGuard(QWidget* form)
    : QObject(form)
    , m_form(form)
{
}

void MoneySendGuard::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

// True means the caller now holds the busy state and must end it, either through proceed() or with
// release(). False means a request is already under way and nothing may be sent.
bool MoneySendGuard::begin()
{
    if (m_busy)
        return false;
    setBusy(true);
    return true;
}

void MoneySendGuard::release()
{
    setBusy(false);
}

// Guard and send are taken by value, so both live in the coroutine's frame until it ends, even if
// the caller's copies are gone.
QCoro::Task<void> MoneySendGuard::sendAndRelease(QPointer<MoneySendGuard> guard, Send send)
{
    try {
        co_await send();
    } catch (...) {
        // The form reports its own failures; nothing may keep it busy.
    }
    // The form, and the guard it owns, may have been destroyed while the request was running.
    // Otherwise the outcome is announced after every send, successful or not, so that a notice
    // left by an earlier attempt can disappear again.
    if (guard) {
        guard->setBusy(false);
        Q_EMIT guard->outcomeChanged(guard->outcomeUnknown());
    }
}

QCoro::Task<ApiResponse> MoneySendGuard::post(ApiClient& client, QString path, ApiBody body, KeyPlacement placement)
{
    // post(), send() and keyed() share m_press, so the requests of one form draw on the same key
    // record.
    return sendKeyed(client, m_press, "POST", std::move(path), std::move(body), placement);
}

QCoro::Task<ApiResponse> MoneySendGuard::send(ApiClient& client, QByteArray method, QString path, ApiBody body,
                                              KeyPlacement placement)
{
    return sendKeyed(client, m_press, std::move(method), std::move(path), std::move(body), placement);
}

QCoro::Task<void> MoneySendGuard::keyed(QByteArray fingerprint,
                                        std::function<QCoro::Task<void>(QByteArray key)> send)
{
    return sendWithKey(m_press, std::move(fingerprint), std::move(send));
}

void MoneySendGuard::keepOneKey(QByteArray key)
{
    // Replaces the whole record, so it affects only requests started afterwards and must be called
    // before the one that needs the given key.
    m_press = std::make_shared<PressKey>(std::move(key));
}

QLabel* makeOutcomeNotice(MoneySendGuard* guard, QWidget* parent)
{
    QLabel* notice = makePlainLabel(ApiTexts::outcomeUnknownNotice, parent);
    notice->setObjectName(QStringLiteral("moneyOutcomeNotice"));
    notice->setWordWrap(true);
    notice->setAccessibleName(ApiTexts::outcomeUnknown);
    // The signal reports only later changes, so the present state has to be read once here.
    notice->setVisible(guard->outcomeUnknown());
    QObject::connect(guard, &MoneySendGuard::outcomeChanged, notice, &QWidget::setVisible);
    return notice;
}

// Expects begin() to have succeeded already; it does not check the busy state itself.
QCoro::Task<void> MoneySendGuard::proceed(Send send, bool checkConnectivity)
{
    QPointer<MoneySendGuard> self(this);
    if (checkConnectivity) {
        // Offline: the notice sends the request when the connection is back,
        // and the form stays busy until that request has ended.
        std::function<void()> retry = [self, send] {
            // The notice may outlive the form, so the retry does nothing once the guard is gone.
            // It calls sendAndRelease() directly and skips another connectivity check.
            if (self)
                runDetached(sendAndRelease(self, send), "[MoneySendGuard] retry");
        };
        const bool online = co_await ensureConnected(m_form.data(), retry);
        if (!self)
            co_return;
        // Returns without releasing on purpose: the busy state now belongs to the retry, and
        // freeing it here would allow a second request beside it.
        if (!online)
            co_return;
        if (!self->m_form) {
            self->setBusy(false);
            co_return;
        }
    }
    co_await sendAndRelease(self, send);
}

QCoro::Task<void> MoneySendGuard::run(Send send, bool checkConnectivity)
{
    // Runs before the first suspension point, so a second press during the connectivity check
    // already finds the guard busy and ends here.
    if (!begin())
        co_return;
    co_await proceed(std::move(send), checkConnectivity);
}

// ---------------------------------------------------------------- refresh after money moved

namespace {
const Provider<MoneyBooks> moneyBooksProvider{[](AppContainer&) { return makeShared<MoneyBooks>(); }};
} // namespace

MoneyBooks& moneyBooks(AppContainer& container)
{
    return container.read(moneyBooksProvider);
}

// The caches are dropped before notifyMoved(), so a listener that reads a list in response does
// not get the old entry. A customer movement clears the payments as well as the lists. Places left
// out of the flags keep their cached data.
void refreshAfterMoneyMoved(AppContainer& container, MoneyPlaces places)
{
    if (places.testFlag(MoneyPlace::banks))
        container.invalidate(bankAccountsProvider);
    if (places.testFlag(MoneyPlace::cashBoxes))
        container.invalidate(cashBoxesProvider);
    if (places.testFlag(MoneyPlace::customers)) {
        container.invalidate(customersProvider);
        container.invalidate(customerPaymentsProvider);
    }
    moneyBooks(container).notifyMoved(places);
}

// Returns false for an ordinary failure, which the caller must then report itself. When the
// outcome is unknown the money may have moved, so the lists are refreshed just as after a success.
bool reportOutcomeUnknown(QWidget* form, AppContainer& container, MoneyPlaces places,
                          const std::exception_ptr& failure)
{
    if (!isOutcomeUnknown(failure))
        return false;
    refreshAfterMoneyMoved(container, places);
    // The form may be null by now; the refresh above still takes place and only the message is
    // left out.
    if (form)
        showErrorSnack(snackContext(form), ApiTexts::outcomeUnknown);
    return true;
}
