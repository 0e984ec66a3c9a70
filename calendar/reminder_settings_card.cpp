/*
 * Shows the reminder settings as a stack of two pages: a progress ring until the settings have
 * data, then a form with the main switch and a check box for each entry of reminderKinds(). A
 * toggle goes to the settings notifier first and then starts a reminder refresh, which reads the
 * settings and so needs them changed already. The watch set up at the end of the constructor calls
 * render(), which puts the notifier's state back on the widgets with their signals blocked.
 */
#include "calendar/reminder_settings_card.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "calendar/reminder_kinds.h"
#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_settings.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString kCardTitle = QStringLiteral("یادآوری‌های تقویم");
const QString kNote = QStringLiteral("یادآوری‌ها روی همین دستگاه ساخته می‌شوند و به اینترنت لحظه‌ای نیاز ندارند.");
const QString kSwitch = QStringLiteral("یادآوری فعال باشد");

// The kind's mark: a dot of its colour on a circle of the same colour at 15%.
QPixmap kindMark(QRgb argb)
{
    const int size = 32;
    // 64 × 64 real pixels at ratio 2 make a 32 × 32 mark, so the drawing below uses 0 to 32 as its
    // coordinates and stays sharp on dense screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = QColor::fromRgba(argb);
    QColor faint = colour;
    faint.setAlphaF(0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setBrush(colour);
    // 0.32 + 0.36 + 0.32 = 1, so the dot sits in the middle: 11.52 wide, 10.24 from each edge.
    p.drawEllipse(QRectF(size * 0.32, size * 0.32, size * 0.36, size * 0.36));
    return pixmap;
}

} // namespace

QString reminderScheduleText(const ReminderKind& kind)
{
    // "One hour before" cannot be said with whole days and one fixed hour, so this kind has its
    // own text.
    if (kind.key == QLatin1String("appointment"))
        return QStringLiteral("صبح همان روز و یک ساعت قبل");
    QStringList days;
    for (int d : kind.daysBefore)
        days.append(d == 0 ? QStringLiteral("همان روز") : QString::number(d) + QStringLiteral(" روز قبل"));
    return days.join(QStringLiteral("، ")) + QStringLiteral(" · ساعت ") + QString::number(kind.hour);
}

ReminderSettingsCard::ReminderSettingsCard(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("reminderSettingsCard"));
    setAccessibleName(kCardTitle);
    m_stack = new QStackedLayout(this);

    // Page 0 of the stack. render() picks the pages by index, so this one must be added before the
    // form.
    auto* loading = new QWidget;
    loading->setFixedHeight(200);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* ring = new ProgressRing;
    ring->setAccessibleName(QStringLiteral("در حال بارگذاری"));
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* title = new QLabel(kCardTitle);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* note = new QLabel(kNote);
    note->setWordWrap(true);
    Theme::setLook(note, QStringLiteral("dimNote"));
    column->addWidget(note);

    m_enabled = new QCheckBox(kSwitch);
    m_enabled->setObjectName(QStringLiteral("reminderEnabledSwitch"));
    m_enabled->setAccessibleName(kSwitch);
    m_enabled->setFont(bold);
    column->addWidget(m_enabled);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        auto& service = m_container.read(notificationServiceProvider);
        // The inner lambda captures nothing and takes its inputs as parameters, because a
        // coroutine copies its parameters into its own frame, while captures would be gone with
        // the lambda once the slot returns. It is also given the container rather than the card,
        // so the change goes through even if the card is closed during the permission request.
        auto task = [](AppContainer* c, NotificationService* s, bool value) -> QCoro::Task<void> {
            if (value)
                co_await s->requestNotificationPermission();
            c->read(reminderSettingsProvider).setRemindersEnabled(value);
            SharedTask<void> refresh =
                c->read(reminderSchedulerProvider).refreshReminders(&c->read(apiClientProvider));
            co_await refresh;
        };
        runDetached(task(&m_container, &service, on), "[ReminderSettingsCard] switch");
    });

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    for (const ReminderKind& kind : reminderKinds()) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("reminderKind_") + kind.key);
        // The box has no text of its own, so its name and description for screen readers are set
        // by hand from the labels beside it.
        box->setAccessibleName(kind.label);
        auto* mark = new QLabel;
        mark->setPixmap(kindMark(kind.colour));
        auto* texts = new QVBoxLayout;
        auto* label = new QLabel(kind.label);
        label->setBuddy(box);
        auto* schedule = new QLabel(reminderScheduleText(kind));
        Theme::setLook(schedule, QStringLiteral("dim"));
        box->setAccessibleDescription(schedule->text());
        texts->addWidget(label);
        texts->addWidget(schedule);
        rowLayout->addWidget(box);
        rowLayout->addWidget(mark);
        rowLayout->addLayout(texts, 1);
        column->addWidget(row);
        m_kinds.insert(kind.key, box);
        // The slot outlives this pass of the loop, so it captures its own copy of the key.
        const QString key = kind.key;
        connect(box, &QCheckBox::toggled, this, [this, key](bool chosen) {
            m_container.read(reminderSettingsProvider).toggleReminderKind(key, chosen);
            refresh();
        });
    }
    column->addStretch(1);
    scroll->setWidget(body);
    m_stack->addWidget(scroll);

    // Comes last because render() uses the stack's two pages, the switch and the boxes made above.
    watch(&m_container.read(reminderSettingsProvider), this, [this] { render(); });
}

void ReminderSettingsCard::refresh()
{
    auto refresh = m_container.read(reminderSchedulerProvider).refreshReminders(&m_container.read(apiClientProvider));
    runDetached(refresh.task(), "[ReminderSettingsCard] refresh");
}

void ReminderSettingsCard::render()
{
    const auto& state = m_container.read(reminderSettingsProvider).state();
    if (!state.hasData()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    const ReminderSettings& settings = *state.value();
    {
        // Without the blocker, setChecked would emit toggled, and showing a state would store it
        // again and start another refresh. The braces end the block right after the one call.
        const QSignalBlocker block(m_enabled);
        m_enabled->setChecked(settings.enabled);
    }
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(settings.hasKind(it.key()));
        // The parent is the whole row, so the mark and the texts are greyed with the box. The
        // ticks stay as chosen while reminders are off and count again when they are switched on.
        it.value()->parentWidget()->setEnabled(settings.enabled);
    }
    m_stack->setCurrentIndex(1);
}
