/*
 * Works out what a pager shows from the meta map of a list answer, and draws it in one of two
 * styles. pagerModel computes the plain values; setModel copies them into the buttons and labels;
 * clicks only emit requests, so the shown page changes when the owner sets a new model. The
 * constructor creates the labels of its own style and leaves the others null, which is why
 * setModel and text branch on the style.
 */
#include "resources/list_pager.h"

#include "core/util/number_format.h"
#include "widgets/common/bidi_text.h"
#include "widgets/theme/theme.h"
#include "resources/engine_icons.h"
#include "resources/resource_list_view_texts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// The page count may come as a number or as text: 4.9 is floored to 4, " 5 " is trimmed to 5, and
// text that is no whole number, such as "5.5", counts as 1. The page itself is taken as given and
// is not limited to the count.
PagerModel pagerModel(const std::optional<QJsonObject>& meta, int page)
{
    PagerModel model;
    model.page = page;
    if (!meta || meta->isEmpty())
        return model;
    model.shown = true;
    const QJsonValue pages = meta->value(QLatin1String("pages"));
    if (pages.isDouble() && std::isfinite(pages.toDouble())) {
        // Clamped before the conversion: a count out of int's range is not a number of pages.
        model.pageCount = static_cast<int>(std::clamp(std::floor(pages.toDouble()), 0.0,
                                                      static_cast<double>(std::numeric_limits<int>::max())));
    } else if (pages.isString()) {
        bool ok = false;
        const int parsed = pages.toString().trimmed().toInt(&ok);
        model.pageCount = ok ? parsed : 1;
    } else {
        model.pageCount = 1;
    }
    // On page 2 of 5 both directions are open, on page 5 of 5 only previous. On page 7 of 5, as
    // after rows were removed, previous stays open so that the user can get back.
    model.canPrevious = page > 1;
    model.canNext = page < model.pageCount;
    return model;
}

namespace {
QToolButton* makeChevron(QWidget* parent, const QString& name, const QString& tooltip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setProperty("iconButton", QStringLiteral("accent"));
    return button;
}
} // namespace

ListPager::ListPager(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_previous(makeChevron(this, QStringLiteral("pagerPrevious"), ResourceListTexts::previousPageTooltip))
    , m_next(makeChevron(this, QStringLiteral("pagerNext"), ResourceListTexts::nextPageTooltip))
{
    setObjectName(QStringLiteral("listPager"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Together with the stretch added after the controls, this centres them in either style.
    row->addStretch();
    if (style == Style::page) {
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        divider->setObjectName(QStringLiteral("pagerDivider"));
        outer->addWidget(divider);
        row->setContentsMargins(0, 6, 0, 6);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("pagerText"));
        row->addWidget(m_previous);
        row->addWidget(m_text);
        row->addWidget(m_next);
        row->addStretch();
        outer->addLayout(row);
    } else {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("pagerFrame"));
        auto* inner = new QHBoxLayout(frame);
        inner->setContentsMargins(8, 4, 8, 4);
        inner->setSpacing(8);
        m_word = new QLabel(keepTextDirection(ResourceListTexts::pageWord), frame);
        m_word->setProperty("role", QStringLiteral("muted"));
        m_badge = new QLabel(frame);
        m_badge->setObjectName(QStringLiteral("pagerBadge"));
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setMinimumSize(30, 26);
        m_count = new QLabel(frame);
        m_count->setProperty("role", QStringLiteral("muted"));
        // Both chevrons were created as children of the pager; in this style they belong to the
        // frame that surrounds them.
        m_previous->setParent(frame);
        m_next->setParent(frame);
        inner->addWidget(m_previous);
        inner->addWidget(m_word);
        inner->addWidget(m_badge);
        inner->addWidget(m_count);
        inner->addWidget(m_next);
        row->setContentsMargins(0, 8, 0, 0);
        row->addWidget(frame);
        row->addStretch();
        outer->addLayout(row);
    }
    connect(m_previous, &QToolButton::clicked, this, &ListPager::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &ListPager::nextRequested);
    // These two calls come last because they use the buttons and the labels of the chosen style.
    // The default model has `shown` false, so the pager stays hidden until a model with a meta map
    // arrives.
    updateIcons();
    setModel(m_model);
}

void ListPager::setModel(const PagerModel& model)
{
    m_model = model;
    // The texts below are brought up to date even while the pager is hidden.
    setVisible(model.shown);
    m_previous->setEnabled(model.canPrevious);
    m_next->setEnabled(model.canNext);
    // The Persian texts keep their direction in a left-to-right interface:
    // "صفحه 2 از 5" reads from the right there too.
    if (m_style == Style::page) {
        m_text->setText(keepTextDirection(ResourceListTexts::pagerText(model.page, model.pageCount)));
    } else {
        m_badge->setText(formatFaNumber(model.page));
        // The suffix follows the count directly and has to bring its own leading space: count 5
        // with " — 200 فاکتور" reads "از 5 — 200 فاکتور".
        m_count->setText(keepTextDirection(QString(ResourceListTexts::ofWord + u' ' + formatFaNumber(model.pageCount) + m_countSuffix)));
    }
}

void ListPager::setCountSuffix(const QString& suffix)
{
    m_countSuffix = suffix;
    // Setting the current model again rebuilds the count label with the new suffix. In the page
    // style the suffix is stored but not shown.
    setModel(m_model);
}

QString ListPager::text() const
{
    // Put together from the labels themselves, so it reports what is on screen, including a count
    // suffix in the panel style.
    const QString shown = m_style == Style::page
        ? m_text->text()
        : QString(m_word->text() + u' ' + m_badge->text() + u' ' + m_count->text());
    return withoutDirectionMarks(shown);
}

void ListPager::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt also sends this event when the direction is inherited from a parent or the application,
    // so the chevrons turn without a call from the owner.
    if (event->type() == QEvent::LayoutDirectionChange)
        updateIcons();
}

void ListPager::updateIcons()
{
    // "Previous" points back along the reading direction: right in a right-to-left text.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor enabled = Theme::colors().onSurface;
    const auto icon = [&](const QString& name) {
        QIcon result = engineIcon(name, enabled);
        const QIcon dim = engineIcon(name, Theme::colors().outlineVariant);
        // Explicit pixmaps for the disabled state keep Qt from deriving its own greyed version.
        // The buttons draw icons at 20 px, and the larger sizes serve scaled screens, for example
        // 40 px at a factor of 2.
        for (int size : {16, 20, 24, 32, 40})
            result.addPixmap(dim.pixmap(size, size), QIcon::Disabled);
        return result;
    };
    // Only the pictures are swapped. The row layout mirrors itself in a right-to-left interface,
    // so the previous button already sits on the right, and its click keeps its meaning.
    m_previous->setIcon(icon(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left")));
    m_next->setIcon(icon(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")));
}
