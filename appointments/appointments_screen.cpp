/*
 * Builds the week page of the appointments: a strip of seven days above the timeline of the chosen
 * one. A chosen day goes through selectDay() to follow(), which binds the page to the provider
 * entry of that day's week, and a change of that entry ends in render(). The last loaded records
 * stay in m_lastList, from which the dots of the strip and the timeline are both derived. A saved
 * booking, a changed appointment, a return from the list and the retry buttons all invalidate the
 * provider, and its signal leads back to follow(). The selected day must be set before the first
 * follow().
 */
#include "appointments/appointments_screen.h"

#include "appointments/appointment_entry.h"
#include "appointments/appointment_list_screen.h"
#include "appointments/appointments_texts.h"
#include "appointments/day_timeline.h"
#include "appointments/services_pages.h"
#include "appointments/timeline_layout.h"
#include "core/net/api_error.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/jalali_calendar.h"
#include "core/util/digits.h"
#include "resources/engine_icons.h"
#include "staff/staff_list.h"
#include "widgets/common/icon_button.h"
#include "widgets/common/main_menu_bar.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = AppointmentTexts;

namespace {

// These strings are the data of the menu actions, read back by chooseOption(). The second is a
// prefix: with an id behind it, it names one creator, and alone it means all of them.
const QString kInactiveOption = QStringLiteral("inactive");
const QString kIssuerOption = QStringLiteral("issuer:");

QString icon(const char* name)
{
    return QStringLiteral(":/appointments/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

// The server's "message" for a refused request, else the general text.
QString weekErrorText(const AsyncValue<AppointmentsInRange>& state)
{
    if (state.exception()) {
        // The type of a stored exception can be told only by throwing it again. Anything other
        // than an ApiError is swallowed by the last handler and ends in the general text, so
        // nothing escapes into render().
        try {
            std::rethrow_exception(state.exception());
        } catch (const ApiError& error) {
            const QJsonValue message = error.responseBody().toObject().value(QLatin1String("message"));
            // A blank message counts as none. The trimming serves the test only; the text is
            // returned as the server sent it.
            if (error.responseBody().isObject() && message.isString() && !message.toString().trimmed().isEmpty())
                return message.toString();
        } catch (...) {
        }
    }
    return T::weekLoadError;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The error label shows text that comes from the server, so plain text keeps Qt from guessing
    // that it is rich text and reading tags in it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QString jalaliMonthTitle(QDate day)
{
    // The year changes with the Jalali calendar, not the Gregorian one: 20 March 2024 is the first
    // day of 1403, so its title carries ۱۴۰۳, while the day before still carries ۱۴۰۲.
    const JalaliDate jalali = gregorianToJalali(day);
    return jalaliMonthName(jalali.month) + QLatin1Char(' ') + persianDigits(QString::number(jalali.year));
}

// ---------------------------------------------------------------- WeekDayCell

WeekDayCell::WeekDayCell(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the cell when the pointer enters or leaves; paintEvent() reads
    // underMouse(), and its tint would otherwise go stale.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Gives the cell another date. The seven cells live as long as the strip and are refilled on each
// setState(), so everything that depends on the date has to be set again here.
void WeekDayCell::setDay(QDate date, const QString& letter, const QString& weekdayName, bool selected, bool today,
                         bool hasAppointments)
{
    m_date = date;
    m_letter = letter;
    m_selected = selected;
    m_today = today;
    m_hasAppointments = hasAppointments;
    setChecked(selected);
    const JalaliDate jalali = gregorianToJalali(date);
    setText(persianDigits(QString::number(jalali.day)));
    setAccessibleName(T::dayCell.arg(weekdayName).arg(jalali.day).arg(jalaliMonthName(jalali.month))
                      + (hasAppointments ? T::hasAppointments : QString()));
    // The plain fields above trigger no repaint by themselves, and the button's own setters need
    // not either when the text and checked state stay the same.
    update();
}

// Left and Right ask for a neighbouring day instead of reaching the base class, which would use
// them to move the focus between buttons. Other keys, such as Space, keep their usual button
// behaviour.
void WeekDayCell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The comparison flips the keys in a right-to-left layout. Right gives true != false, so
        // +1, in a left-to-right layout, but true != true, so -1, in a right-to-left one, where
        // Left gives +1.
        const bool forward = (event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
        Q_EMIT stepRequested(forward ? 1 : -1);
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize WeekDayCell::sizeHint() const
{
    // The height is binding because the vertical policy is Fixed; the width is only a preference,
    // as the cells expand to share the row.
    return {44, 64};
}

void WeekDayCell::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline of today, half of whose pen width falls outside the
    // path and would be clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(box, 14, 14);
    if (m_selected)
        painter.fillPath(shape, colors.primary);
    else if (underMouse() || isDown())
        painter.fillPath(shape, Theme::withAlpha(colors.primary, 24));
    // A selected cell is already filled with the primary colour, in which this outline would not
    // show.
    if (m_today && !m_selected) {
        painter.setPen(QPen(colors.primary, 1.5));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        painter.setPen(QPen(m_selected ? colors.onPrimaryContainer : colors.primary, 2, Qt::DotLine));
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 12, 12);
    }
    const QColor ink = m_selected ? colors.onPrimary : colors.onSurface;
    QFont small = font();
    small.setPixelSize(12);
    QFont big = font();
    big.setPixelSize(16);
    big.setBold(true);
    painter.setPen(ink);
    painter.setFont(small);
    // The rows are measured from the box. At a height of 64 the box runs from 2 to 62: the letter
    // takes 6 to 24, the day number 24 to 48, and the dot, centred at 54 with radius 3, takes 51
    // to 57, so none overlap.
    painter.drawText(QRectF(box.left(), box.top() + 4, box.width(), 18), Qt::AlignCenter, m_letter);
    painter.setFont(big);
    painter.drawText(QRectF(box.left(), box.top() + 22, box.width(), 24), Qt::AlignCenter, text());
    if (m_hasAppointments) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_selected ? colors.onPrimary : colors.primary);
        painter.drawEllipse(QPointF(box.center().x(), box.bottom() - 8), 3, 3);
    }
}

// ------------------------------------------------------------------ WeekStrip

WeekStrip::WeekStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("weekStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    m_previous = new QToolButton(this);
    labelIconButton(m_previous, T::previousWeek);
    m_next = new QToolButton(this);
    labelIconButton(m_next, T::nextWeek);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    for (QToolButton* arrow : {m_previous, m_next}) {
        QFont arrowFont = arrow->font();
        arrowFont.setPixelSize(24);
        arrow->setFont(arrowFont);
        arrow->setFixedSize(40, 40);
    }
    m_today = new QPushButton(T::today, this);
    m_today->setFlat(true);
    m_today->setAccessibleName(T::today);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    header->addWidget(m_today);
    column->addLayout(header);

    auto* days = new QHBoxLayout;
    days->setSpacing(4);
    for (int i = 0; i < 7; ++i) {
        auto* cell = new WeekDayCell(this);
        days->addWidget(cell, 1);
        m_cells.append(cell);
        // The date is read at the moment of the click, not captured here, because the cell shows a
        // different date after each change of week.
        connect(cell, &WeekDayCell::clicked, this, [this, cell] { Q_EMIT daySelected(cell->date()); });
        // The arrows choose the next or previous day, into the next or previous week.
        connect(cell, &WeekDayCell::stepRequested, this, [this, cell](int days) {
            // Taken before the signal goes out: its handler refills the cells, after which
            // cell->date() may be a day of another week.
            const QDate day = cell->date().addDays(days);
            Q_EMIT daySelected(day);
            // This search relies on daySelected being handled synchronously, so that the cells
            // already show the new week. A step of +1 from the last cell then finds its day in the
            // first cell. With a queued connection no cell would match and the focus would stay
            // behind.
            for (WeekDayCell* shown : m_cells)
                if (shown->date() == day)
                    shown->setFocus(Qt::TabFocusReason);
        });
    }
    column->addLayout(days);

    connect(m_previous, &QToolButton::clicked, this, &WeekStrip::previousWeek);
    connect(m_next, &QToolButton::clicked, this, &WeekStrip::nextWeek);
    connect(m_today, &QPushButton::clicked, this, &WeekStrip::todayRequested);
}

// Refills the whole strip from its arguments. The strip keeps no selection of its own: a click
// only emits a signal, and the choice shows once the owner calls this again.
void WeekStrip::setState(QDate selectedDay, QDate today, const QSet<QDate>& daysWithAppointments)
{
    // The arrows point the way the week moves in the reading direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous->setText(rtl ? QStringLiteral("›") : QStringLiteral("‹"));
    m_next->setText(rtl ? QStringLiteral("‹") : QStringLiteral("›"));
    // A week can span two months; the title follows the selected day, so it may change while the
    // same seven days stay in view.
    m_title->setText(jalaliMonthTitle(selectedDay));
    m_today->setVisible(selectedDay != today);
    const QDate first = weekStart(selectedDay);
    for (int i = 0; i < m_cells.size(); ++i) {
        const QDate date = first.addDays(i);
        // The index serves both the date and the weekday texts, so the two text tables must begin
        // with the same weekday that weekStart() returns.
        m_cells[i]->setDay(date, T::weekdayLetters[i], T::weekdayNames[i], date == selectedDay, date == today,
                           daysWithAppointments.contains(date));
    }
}

// --------------------------------------------------------- AppointmentsScreen

AppointmentsScreen::AppointmentsScreen(QWidget* parent) : AppointmentsScreen(AppContainer::instance(), parent) {}

// A caller can pass its own clock as `now`; an empty one falls back to the system clock. The same
// clock decides what today is and is handed on to each timeline, so the two agree.
AppointmentsScreen::AppointmentsScreen(AppContainer& container, QWidget* parent, std::function<QDateTime()> now)
    : QWidget(parent)
    , m_container(container)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("appointmentsScreen"));
    AppContainer* c = &container;
    // Booking and details are held as callables, and the rest of the class reaches both flows only
    // through them. They keep a bare pointer to the container, which therefore has to outlive this
    // screen.
    m_booking = [c](QWidget* context, std::optional<QDateTime> start, std::function<void()> onSaved) {
        startBookingSheet(context, *c, std::move(start), std::move(onSaved));
    };
    m_details = [c](QWidget* context, const QString& id, std::function<void(bool)> onClosed) {
        openAppointmentDetails(context, *c, id, std::move(onClosed));
    };
    // Needs m_now, which the initialiser list has set. It must come before the follow() at the
    // end, which derives the week from this day.
    m_selectedDay = today();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toolbar: title, services, the list and the options menu.
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(0, 0, 8, 0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(T::weekScreenTitle);
    toolbar->addWidget(bar, 1);
    m_services = new QToolButton(this);
    m_services->setObjectName(QStringLiteral("appointmentsWeekServices"));
    m_services->setText(T::servicesTitle);
    m_services->setIcon(tintedSvgIcon(icon("services"), Theme::colors().primary));
    m_services->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_services->setAccessibleName(T::servicesTitle);
    m_list = new QToolButton(this);
    m_list->setObjectName(QStringLiteral("appointmentsWeekList"));
    m_list->setIcon(tintedSvgIcon(icon("list"), Theme::colors().onSurfaceVariant));
    labelIconButton(m_list, T::appointmentList);
    m_options = new QToolButton(this);
    m_options->setObjectName(QStringLiteral("appointmentsWeekOptions"));
    labelIconButton(m_options, T::options);
    toolbar->addWidget(m_services);
    toolbar->addWidget(m_list);
    toolbar->addWidget(m_options);
    layout->addLayout(toolbar);

    m_strip = new WeekStrip(this);
    layout->addWidget(m_strip);

    m_progress = new QProgressBar(this);
    // An empty range turns the bar into a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->setAccessibleName(T::loadingWeek);
    QSizePolicy keep = m_progress->sizePolicy();
    // The hidden bar keeps its three pixels, so the page below does not jump each time a load
    // starts or ends.
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);
    layout->addWidget(m_progress);

    // A failed week while an earlier one is at hand: say so, or the empty day
    // would invite a booking into a slot that may be taken.
    m_staleNotice = new QFrame(this);
    m_staleNotice->setObjectName(QStringLiteral("appointmentsStaleNotice"));
    // The selector by object name keeps the background on the frame itself instead of passing it
    // to the label and the button inside.
    m_staleNotice->setStyleSheet(QStringLiteral("#appointmentsStaleNotice { background: #FDECEA; }"));
    auto* staleRow = new QHBoxLayout(m_staleNotice);
    staleRow->setContentsMargins(12, 6, 12, 6);
    m_staleMessage = wrappedLabel(T::staleWeekError, m_staleNotice);
    m_staleMessage->setStyleSheet(QStringLiteral("color: #B71C1C;"));
    m_staleRetry = new QPushButton(T::retry, m_staleNotice);
    m_staleRetry->setAccessibleName(T::retry);
    staleRow->addWidget(m_staleMessage, 1);
    staleRow->addWidget(m_staleRetry);
    m_staleNotice->hide();
    layout->addWidget(m_staleNotice);

    m_cutNotice = wrappedLabel(T::cutWeek, this);
    m_cutNotice->setContentsMargins(12, 4, 12, 4);
    Theme::setLook(m_cutNotice, QStringLiteral("muted"));
    m_cutNotice->hide();
    layout->addWidget(m_cutNotice);

    auto* bodyHolder = new QWidget(this);
    m_body = new QStackedLayout(bodyHolder);
    m_errorView = new QWidget(bodyHolder);
    auto* errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->addStretch(1);
    m_errorMessage = wrappedLabel(QString(), m_errorView);
    m_errorMessage->setAlignment(Qt::AlignCenter);
    m_errorRetry = new QPushButton(T::retry, m_errorView);
    m_errorRetry->setAccessibleName(T::retry);
    errorColumn->addWidget(m_errorMessage);
    errorColumn->addWidget(m_errorRetry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_timelineHost = new QWidget(bodyHolder);
    m_timelineHost->setStyleSheet(QStringLiteral("background: white;"));
    auto* grid = new QGridLayout(m_timelineHost);
    grid->setContentsMargins(0, 0, 0, 0);
    // The add button floats over the timeline's bottom end corner.
    auto* addHolder = new QWidget(m_timelineHost);
    addHolder->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* addMargin = new QHBoxLayout(addHolder);
    addMargin->setContentsMargins(16, 16, 16, 16);
    m_add = new QPushButton(QStringLiteral("+  ") + T::newAppointment, addHolder);
    addMargin->addWidget(m_add);
    m_add->setObjectName(QStringLiteral("appointmentsWeekAdd"));
    m_add->setAccessibleName(T::newAppointment);
    m_add->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 10px 18px; "
        "font-weight: bold; } QPushButton:focus { border: 2px solid %3; }")
                             .arg(Theme::colors().primary.name(), Theme::colors().onPrimary.name(),
                                  Theme::colors().onPrimaryContainer.name()));
    // The timeline is later put into this same grid cell, so the two overlap on purpose; showDay()
    // has to restore the stacking order. Qt mirrors the right alignment in a right-to-left layout.
    grid->addWidget(addHolder, 0, 0, Qt::AlignBottom | Qt::AlignRight);
    m_body->addWidget(m_errorView);
    m_body->addWidget(m_timelineHost);
    m_body->setCurrentWidget(m_timelineHost);
    layout->addWidget(bodyHolder, 1);

    if (QWidget* nav = MainMenuBar::make(MainMenuBar::navigationFor(this), this))
        layout->addWidget(nav);

    connect(m_strip, &WeekStrip::daySelected, this, &AppointmentsScreen::selectDay);
    // Seven days back or forward keeps the weekday: from a Tuesday the arrows lead to the Tuesday
    // of the neighbouring week.
    connect(m_strip, &WeekStrip::previousWeek, this, [this] { selectDay(m_selectedDay.addDays(-7)); });
    connect(m_strip, &WeekStrip::nextWeek, this, [this] { selectDay(m_selectedDay.addDays(7)); });
    connect(m_strip, &WeekStrip::todayRequested, this, [this] { selectDay(today()); });
    connect(m_staleRetry, &QPushButton::clicked, this, &AppointmentsScreen::retry);
    connect(m_errorRetry, &QPushButton::clicked, this, &AppointmentsScreen::retry);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // For today no start is passed, which leaves the time to the booking flow. Any other day
        // is suggested at 9:00, because the current time says nothing about it.
        book(m_selectedDay == today() ? std::nullopt : std::optional(QDateTime(m_selectedDay, QTime(9, 0))));
    });
    connect(m_services, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(new ServicesScreen(m_container, false));
    });
    connect(m_list, &QToolButton::clicked, this, [this] {
        Navigator* navigator = Navigator::of(this);
        if (!navigator)
            return;
        // The guarded pointer becomes null if this screen is destroyed before the list closes, and
        // the callback then does nothing. The list may have changed appointments, so its return
        // always reloads.
        QPointer<AppointmentsScreen> self(this);
        navigator->push(new AppointmentListScreen(m_container, false), [self](const QVariant&) {
            if (self)
                self->retry();
        });
    });
    connect(m_options, &QToolButton::clicked, this, [this] {
        QMenu* menu = buildOptionsMenu();
        // The menu is built anew for each click, so its marks reflect the present state. popup()
        // returns at once, so the menu has to delete itself on closing, or one would pile up under
        // this screen per click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_options->mapToGlobal(QPoint(0, m_options->height())));
    });

    // Follow the week's appointments, the creator filter, the user and the staff.
    connect(&container, &AppContainer::invalidated, this, [this](const void* provider) {
        // The signal identifies a provider by its address; invalidations of other providers are
        // ignored.
        if (provider == &appointmentsInRangeProvider)
            follow();
    });
    watch(&container.read(appointmentCreatorFilterProvider), this, [this] {
        const bool filtered = m_container.read(appointmentCreatorFilterProvider).state().has_value();
        m_options->setIcon(tintedSvgIcon(icon(filtered ? "filter_on" : "options"),
                                         filtered ? Theme::colors().primary : Theme::colors().onSurfaceVariant));
        m_options->setProperty("filterSet", filtered);
    });
    watch(&container.read(currentPermissionsProvider), this, [this] { updateAccess(); });
    follow();
}

QDate AppointmentsScreen::today() const
{
    return m_now().date();
}

void AppointmentsScreen::updateAccess()
{
    const CurrentUser& user = m_container.read(currentPermissionsProvider).state();
    // Runs again whenever the user's permissions change, so the button can appear or vanish while
    // the page is open.
    m_services->setVisible(hasPermission(user, QStringLiteral("service.add")));
    // A staff member's menu offers no creators, so the staff list is not read for them.
    if (!user.isStaff && !m_followsStaff) {
        // Set once and not cleared, so repeated permission changes do not add a second watcher. If
        // the user later counts as staff the watcher stays, but buildOptionsMenu() checks isStaff
        // again before it offers creators.
        m_followsStaff = true;
        watchStaffList(m_container, this, [this](const StaffListState& state) {
            // A state without data empties the list, and the menu then leaves out the whole
            // creator section.
            m_staff = state.hasData() && state.value() ? *state.value() : QList<StaffRecord>{};
        });
    }
}

// Binds the page to the entry of the selected day's week. It is called for a new day and also
// after an invalidation, when the entry has to be fetched from the container anew.
void AppointmentsScreen::follow()
{
    const WeekBounds bounds = weekRange(m_selectedDay);
    m_entry = m_container.get(appointmentsInRangeProvider, AppointmentRange{bounds.start, bounds.end});
    // Without this a week left behind would go on calling render(), and an entry fetched twice
    // would call it twice per change. On the first call the connection is still empty and this
    // does nothing.
    disconnect(m_entryConnection);
    m_entryConnection = connect(m_entry.get(), &Notifier::changed, this, &AppointmentsScreen::render);
    // The entry may already hold its data and send no further change, so the page is drawn at once
    // instead of waiting for the signal.
    render();
}

void AppointmentsScreen::selectDay(QDate day)
{
    // Stops a repeated choice of the same day from drawing the page again, and keeps an invalid
    // date out of the week calculation.
    if (!day.isValid() || day == m_selectedDay)
        return;
    m_selectedDay = day;
    follow();
}

// The one place where inactive appointments are filtered out. The dots of the strip and the day's
// list both pass through it, so the option affects them together.
QList<AppointmentRecord> AppointmentsScreen::visible() const
{
    if (m_showInactive)
        return m_lastList;
    QList<AppointmentRecord> shown;
    for (const AppointmentRecord& appointment : m_lastList)
        if (!isInactiveStatus(appointment))
            shown.append(appointment);
    return shown;
}

// The date filter matters beyond picking a day out of the week: while a new week loads, m_lastList
// still holds the previous one, whose records must not appear under the new day.
QList<AppointmentRecord> AppointmentsScreen::dayList() const
{
    const QDateTime day(m_selectedDay, QTime(0, 0));
    QList<AppointmentRecord> list;
    for (const AppointmentRecord& appointment : visible())
        if (isSameDay(appointment.startAt, day))
            list.append(appointment);
    return list;
}

void AppointmentsScreen::render()
{
    const AsyncValue<AppointmentsInRange>& state = m_entry->state();
    // Comes first, because visible() and dayList() read m_lastList. Without data the earlier list
    // is kept, so a reload or a failure does not blank a day already shown.
    if (state.hasData() && state.value())
        m_lastList = state.value()->records;
    const bool loading = state.isLoading();
    const bool failed = state.hasError();

    QSet<QDate> busy;
    for (const AppointmentRecord& appointment : visible())
        busy.insert(appointment.startAt.date());
    m_strip->setState(m_selectedDay, today(), busy);
    m_progress->setVisible(loading);
    m_cutNotice->setVisible(state.hasData() && state.value() && state.value()->cut);

    // The full error page appears only when there are no records to fall back on. The test uses
    // the unfiltered list, so a week holding only inactive appointments still counts as loaded.
    // Returning here skips showDay(), so m_timeline may not exist yet.
    if (failed && m_lastList.isEmpty()) {
        m_errorMessage->setText(weekErrorText(state));
        m_body->setCurrentWidget(m_errorView);
        m_staleNotice->hide();
        return;
    }
    m_staleNotice->setVisible(failed);
    if (failed)
        m_staleNotice->setAccessibleDescription(weekErrorText(state));
    m_body->setCurrentWidget(m_timelineHost);
    // Must run before the hint is set, since the first pass creates m_timeline here.
    showDay();
    // The empty-day hint invites a booking: not while the week is unknown.
    m_timeline->setHint(!loading && !failed && m_timeline->canvas()->appointments().isEmpty() ? T::emptyDayHint
                                                                                              : QString());
}

void AppointmentsScreen::showDay()
{
    const QList<AppointmentRecord> list = dayList();
    // New data for the same day goes into the existing timeline, so a reload does not replace the
    // widget the user is working in.
    if (m_timeline && m_timeline->day() == m_selectedDay) {
        m_timeline->setAppointments(list);
        return;
    }
    // Each day gets a fresh timeline, which opens at its own offset.
    const bool hadFocus = m_timeline && m_timeline->canvas()->hasFocus();
    // The cast is unchecked and relies on the constructor having given m_timelineHost a grid
    // layout.
    auto* grid = static_cast<QGridLayout*>(m_timelineHost->layout());
    if (m_timeline) {
        // Later: a flow it started may still be on the stack.
        grid->removeWidget(m_timeline);
        m_timeline->hide();
        m_timeline->deleteLater();
    }
    m_timeline = new DayTimeline(m_selectedDay, list, m_timelineHost, m_now);
    grid->addWidget(m_timeline, 0, 0);
    // A newly added child lies on top of its siblings and would cover the add button, so the
    // button's holder is raised again after each new timeline.
    m_add->parentWidget()->raise();
    setTabOrder(m_timeline->canvas(), m_add);
    connect(m_timeline, &DayTimeline::createRequested, this, [this](const QDateTime& start) { book(start); });
    connect(m_timeline, &DayTimeline::appointmentActivated, this, &AppointmentsScreen::openDetails);
    // The focus was noted before the old timeline was hidden, as hiding a focused widget moves the
    // focus elsewhere. Handing it to the new canvas lets a keyboard user carry on after a change
    // of day.
    if (hadFocus)
        m_timeline->canvas()->setFocus();
}

// An empty start means that no time was chosen. The reload happens only through the saved
// callback, and only if this screen still exists by then.
void AppointmentsScreen::book(std::optional<QDateTime> start)
{
    QPointer<AppointmentsScreen> self(this);
    m_booking(this, std::move(start), [self] {
        if (self)
            self->retry();
    });
}

void AppointmentsScreen::openDetails(const AppointmentRecord& appointment)
{
    QPointer<AppointmentsScreen> self(this);
    m_details(this, appointment.id, [self](bool changed) {
        // Details closed without a change cost no new request.
        if (self && changed)
            self->retry();
    });
}

void AppointmentsScreen::retry()
{
    // Every held week is fetched again; the invalidation brings the shown one back.
    m_container.invalidate(appointmentsInRangeProvider);
}

QMenu* AppointmentsScreen::buildOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->setAccessibleName(T::options);
    const auto add = [menu](const QString& label, const QString& value, bool checked) {
        QAction* action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(checked);
        action->setData(value);
    };
    add(T::showInactive, kInactiveOption, m_showInactive);
    const CurrentUser& user = m_container.read(currentPermissionsProvider).state();
    const std::optional<QString> creator = m_container.read(appointmentCreatorFilterProvider).state();
    // Creators are offered only to a user who is not staff, once the staff list has arrived and
    // the user's own id is known; the id is dereferenced just below.
    if (!user.isStaff && !m_staff.isEmpty() && user.id) {
        menu->addSeparator();
        // One entry of this group is checked by comparing it with the current filter; an empty
        // filter marks the entry for all creators.
        add(T::allCreators, kIssuerOption, !creator);
        add(T::onlyMe, kIssuerOption + *user.id, creator == user.id);
        for (const StaffRecord& member : m_staff)
            add(StaffDisplayName(member), kIssuerOption + member.id, creator == member.id);
    }
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { chooseOption(action->data().toString()); });
    return menu;
}

void AppointmentsScreen::chooseOption(const QString& value)
{
    if (value == kInactiveOption) {
        // Only the view changes: the records at hand are filtered anew, without a request to the
        // server.
        m_showInactive = !m_showInactive;
        render();
    } else if (value.startsWith(kIssuerOption)) {
        // What follows the prefix is the id: "issuer:42" gives "42", while "issuer:" alone gives
        // an empty string, which is stored as no filter rather than as a creator with an empty id.
        const QString creator = value.mid(kIssuerOption.size());
        m_container.read(appointmentCreatorFilterProvider)
            .set(creator.isEmpty() ? std::nullopt : std::optional<QString>(creator));
    }
}
