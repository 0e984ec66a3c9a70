/*
 * Combines a line edit with a list of options that opens below it. The line edit keeps the
 * keyboard focus, and an event filter on it opens, moves through and closes the list. setOptions
 * replaces the options, updateList decides from focus and row count whether they show, and both
 * clicks and Enter go through pick. The field only reports a pick or a press of the clear button;
 * changing the text or the options in answer is up to whoever listens.
 */
#include "resources/suggestion_field.h"

#include "resources/engine_icons.h"
#include "resources/field_box.h"
#include "widgets/common/icon_button.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kListMaxHeight = 200;
} // namespace

SuggestionField::SuggestionField(const QString& label, QWidget* parent)
    : QWidget(parent), m_box(new FieldBox(this)), m_line(new QLineEdit), m_clear(new QToolButton),
      m_list(new QListView(this)), m_model(new QStringListModel(this))
{
    const auto& c = Theme::colors();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_line->setFrame(false);
    m_line->setAccessibleName(label);
    m_line->installEventFilter(this);
    m_clear->setIcon(engineIcon(QStringLiteral("close"), c.onSurfaceVariant));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setFixedSize(30, 30);
    m_clear->setCursor(Qt::PointingHandCursor);
    labelIconButton(m_clear, QStringLiteral("پاک کردن"));
    row->addWidget(m_line, 1);
    row->addWidget(m_clear);
    m_box->setContent(inner);
    m_box->setFloatingLabel(label);

    m_list->setModel(m_model);
    m_list->setObjectName(QStringLiteral("suggestionList"));
    m_list->setAccessibleName(label);
    // If the list could take the focus, pressing an option would send FocusOut to the line edit,
    // and the list would hide before the click was complete.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMaximumHeight(kListMaxHeight);
    m_list->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_box);
    column->addWidget(m_list);

    connect(m_line, &QLineEdit::textEdited, this, &SuggestionField::textEdited);
    connect(m_line, &QLineEdit::textChanged, this, &SuggestionField::textChanged);
    // The signal goes out before the focus moves, so options replaced by a directly connected
    // listener are already in place when FocusIn updates the list.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        Q_EMIT clearPressed();
        m_line->setFocus();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
}

void SuggestionField::setOptions(const QStringList& names)
{
    m_model->setStringList(names);
    // Replacing the strings resets the model and loses the current index. Making row 0 current
    // lets Enter pick the first option without an arrow key.
    if (!names.isEmpty())
        m_list->setCurrentIndex(m_model->index(0));
    updateList();
}

QStringList SuggestionField::options() const
{
    return m_model->stringList();
}

bool SuggestionField::isListOpen() const
{
    return !m_list->isHidden();
}

void SuggestionField::updateList()
{
    const bool open = m_line->hasFocus() && m_model->rowCount() > 0;
    if (open) {
        const int rowHeight = std::max(m_list->sizeHintForRow(0), 24);
        const int frame = 2 * m_list->frameWidth() + 10;
        // With 24 px rows and a frame width of 1, three options give 72 + 12 = 84 px, while ten
        // would give 252 and are cut to 200, where the list scrolls.
        m_list->setFixedHeight(std::min(kListMaxHeight, rowHeight * m_model->rowCount() + frame));
    }
    m_list->setVisible(open);
}

void SuggestionField::pick(int row)
{
    // The emitted row is an index into the present options, so a row outside them is dropped.
    if (row < 0 || row >= m_model->rowCount())
        return;
    Q_EMIT optionPicked(row);
}

bool SuggestionField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_line) {
        switch (event->type()) {
        case QEvent::FocusIn:
            updateList();
            break;
        case QEvent::FocusOut:
            m_list->hide();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int rows = m_model->rowCount();
            const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
            if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && rows > 0) {
                // With the list closed, for instance after Escape, the first arrow press only
                // reopens it and leaves the current option where it was.
                if (m_list->isHidden()) {
                    updateList();
                    return true;
                }
                const int step = key->key() == Qt::Key_Down ? 1 : -1;
                // The ends don't wrap: with three rows, Down on row 2 stays there. With no current
                // row, -1, either arrow lands on row 0.
                const int next = std::clamp(current + step, 0, rows - 1);
                m_list->setCurrentIndex(m_model->index(next));
                m_list->scrollTo(m_model->index(next));
                return true;
            }
            // Enter and Escape are consumed only while the list is open. Otherwise they go on to
            // the line edit, so a surrounding dialog can still react to them.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_list->isHidden()
                && current >= 0) {
                pick(current);
                return true;
            }
            if (key->key() == Qt::Key_Escape && !m_list->isHidden()) {
                m_list->hide();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
