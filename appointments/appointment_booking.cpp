/*
 * Books a new appointment or changes an existing one through a single form, shown in a dialog or a
 * bottom sheet. Input handlers and finished loads write to a few fields such as service, day,
 * clock and staff, and refresh() then redraws chips, range text, staff list and buttons from those
 * fields. save() builds the request from the same fields and, on success, emits finished(), which
 * makes the surrounding window store the result and close. startBookingFlow() ties it together:
 * fetch services, show the window, act on its result. Waits are coroutines, so QPointers are
 * tested again after them.
 */
#include "appointments/appointment_booking.h"

#include "appointments/appointment_providers.h"
#include "appointments/appointments_resource.h"
#include "appointments/booking_texts.h"
#include "appointments/services_pages.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "resources/flow_layout.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/resource_operations.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace txt = BookingTexts;

const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kOrange(0xFB, 0x8C, 0x00);

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::setLook(label, QStringLiteral("caption"));
    return label;
}

// A checkable button toggles itself when clicked, so a click on the chosen chip would leave it
// unchecked. The form's click handlers therefore end in refresh(), which sets the checked state
// again from the form's fields.
QPushButton* chip(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setAutoExclusive(false);
    button->setAccessibleName(text);
    Theme::setLook(button, QStringLiteral("choiceChip"));
    return button;
}

// A service without a duration shows its name alone; one of 45 minutes shows the name, a bullet
// and 45 in Persian digits with the unit.
QString serviceChipText(const ServiceOption& service)
{
    if (!service.durationMinutes)
        return service.name;
    return service.name + QStringLiteral(" • ") + persianDigits(QString::number(*service.durationMinutes)) + txt::minutes;
}

// A clock field: 9 reads "09".
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

// The start as the server reads it: UTC, milliseconds and a final Z.
QString utcInstant(const QDateTime& local)
{
    // The Z in the format is a plain letter and not a computed offset, so the time must be
    // converted to UTC first. A local 10:30 at +03:30 becomes 07:00:00.000Z on the same day.
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace

// Makes the scroll area as tall as its content up to a cap, so a short form needs no scrolling.
// With a cap of 600, content of 300 gives a minimum height of 300, while content of 900 gives 600
// and the rest scrolls.
void fitScrollToContent(QScrollArea* scroll, QWidget* content, int most)
{
    // Wrapped chips tell their height only for a width: ask for the
    // narrowest width a form is shown at.
    int wanted = content->sizeHint().height();
    // The viewport may still be narrow before the first layout, and chips wrapped to that width
    // would ask for far too much height; 420 is the least width used. The size hint stays the
    // lower bound.
    if (content->hasHeightForWidth())
        wanted = std::max(wanted, content->heightForWidth(std::max(scroll->viewport()->width(), 420)));
    scroll->setMinimumHeight(std::min(wanted, most));
}

// Push buttons in a QDialog are auto-default, so Return could press a chip or the close button.
// This leaves Return to the submit button. It reaches just the buttons that are in the window by
// now, so call it after the form has been put into the window.
void keepReturnForSubmit(QDialog* window, QPushButton* submit)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setAutoDefault(button == submit);
    if (submit)
        submit->setDefault(true);
}

QString toString(QuickBookingResult result)
{
    return result == QuickBookingResult::saved ? QStringLiteral("QuickBookingResult.saved")
                                               : QStringLiteral("QuickBookingResult.moreOptions");
}

// Drops the seconds and rounds up to a multiple of five minutes. 10:32:40 becomes 10:32, then (5 -
// 2) % 5 = 3 minutes are added, giving 10:35. The outer % 5 keeps 10:30 as it is instead of adding
// five, and 23:58 rolls over to 00:00 of the next day.
QDateTime defaultBookingStart(const QDateTime& now)
{
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()), now.timeZone());
    const int add = (5 - minute.time().minute() % 5) % 5;
    return minute.addSecs(add * 60);
}

// Returns nothing when the request fails and a list, perhaps empty, when it succeeds.
// loadChoices() relies on the difference: a failure keeps the staff picker hidden, while an empty
// list counts as loaded.
QCoro::Task<std::optional<FieldOptions>> loadBookingStaff(AppContainer& container)
{
    try {
        const ApiResponse response = co_await container.read(apiClientProvider).get(QStringLiteral("/staff"));
        FieldOptions options;
        for (const QJsonValue& item : listAnswerItems(response.body)) {
            const QJsonObject member = item.toObject();
            // Just an explicit false excludes a member; a record without the field counts as
            // active.
            if (member.value(QLatin1String("is_active")) == QJsonValue(false))
                continue;
            const QJsonValue id = member.value(QLatin1String("_id"));
            // The form compares ids as text, so a numeric id is turned into a string. Seventeen
            // significant digits are enough to keep a double exact, and 42 still reads "42".
            const QString value = id.isString() ? id.toString() : QString::number(id.toDouble(), 'g', 17);
            if (value.isEmpty())
                continue;
            options.append({value, staffOptionLabel(member)});
        }
        co_return options;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Fetches up to 100 customers for the name completer. As with the staff, no value means a failed
// request, but loadChoices() treats that like an empty list and leaves the customer row hidden.
QCoro::Task<std::optional<FieldOptions>> loadBookingCustomers(AppContainer& container)
{
    try {
        QueryParams query;
        query.append({QStringLiteral("limit"), QStringLiteral("100")});
        const ApiResponse response = co_await container.read(apiClientProvider).get(QStringLiteral("/customer"), query);
        FieldOptions options;
        for (const QJsonValue& item : listAnswerItems(response.body)) {
            const QJsonObject customer = item.toObject();
            const QJsonValue id = customer.value(QLatin1String("_id"));
            const QJsonValue name = customer.value(QLatin1String("name"));
            // One record without a text id or name discards the whole list, including the entries
            // already gathered, so the form then offers no customer field rather than a partial
            // list.
            if (!id.isString() || !name.isString())
                co_return FieldOptions{};
            options.append({id.toString(), name.toString()});
            // The request asks for 100, but the length is also capped here in case the answer
            // holds more.
            if (options.size() == 100)
                break;
        }
        co_return options;
    } catch (...) {
        co_return std::nullopt;
    }
}

// ---------------------------------------------------------------- the form

QuickBookingForm::QuickBookingForm(AppContainer& container, BookingPresentation presentation,
                                   QList<ServiceOption> services, std::optional<AppointmentRecord> existing,
                                   std::optional<QDateTime> start, QWidget* parent)
    : QWidget(parent), m_container(&container), m_presentation(presentation), m_services(std::move(services)),
      m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("quickBookingForm"));
    // The user's profile may still be loading: until it has, the form is a
    // staff member's (no staff picker), then it follows.
    auto& permissions = container.read(currentPermissionsProvider);
    m_isStaffUser = permissions.state().isStaff;
    connect(&permissions, &Notifier::changed, this, [this, &permissions] {
        m_isStaffUser = permissions.state().isStaff;
        refresh();
    });

    // An existing appointment's start comes before the start argument, and that before the rounded
    // current time. Both given times are converted to local time because m_date and m_clock hold
    // local values, which start() joins again.
    QDateTime first = defaultBookingStart();
    if (m_existing)
        first = m_existing->startAt.toLocalTime();
    else if (start && start->isValid())
        first = start->toLocalTime();
    m_date = first.date();
    // Seconds are dropped because the two clock fields can't show them; the time sent is then the
    // one the user sees.
    m_clock = QTime(first.time().hour(), first.time().minute());

    // If the appointment's service is no longer in the list, m_service stays empty. Editing still
    // works: the duration then comes from the appointment itself and the request leaves the
    // service out. For a new booking, a sole service is chosen in advance.
    if (m_existing) {
        for (const ServiceOption& service : m_services)
            if (service.id == m_existing->serviceId)
                m_service = service;
        m_customerId = m_existing->customerId;
        m_staffId = m_existing->assignedStaffId;
    } else if (m_services.size() == 1) {
        m_service = m_services.first();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    buildServiceRow(column);
    buildWhenRow(column);

    m_staffRow = new QWidget(this);
    auto* staffColumn = new QVBoxLayout(m_staffRow);
    staffColumn->setContentsMargins(0, 0, 0, 0);
    staffColumn->addWidget(sectionTitle(txt::staffLabel, m_staffRow));
    m_staffBox = new QComboBox(m_staffRow);
    m_staffBox->setObjectName(QStringLiteral("bookingStaff"));
    m_staffBox->setAccessibleName(txt::staffLabel);
    staffColumn->addWidget(m_staffBox);
    m_noStaff = new QLabel(txt::noStaffForService, m_staffRow);
    m_noStaff->setWordWrap(true);
    Theme::setLook(m_noStaff, QStringLiteral("errorNote"));
    staffColumn->addWidget(m_noStaff);
    column->addWidget(m_staffRow);
    m_staffRow->hide();
    // activated comes from a choice by the user, not from refreshStaff() refilling the box, so
    // m_staffTouched isn't set by a redraw. The "no staff" entry carries an empty value, which is
    // stored here as no id.
    connect(m_staffBox, &QComboBox::activated, this, [this](int index) {
        const QString value = m_staffBox->itemData(index).toString();
        m_staffId = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        m_staffTouched = true;
        refresh();
    });

    m_customerRow = new QWidget(this);
    auto* customerColumn = new QVBoxLayout(m_customerRow);
    customerColumn->setContentsMargins(0, 0, 0, 0);
    customerColumn->addWidget(sectionTitle(txt::customer, m_customerRow));
    m_customerField = new QLineEdit(m_customerRow);
    m_customerField->setObjectName(QStringLiteral("bookingCustomer"));
    m_customerField->setAccessibleName(txt::customer);
    m_customerField->setPlaceholderText(txt::optional);
    m_customerField->setClearButtonEnabled(true);
    if (m_existing)
        m_customerField->setText(m_existing->customerName.value_or(QString()));
    customerColumn->addWidget(m_customerField);
    column->addWidget(m_customerRow);
    // The row stays hidden until loadChoices() has customers to offer. Until then its text can't
    // be edited, so an existing appointment keeps its customer id.
    m_customerRow->hide();
    connect(m_customerField, &QLineEdit::textEdited, this, &QuickBookingForm::onCustomerText);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("bookingError"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    Theme::setLook(m_error, QStringLiteral("error"));
    m_error->hide();
    column->addWidget(m_error);

    m_submit = new BusyButton(isEdit() ? txt::saveChanges : txt::book, BusyButton::Look::Filled, this);
    m_submit->setObjectName(QStringLiteral("bookingSubmit"));
    m_submit->setAccessibleName(isEdit() ? txt::saveChanges : txt::book);
    m_submit->setDisabledWhileBusy(true);
    m_submit->setDefault(true);
    connect(m_submit, &QPushButton::clicked, this, [this] { runDetached(save(), "[QuickBooking] save"); });
    // "More options" leaves for another way of creating an appointment, so m_more exists for new
    // bookings alone and stays null in an edit. Code that uses it has to test for that.
    if (!isEdit()) {
        m_more = new QPushButton(m_presentation == BookingPresentation::dialog ? txt::moreOptions : txt::moreOptionsLong,
                                 this);
        m_more->setObjectName(QStringLiteral("bookingMoreOptions"));
        m_more->setAccessibleName(m_more->text());
        m_more->setFlat(true);
        connect(m_more, &QPushButton::clicked, this, [this] {
            if (!m_saving)
                Q_EMIT finished(QuickBookingResult::moreOptions);
        });
    }
    if (m_presentation == BookingPresentation::dialog) {
        m_submit->setMinimumHeight(44);
        auto* row = new QHBoxLayout;
        if (m_more)
            row->addWidget(m_more);
        row->addStretch(1);
        row->addWidget(m_submit);
        column->addLayout(row);
    } else {
        m_submit->setMinimumHeight(50);
        column->addWidget(m_submit);
        if (m_more)
            column->addWidget(m_more);
    }

    // refresh() touches the chips, range label, staff row and both buttons, so it must wait until
    // they are built. Running it before the load gives the form a complete state while the lists
    // are still on their way.
    refresh();
    runDetached(loadChoices(), "[QuickBooking] choices");
}

void QuickBookingForm::buildServiceRow(QVBoxLayout* column)
{
    column->addWidget(sectionTitle(txt::service, this));
    auto* holder = new QWidget(this);
    auto* flow = new FlowLayout(holder, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Chip i belongs to service i. refresh() pairs the two lists by index and the click handler
    // captures i, so m_services must not be reordered or shortened once the chips exist.
    for (int i = 0; i < m_services.size(); ++i) {
        QPushButton* button = chip(serviceChipText(m_services.at(i)), holder);
        button->setObjectName(QStringLiteral("bookingServiceChip"));
        flow->addWidget(button);
        m_serviceChips.append(button);
        connect(button, &QPushButton::clicked, this, [this, i] { chooseService(i); });
    }
    column->addWidget(holder);
}

void QuickBookingForm::buildWhenRow(QVBoxLayout* column)
{
    column->addWidget(sectionTitle(txt::when, this));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_today = chip(txt::today, this);
    m_tomorrow = chip(txt::tomorrow, this);
    m_otherDay = chip(txt::otherDay, this);
    for (QPushButton* button : {m_today, m_tomorrow, m_otherDay})
        chips->addWidget(button);
    chips->addStretch(1);
    column->addLayout(chips);
    connect(m_today, &QPushButton::clicked, this, [this] { setDate(QDate::currentDate()); });
    connect(m_tomorrow, &QPushButton::clicked, this, [this] { setDate(QDate::currentDate().addDays(1)); });
    connect(m_otherDay, &QPushButton::clicked, this, [this] {
        // The form is handed to the coroutine as a parameter, which is copied into its frame. A
        // lambda capture would live in the temporary lambda object, which is gone by the time the
        // picker returns.
        QPointer<QuickBookingForm> self(this);
        runDetached(
            [](QPointer<QuickBookingForm> form) -> QCoro::Task<void> {
                const auto picked = co_await showJalaliDatePicker(
                    form, JalaliDateTime::startOfDay(JalaliDate{1400, 1, 1}),
                    JalaliDateTime::fromDateTime(QDateTime(form->m_date, QTime(0, 0))),
                    JalaliDateTime::startOfDay(JalaliDate{1410, 12, 1}));
                // Without a picked date refresh() still has to run, because the click has already
                // toggled the chip. On a form set to today it unchecks "other day" again.
                if (form && picked)
                    form->setDate(picked->toLocalDateTime().date());
                else if (form)
                    form->refresh();
            }(self),
            "[QuickBooking] date");
    });

    auto* clockRow = new QHBoxLayout;
    auto* clockLabel = new QLabel(txt::clock, this);
    // Hour and minute as two fields read left to right ("HH : MM"), in the
    // digits of the "از ... تا ..." line, in a right-to-left window too.
    auto* clock = new QWidget(this);
    clock->setLayoutDirection(Qt::LeftToRight);
    auto* clockFields = new QHBoxLayout(clock);
    clockFields->setContentsMargins(0, 0, 0, 0);
    clockFields->setSpacing(4);
    const auto clockField = [clock](int most, const QString& name, const QString& accessible) {
        auto* box = new TwoDigitSpinBox(clock);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        box->setRange(0, most);
        // Stepping up from 59 gives 0, and from 23 also 0. Wrapping doesn't carry over: the hour
        // and the date stay as they are.
        box->setWrapping(true);
        box->setLocale(QLocale::c());
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(64);
        return box;
    };
    m_hour = clockField(23, QStringLiteral("bookingHour"), txt::clock);
    m_minute = clockField(59, QStringLiteral("bookingMinute"), txt::minuteOfClock);
    clockFields->addWidget(m_hour);
    clockFields->addWidget(new QLabel(QStringLiteral(":"), clock));
    clockFields->addWidget(m_minute);
    // The values are set before valueChanged is connected. A signal at this point would overwrite
    // m_clock with the minute field still at 0, and would run refresh() before the range label,
    // staff row and submit button exist.
    m_hour->setValue(m_clock.hour());
    m_minute->setValue(m_clock.minute());
    clockLabel->setBuddy(m_hour);
    m_now = new QPushButton(txt::now, this);
    m_now->setObjectName(QStringLiteral("bookingNow"));
    m_now->setAccessibleName(txt::now);
    m_now->setFlat(true);
    clockRow->addWidget(clockLabel);
    clockRow->addWidget(clock);
    clockRow->addWidget(m_now);
    clockRow->addStretch(1);
    column->addLayout(clockRow);
    for (QSpinBox* box : {m_hour, m_minute}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            m_clock = QTime(m_hour->value(), m_minute->value());
            refresh();
        });
    }
    // The date is set along with the time because rounding can cross midnight: at 23:58 this gives
    // tomorrow at 00:00. m_date is set first so that the refresh() inside setTime() already sees
    // the right day.
    connect(m_now, &QPushButton::clicked, this, [this] {
        const QDateTime next = defaultBookingStart();
        m_date = next.date();
        setTime(next.time());
        refresh();
    });

    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("bookingRange"));
    Theme::setLook(m_range, QStringLiteral("muted"));
    column->addWidget(m_range);
}

QDateTime QuickBookingForm::start() const
{
    return QDateTime(m_date, m_clock);
}

// An edited appointment keeps its own length as long as its service is unchanged or unknown: one
// booked from 10:00 to 10:45 stays at 45 minutes even if the service now lists 30. After a change
// of service that service's duration counts. A missing or non-positive duration falls back to 30
// minutes.
int QuickBookingForm::durationMinutes() const
{
    if (m_existing && (!m_service || m_service->id == m_existing->serviceId)) {
        const qint64 minutes = m_existing->startAt.secsTo(m_existing->endAt) / 60;
        if (minutes > 0)
            return static_cast<int>(minutes);
    }
    if (m_service && m_service->durationMinutes && *m_service->durationMinutes > 0)
        return *m_service->durationMinutes;
    return 30;
}

// Derived from the start on demand and not stored, so the shown range follows a change of time or
// service at once. 23:45 plus 30 minutes ends at 00:15 on the next day.
QDateTime QuickBookingForm::end() const
{
    return start().addSecs(qint64(durationMinutes()) * 60);
}

// isHidden() tells whether the label itself was hidden, not whether it is on screen, so this also
// works before the window is shown. The test is needed because save() hides the label and leaves
// the old text in it.
QString QuickBookingForm::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void QuickBookingForm::chooseService(int index)
{
    if (index < 0 || index >= m_services.size())
        return;
    m_service = m_services.at(index);
    // A chosen staff member whom the new service doesn't allow is dropped. Marking the staff as
    // touched makes an edit send an explicit null; otherwise the request would leave the field
    // out. An empty list of allowed ids drops nobody here.
    if (m_staffId && !m_service->allowedStaffIds.isEmpty() && !m_service->allowedStaffIds.contains(*m_staffId)) {
        m_staffId.reset();
        m_staffTouched = true;
    }
    refresh();
}

void QuickBookingForm::setDate(const QDate& day)
{
    m_date = day;
    refresh();
}

void QuickBookingForm::setTime(const QTime& time)
{
    m_clock = QTime(time.hour(), time.minute());
    // Both fields must be silent while they are set. Going from 10:20 to 14:45, the signal of the
    // hour field would rebuild m_clock as 14:20 from the old minute, and the next line would then
    // put 20 back into the minute field.
    const QSignalBlocker quietHour(m_hour);
    const QSignalBlocker quietMinute(m_minute);
    m_hour->setValue(m_clock.hour());
    m_minute->setValue(m_clock.minute());
    refresh();
}

// Brings the widgets in line with the fields and may be called at any time after construction. It
// doesn't trigger the click handlers, since setChecked() emits no clicked signal. It ends with
// contentChanged, on which the sheet adjusts its height.
void QuickBookingForm::refresh()
{
    for (int i = 0; i < m_serviceChips.size(); ++i)
        m_serviceChips.at(i)->setChecked(m_service && m_service->id == m_services.at(i).id);
    const QDate today = QDate::currentDate();
    m_today->setChecked(m_date == today);
    m_tomorrow->setChecked(m_date == today.addDays(1));
    const bool other = m_date != today && m_date != today.addDays(1);
    m_otherDay->setChecked(other);
    // A day other than today or tomorrow is written on the chip itself, as nothing else in the
    // form shows the chosen date. The accessible name is copied afterwards so that it matches.
    m_otherDay->setText(other ? persianDigits(jalaliShortDate(QDateTime(m_date, QTime(0, 0)))) : txt::otherDay);
    m_otherDay->setAccessibleName(m_otherDay->text());
    m_range->setText(persianDigits(txt::from + formatClock(start()) + txt::until + formatClock(end())));
    // Must come before the button state is worked out: it may clear m_staffId, and the test below
    // depends on that.
    refreshStaff();

    const bool restricts = m_service && m_service->restrictsStaff;
    // A user who isn't staff must pick a member when the service restricts its staff. A staff user
    // sees no picker, so nothing is demanded there. An edit may be saved without a matching
    // service, a new booking may not.
    const bool enabled = !m_saving && (m_service || isEdit()) && !(!m_isStaffUser && restricts && !m_staffId);
    m_submit->setEnabled(enabled);
    if (m_more)
        m_more->setEnabled(!m_saving);
    Q_EMIT contentChanged();
}

void QuickBookingForm::refreshStaff()
{
    // While the picker is hidden m_staffId is left alone, so an edited appointment keeps its staff
    // member if the list fails to load.
    if (m_isStaffUser || !m_staffLoaded) {
        m_staffRow->hide();
        return;
    }
    const bool restricts = m_service && m_service->restrictsStaff;
    FieldOptions offered;
    for (const FieldOption& option : m_staffChoices)
        if (!restricts || m_service->allowedStaffIds.contains(option.value))
            offered.append(option);
    // A staff member the list no longer offers is dropped only when the user
    // changes the staff or the service; a changed time keeps the assignment.
    const bool offeredNow = m_staffId && std::any_of(offered.cbegin(), offered.cend(),
                                                     [this](const FieldOption& o) { return o.value == *m_staffId; });
    // A new booking loses a choice that isn't on offer, which disables the submit button if the
    // service restricts its staff. An edit keeps the id even though the box has no entry for it.
    if (m_staffId && !offeredNow && !isEdit()) {
        m_staffId.reset();
    }
    // With nobody to offer, a restricted service shows the note that explains the disabled button,
    // while for an unrestricted one the whole row goes away.
    if (offered.isEmpty()) {
        m_staffBox->hide();
        m_noStaff->setVisible(restricts);
        m_staffRow->setVisible(restricts);
        return;
    }
    m_noStaff->hide();
    m_staffBox->show();
    m_staffRow->show();
    const QSignalBlocker quiet(m_staffBox);
    m_staffBox->clear();
    if (!restricts)
        m_staffBox->addItem(txt::noStaff, QString());
    for (const FieldOption& option : offered)
        m_staffBox->addItem(option.label, option.value);
    // Index -1 leaves the box blank. That happens when a restricted service still needs a choice,
    // and when findData() doesn't find the kept staff member of an edit, so no other name is shown
    // in that place. Index 0 is the "no staff" entry, which exists just for unrestricted services.
    const int shown = m_staffId ? m_staffBox->findData(*m_staffId) : (restricts ? -1 : 0);
    m_staffBox->setCurrentIndex(shown);
}

// The id is cleared on each edit and set again when the text equals a label exactly, so a
// half-typed name counts as no customer. If two customers share a label, the first in the list is
// taken. The typed text itself isn't sent.
void QuickBookingForm::onCustomerText(const QString& text)
{
    m_customerId.reset();
    for (const FieldOption& option : m_customerChoices) {
        if (option.label == text) {
            m_customerId = option.value;
            break;
        }
    }
}

// Loads the customers first and shows their row at once, then the staff. The form may be closed
// during either request, so self is tested after both waits before a member is touched.
QCoro::Task<void> QuickBookingForm::loadChoices()
{
    QPointer<QuickBookingForm> self(this);
    QPointer<AppContainer> container(m_container);
    auto customers = co_await loadBookingCustomers(*container);
    if (!self || !container)
        co_return;
    // Set after a failed load too, unlike m_staffLoaded below, which stays false in that case.
    m_customersLoaded = true;
    m_customerChoices = customers.value_or(FieldOptions{});
    if (!m_customerChoices.isEmpty()) {
        QStringList labels;
        for (const FieldOption& option : m_customerChoices)
            labels << option.label;
        auto* completer = new QCompleter(labels, m_customerField);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setMaxVisibleItems(6);
        m_customerField->setCompleter(completer);
        // A pick from the popup fills the field through setText(), which doesn't emit textEdited.
        // Without this connection the name would be shown but m_customerId would stay empty.
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
            onCustomerText(text);
        });
        m_customerRow->show();
    }
    auto staff = co_await loadBookingStaff(*container);
    if (!self)
        co_return;
    // A failed load leaves the staff as they are (no picker is shown).
    if (staff) {
        m_staffChoices = *staff;
        m_staffLoaded = true;
    }
    refresh();
}

// A new booking leaves out what isn't set. An edit sends null for a removed customer, and mentions
// the staff just when the user changed it, so a changed time doesn't overwrite the assignment. A
// new booking needs m_service, which save() checks before it calls this.
QJsonObject QuickBookingForm::requestBody() const
{
    QJsonObject body;
    const QJsonValue none = QJsonValue::Null;
    if (!isEdit()) {
        body.insert(QStringLiteral("service_id"), m_service->id);
        if (m_customerId)
            body.insert(QStringLiteral("customer_id"), *m_customerId);
        if (m_staffId)
            body.insert(QStringLiteral("assigned_staff_id"), *m_staffId);
        body.insert(QStringLiteral("start_at"), utcInstant(start()));
        // The permission is read when the request is built, not when the form opens, since the
        // profile may arrive in between. An edit sends no status.
        const bool approves = hasPermission(m_container->read(currentPermissionsProvider).state(),
                                            QStringLiteral("appointment.approve"));
        body.insert(QStringLiteral("status"), approves ? QStringLiteral("approved") : QStringLiteral("pending"));
        return body;
    }
    if (m_service)
        body.insert(QStringLiteral("service_id"), m_service->id);
    body.insert(QStringLiteral("customer_id"), m_customerId ? QJsonValue(*m_customerId) : none);
    if (m_staffTouched)
        body.insert(QStringLiteral("assigned_staff_id"), m_staffId ? QJsonValue(*m_staffId) : none);
    body.insert(QStringLiteral("start_at"), utcInstant(start()));
    return body;
}

QCoro::Task<void> QuickBookingForm::save()
{
    // The enabled state carries the rules worked out in refresh(), such as a required staff
    // member, so a call that doesn't come from the button obeys them too. m_saving blocks a second
    // request while one is running.
    if (m_saving || (!m_service && !isEdit()) || !m_submit->isEnabled())
        co_return;
    m_saving = true;
    m_submit->setBusy(true);
    m_error->hide();
    refresh();
    QPointer<QuickBookingForm> self(this);
    QPointer<AppContainer> container(m_container);
    // Built before the wait, so changes made in the form during the request don't alter what is
    // sent.
    const QJsonObject body = requestBody();
    try {
        ApiClient& client = container->read(apiClientProvider);
        if (isEdit())
            co_await client.put(QStringLiteral("/appointment/") + recordPathSegment(m_existing->id), body);
        else
            co_await client.post(QStringLiteral("/appointment"), body);
    } catch (...) {
        const QString message = serverErrorMessage(std::current_exception(), txt::saveFailed);
        if (!self)
            co_return;
        // Cleared before refresh(), which would otherwise keep the button disabled. The user's
        // input stays in place, so the same booking can be tried again. On success the flag stays
        // set, as the window is about to close.
        m_saving = false;
        m_submit->setBusy(false);
        m_error->setText(message);
        m_error->show();
        refresh();
        co_return;
    }
    // Runs even if the form was closed during the request, because the appointment has been saved
    // either way. It comes before finished(), so the lists are already being refreshed when the
    // window closes.
    if (container)
        refreshAppointmentProviders(*container);
    if (self)
        Q_EMIT finished(QuickBookingResult::saved);
}

// ---------------------------------------------------------------- frames

QHBoxLayout* makeFormHead(QDialog* window, const QString& title, bool closeButton)
{
    // With a close button the title takes the free width and pushes the button to the far edge.
    // Without one, a stretch on both sides centres the title.
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(title, window);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("dialogTitle"));
    Theme::setLook(label, closeButton ? QStringLiteral("heading") : QStringLiteral("sheetTitle"));
    if (!closeButton)
        head->addStretch(1);
    head->addWidget(label, closeButton ? 1 : 0);
    if (!closeButton)
        head->addStretch(1);
    if (closeButton)
        head->addWidget(makeCloseButton(window));
    return head;
}

QPushButton* makeCloseButton(QDialog* window)
{
    auto* close = new QPushButton(QStringLiteral("✕"), window);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setAccessibleName(BookingTexts::close);
    close->setToolTip(BookingTexts::close);
    close->setFlat(true);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
    return close;
}

QScrollArea* makeFormScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the form here, which is why the windows below create it
    // without a parent. The height is fitted afterwards, once the form is inside.
    scroll->setWidget(content);
    fitScrollToContent(scroll, content);
    return scroll;
}

QuickAppointmentDialog::QuickAppointmentDialog(AppContainer& container, QList<ServiceOption> services,
                                               std::optional<AppointmentRecord> existing, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quickAppointmentDialog"));
    // Read first because existing is moved into the form further down.
    const bool edit = existing.has_value();
    setWindowTitle(edit ? BookingTexts::editTitle : BookingTexts::quickTitle);
    setAccessibleName(windowTitle());
    setMaximumWidth(520);
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->addLayout(makeFormHead(this, windowTitle(), true));
    m_form = new QuickBookingForm(container, BookingPresentation::dialog, std::move(services), std::move(existing),
                                  std::nullopt);
    column->addWidget(makeFormScroll(m_form, this), 1);
    // Comes after makeFormScroll(), which makes the form's buttons descendants of this window;
    // before that they would not be found.
    keepReturnForSubmit(this, m_form->submitButton());
    connect(m_form, &QuickBookingForm::finished, this, [this](QuickBookingResult result) {
        // Stored before accept(), so the result is in place when the dialog reports that it has
        // finished.
        m_result = result;
        accept();
    });
}

QuickAppointmentSheet::QuickAppointmentSheet(AppContainer& container, QList<ServiceOption> services,
                                             std::optional<QDateTime> start, std::optional<AppointmentRecord> existing,
                                             QWidget* parent)
    : BottomSheet(parent, 600, 0.95)
{
    setObjectName(QStringLiteral("quickAppointmentSheet"));
    const bool edit = existing.has_value();
    setWindowTitle(edit ? BookingTexts::editTitle : BookingTexts::quickTitle);
    setAccessibleName(windowTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->addLayout(makeFormHead(this, windowTitle(), false));
    m_form = new QuickBookingForm(container, BookingPresentation::sheet, std::move(services), std::move(existing),
                                  start);
    QScrollArea* scroll = makeFormScroll(m_form, this);
    column->addWidget(scroll, 1);
    // The form grows after it is shown, for instance when the customer or staff row appears, so
    // the sheet is fitted and placed again. The signals from the form's constructor came before
    // this connection; makeFormScroll() has already covered that first fit.
    connect(m_form, &QuickBookingForm::contentChanged, this, [this, scroll] {
        fitScrollToContent(scroll, m_form);
        if (isVisible())
            place();
    });
    keepReturnForSubmit(this, m_form->submitButton());
    connect(m_form, &QuickBookingForm::finished, this, [this](QuickBookingResult result) {
        m_result = result;
        accept();
    });
}

QCoro::Task<std::optional<QuickBookingResult>> showQuickAppointmentDialog(QWidget* context, AppContainer& container,
                                                                          QList<ServiceOption> services,
                                                                          std::optional<AppointmentRecord> existing)
{
    auto* dialog = new QuickAppointmentDialog(container, std::move(services), std::move(existing), context->window());
    // Leaves 40 pixels of the window free: a window 600 high gives a dialog of 560, and one of 900
    // gives the full 680.
    dialog->resize(520, std::min(680, context->window()->height() - 40));
    return awaitWindowResult<QuickAppointmentDialog, QuickBookingResult>(dialog);
}

QCoro::Task<std::optional<QuickBookingResult>> showQuickAppointmentSheet(QWidget* context, AppContainer& container,
                                                                         QList<ServiceOption> services,
                                                                         std::optional<QDateTime> start,
                                                                         std::optional<AppointmentRecord> existing)
{
    auto* sheet = new QuickAppointmentSheet(container, std::move(services), start, std::move(existing),
                                            BottomSheet::anchorWindow(context));
    return awaitWindowResult<QuickAppointmentSheet, QuickBookingResult>(sheet);
}

// ---------------------------------------------------------------- no services

NoServicesDialog::NoServicesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("noServicesDialog"));
    setWindowTitle(BookingTexts::noServicesTitle);
    setAccessibleName(BookingTexts::noServicesTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    // The icon floats up and down while the dialog is shown.
    auto* stage = new QWidget(this);
    stage->setFixedSize(96, 96);
    auto* icon = new QLabel(stage);
    icon->setPixmap(appointmentIcon("services", Theme::colors().primary).pixmap(72, 72));
    icon->setGeometry(12, 12, 72, 72);
    // The label is placed by hand and not by a layout, so that the animation can move it. It
    // starts and ends at y = 20, so the endless loop has no jump. With 72 pixels of height it
    // reaches 92 at the lowest, inside the 96 of the stage.
    auto* bob = new QPropertyAnimation(icon, "pos", this);
    bob->setDuration(1400);
    bob->setKeyValueAt(0, QPoint(12, 20));
    bob->setKeyValueAt(0.5, QPoint(12, 4));
    bob->setKeyValueAt(1, QPoint(12, 20));
    bob->setEasingCurve(QEasingCurve::InOutQuad);
    bob->setLoopCount(-1);
    bob->start();
    column->addWidget(stage, 0, Qt::AlignHCenter);

    auto* title = new QLabel(BookingTexts::noServicesTitle, this);
    Theme::setLook(title, QStringLiteral("heading"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(BookingTexts::noServicesText, this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    Theme::setLook(text, QStringLiteral("message"));
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* later = new QPushButton(BookingTexts::later, this);
    later->setObjectName(QStringLiteral("noServicesLater"));
    later->setAccessibleName(BookingTexts::later);
    auto* add = new QPushButton(BookingTexts::addService, this);
    add->setObjectName(QStringLiteral("noServicesAdd"));
    add->setAccessibleName(BookingTexts::addService);
    add->setDefault(true);
    Theme::setLook(add, QStringLiteral("filled"));
    buttons->addWidget(later, 1);
    buttons->addWidget(add, 1);
    column->addLayout(buttons);
    // Code 2 tells "later" from closing the dialog with Escape, which gives 0.
    // showNoServicesDialog() maps 1 to true, 2 to false and the rest to no value.
    connect(later, &QPushButton::clicked, this, [this] { done(2); });
    connect(add, &QPushButton::clicked, this, [this] { done(1); });
}

QCoro::Task<std::optional<bool>> showNoServicesDialog(QWidget* context)
{
    auto* dialog = new NoServicesDialog(context->window());
    // The parent window may be destroyed during the wait and take the dialog with it, so the
    // dialog is deleted here just if it still exists.
    QPointer<NoServicesDialog> guard(dialog);
    dialog->open();
    const std::optional<int> code = co_await dialogFinished(dialog);
    if (guard)
        guard->deleteLater();
    if (code == 1)
        co_return true;
    if (code == 2)
        co_return false;
    co_return std::nullopt;
}

// ---------------------------------------------------------------- create flows

namespace {

// Parameters are taken by value because the coroutine outlives the call that starts it. If the
// widget disappears during a wait, the flow ends quietly and neither callback is run.
QCoro::Task<void> runBookingFlow(QPointer<QWidget> context, QPointer<AppContainer> container,
                                 BookingPresentation presentation,
                                 std::optional<QDateTime> start, std::function<void()> moreOptions,
                                 std::function<void()> onSaved)
{
    QList<ServiceOption> services;
    try {
        services = co_await fetchActiveServices(*container);
    } catch (...) {
        if (context)
            showColoredSnack(context, txt::servicesFailed, errorSnackColor);
        co_return;
    }
    if (!context || !container)
        co_return;
    // A copy, so the message after saving uses the permissions from before the window opened.
    const CurrentUser user = container->read(currentPermissionsProvider).state();
    if (services.isEmpty()) {
        if (!hasPermission(user, QStringLiteral("service.add"))) {
            showColoredSnack(context, txt::noServiceYet, kOrange);
            co_return;
        }
        const std::optional<bool> add = co_await showNoServicesDialog(context);
        // Covers both "later" and a dismissed dialog, since an empty optional also differs from
        // true.
        if (!context || !container || add != true)
            co_return;
        if (Navigator* navigator = Navigator::of(context)) {
            if (presentation == BookingPresentation::dialog)
                navigator->push(makeServicesPageFrame(*container, true));
            else
                navigator->push(new ServicesScreen(*container, true));
        }
        co_return;
    }
    // The dialog takes no start, so a time passed to the flow has an effect in the sheet alone;
    // the dialog begins at the rounded current time.
    const std::optional<QuickBookingResult> result =
        presentation == BookingPresentation::dialog
            ? co_await showQuickAppointmentDialog(context, *container, services)
            : co_await showQuickAppointmentSheet(context, *container, services, start);
    if (!context || !result)
        co_return;
    if (*result == QuickBookingResult::moreOptions) {
        if (moreOptions)
            moreOptions();
        co_return;
    }
    const bool approves = hasPermission(user, QStringLiteral("appointment.approve"));
    showColoredSnack(context, presentation == BookingPresentation::sheet && !approves ? txt::bookedPending : txt::booked,
                     kGreen);
    if (onSaved)
        onSaved();
}

} // namespace

// Returns at once and reports through the callbacks, which may be empty. onSaved runs after a
// saved booking and moreOptions when the user leaves the form that way; a cancelled window calls
// neither.
void startBookingFlow(QWidget* context, AppContainer& container, BookingPresentation presentation,
                      std::optional<QDateTime> start, std::function<void()> moreOptions, std::function<void()> onSaved)
{
    runDetached(runBookingFlow(QPointer<QWidget>(context), QPointer<AppContainer>(&container), presentation, start, std::move(moreOptions),
                               std::move(onSaved)),
                "[QuickBooking] flow");
}

void startBookingDialog(QWidget* context, AppContainer& container, std::function<void()> moreOptions,
                        std::function<void()> onSaved)
{
    startBookingFlow(context, container, BookingPresentation::dialog, std::nullopt, std::move(moreOptions),
                     std::move(onSaved));
}
