/*
 * Draws one field of a ResourceForm and carries the user's changes back to it. The constructor
 * builds the input for the field's type once; after that render() pulls visibility, choices and
 * value from the form, and validate() passes the shown or held value to the form's check and
 * displays the answer. Edits travel the other way, through signal handlers that call the form with
 * the field's key, so the value itself lives in the form. Two members tie this together:
 * m_settingText marks text the slot writes itself, and m_options says whether a select or search
 * field has choices to show and check.
 */
#include "resources/resource_field_slot.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "widgets/common/accessible_caption.h"
#include "widgets/theme/theme.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "core/util/digits.h"
#include "resources/barcode_scan_button_factory.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_time_field.h"
#include "resources/resource_form.h"
#include "resources/toggle_switch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <initializer_list>

namespace {
constexpr qreal kDimmedOpacity = 0.55;
constexpr int kSuggestionsMaxHeight = 200;

// Several input formatters on one input: each sees what the previous one left.
class ChainedValidator : public QValidator {
public:
    // The made validators are children of this one and go with it. An empty factory, or one that
    // returns null, is skipped; with none left the chain accepts every text.
    ChainedValidator(const QList<InputFormatterFactory>& factories, QObject* parent) : QValidator(parent)
    {
        for (const InputFormatterFactory& make : factories) {
            if (QValidator* validator = make ? make(this) : nullptr)
                m_validators.append(validator);
        }
    }
    State validate(QString& input, int& pos) const override
    {
        State result = Acceptable;
        for (const QValidator* validator : m_validators) {
            // Text and cursor are passed by reference, so a validator may rewrite them for the
            // next one. The first Invalid ends the chain.
            const State state = validator->validate(input, pos);
            if (state == Invalid)
                return Invalid;
            // QValidator orders its states Invalid, Intermediate, Acceptable, so the smaller one
            // is the stricter: Acceptable followed by Intermediate gives Intermediate.
            result = qMin(result, state);
        }
        return result;
    }
    void fixup(QString& input) const override
    {
        for (const QValidator* validator : m_validators)
            validator->fixup(input);
    }

private:
    QList<QValidator*> m_validators;
};

// What a number field admits as it is typed: digits of the Latin, Persian or
// Arabic-Indic script, the grouping marks "," and "٬", and, where decimals
// are allowed (a field that says so; a grouped amount is whole tomans unless
// it says so too, and then shows its fraction ungrouped), one decimal mark
// ("." or "٫") followed by at most three digits; an amount has at most
// twelve digits before it. Anything that cannot make a
// number (letters, signs, spaces) refuses the edit.
class NumberFieldValidator : public QValidator {
public:
    // An amount (grouped or with decimals) keeps the amount formatter's digit
    // limit; a plain digit string (a card or account number) has none.
    NumberFieldValidator(bool allowDecimal, bool amount, QObject* parent)
        : QValidator(parent)
        , m_allowDecimal(allowDecimal)
        , m_amount(amount)
    {
    }
    // Answers Invalid or Acceptable, never Intermediate, so an empty text or a lone decimal mark
    // passes while typing; whether the value is complete is left to validate(). With decimals
    // allowed "1,234.5" counts four whole digits and one decimal and passes, while "1.2345" has
    // four decimals and is refused.
    State validate(QString& input, int&) const override
    {
        int wholeDigits = 0;
        int decimals = 0;
        bool decimalMark = false;
        for (const QChar c : std::as_const(input)) {
            const char16_t u = c.unicode();
            if (digitValue(u) >= 0) {
                if (decimalMark)
                    ++decimals;
                else
                    ++wholeDigits;
            } else if (u == u',' || u == u'\u066C') {
                // Grouping belongs to the whole part only: "1,2.3" passes, "1.2,3" does not. Where
                // the marks stand among the whole digits is not checked.
                if (decimalMark)
                    return Invalid;
            } else if ((u == u'.' || u == u'\u066B') && m_allowDecimal && !decimalMark) {
                // A second mark, as in "1.2.3", no longer meets the condition above and falls to
                // the refusal below.
                decimalMark = true;
            } else {
                return Invalid;
            }
        }
        // Leading zeros count towards the limit of whole digits as well. Since only one more digit
        // is refused, the text already in the input stays as it was.
        if ((m_amount && wholeDigits > Decimal::kMaxInputIntegerDigits) || decimals > Decimal::kScale)
            return Invalid;
        return Acceptable;
    }

private:
    bool m_allowDecimal;
    bool m_amount;
};

// The types whose input is the QLineEdit made by buildLineEdit().
bool isLineType(FieldType type)
{
    return type == FieldType::text || type == FieldType::plainText || type == FieldType::number
        || type == FieldType::barcode || type == FieldType::searchSelect;
}
} // namespace

ResourceFieldSlot::ResourceFieldSlot(ResourceForm* form, const FieldSpec& field)
    : QWidget(form)
    , m_form(form)
    , m_field(field)
    , m_presentation(form->presentation())
{
    setObjectName(QStringLiteral("field:") + field.key);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All that is visible sits in this inner widget, so that one call can dim or disable the
    // label, the input and the messages together.
    m_body = new QWidget(this);
    outer->addWidget(m_body);
    // The builders fetch this layout with m_body->layout() and cast it to QVBoxLayout, so it must
    // be of that type and exist before buildFieldInput() runs.
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (m_presentation == FormPresentation::panel)
        setFixedWidth(kPanelBoxWidth);

    m_dim = new QGraphicsOpacityEffect(m_body);
    m_dim->setOpacity(kDimmedOpacity);
    // The effect stays installed and is only switched on and off by render().
    m_dim->setEnabled(false);
    m_body->setGraphicsEffect(m_dim);

    // Comes before the two labels are added, which places them under the input.
    buildFieldInput();

    m_errorLabel = new QLabel(m_body);
    m_errorLabel->setProperty("role", QStringLiteral("error"));
    m_errorLabel->setWordWrap(true);
    // Messages come from the server too: shown as they stand, never as markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setContentsMargins(12, 0, 12, 0);
    QFont small = m_errorLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_errorLabel->setFont(small);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);

    m_note = new QLabel(EngineTexts::lockedSelectNote, m_body);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(12, 0, 12, 0);
    m_note->setFont(small);
    QPalette notePalette = m_note->palette();
    notePalette.setColor(QPalette::WindowText, Theme::colors().warning);
    m_note->setPalette(notePalette);
    m_note->hide();
    layout->addWidget(m_note);
}

// The help button can stand in three places: in the label row of the page, in the box of the
// date-time field, or in the field's own box in the panel. The last counts only when there is a
// help text to open.
QToolButton* ResourceFieldSlot::helpButton() const
{
    if (m_labelHelp)
        return m_labelHelp;
    if (m_dateTime)
        return m_dateTime->box()->helpButton();
    return m_box && m_field.helpText ? m_box->helpButton() : nullptr;
}

QString ResourceFieldSlot::decoratedLabel() const
{
    return m_field.required ? m_field.label + EngineTexts::requiredMark : m_field.label;
}

// ------------------------------------------------------------------ building

QWidget* ResourceFieldSlot::buildLabelRow()
{
    auto* row = new QWidget(m_body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    // The label is also kept in m_label, where buildToggle() picks it up as the clickable title of
    // the switch.
    m_label = new QLabel(decoratedLabel(), row);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    layout->addWidget(m_label);
    if (m_field.helpText) {
        m_labelHelp = new QToolButton(row);
        m_labelHelp->setIcon(engineIcon(QStringLiteral("help"), Theme::colors().primary));
        m_labelHelp->setIconSize(QSize(18, 18));
        m_labelHelp->setAutoRaise(true);
        m_labelHelp->setToolTip(EngineTexts::helpTitle);
        m_labelHelp->setAccessibleName(EngineTexts::helpTitle);
        m_labelHelp->setCursor(Qt::PointingHandCursor);
        m_labelHelp->setProperty("iconButton", QStringLiteral("plain"));
        const QString help = *m_field.helpText;
        connect(m_labelHelp, &QToolButton::clicked, this, [this, help] { m_form->showFieldHelp(help); });
        layout->addWidget(m_labelHelp);
    }
    layout->addStretch();
    return row;
}

void ResourceFieldSlot::buildFieldInput()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    // On the page a toggle places its label row beside the switch, so buildToggle() makes the row
    // itself.
    if (m_presentation == FormPresentation::page && m_field.type != FieldType::toggle)
        layout->addWidget(buildLabelRow());

    // Each builder creates its input, adds it to the body's layout and connects its edits to the
    // form. The members of the other inputs stay null, and the later code tests them to learn what
    // was built.
    switch (m_field.type) {
    case FieldType::text:
    case FieldType::plainText:
        buildText();
        break;
    case FieldType::number:
        buildNumber();
        break;
    case FieldType::select:
        buildSelect();
        break;
    case FieldType::jalaliDate:
        buildDate();
        break;
    case FieldType::jalaliDateTime:
        buildDateTime();
        break;
    case FieldType::textarea:
        buildTextArea();
        break;
    case FieldType::toggle:
        buildToggle();
        break;
    case FieldType::searchSelect:
        buildSearchSelect();
        break;
    case FieldType::barcode:
        buildBarcode();
        break;
    }

    // A date-time field brings its own box and a toggle on the page has none, so neither passes
    // through here; the date-time field gets its label and help in buildDateTime().
    if (m_box) {
        if (m_presentation == FormPresentation::panel) {
            // A switch row carries its plain label inside the box instead.
            if (m_field.type != FieldType::toggle)
                m_box->setFloatingLabel(decoratedLabel());
            m_box->setHelpVisible(m_field.helpText.has_value());
        }
        if (m_field.helpText) {
            const QString help = *m_field.helpText;
            connect(m_box, &FieldBox::helpRequested, this, [this, help] { m_form->showFieldHelp(help); });
        }
    }
    // Must come last, because it names the inputs and help buttons made above.
    nameInputs();
}

void ResourceFieldSlot::nameInputs()
{
    // The caption is painted on the box or stands in a label of its own, so
    // every input says it itself; a help button says whose help it opens.
    const QString caption = m_field.label;
    // Only the inputs built for this type are set; the others are null and skipped.
    for (QWidget* input : std::initializer_list<QWidget*>{m_line, m_area, m_combo, m_switch}) {
        if (input)
            setAccessibleCaption(input, caption);
    }
    // A date field has no editable input: the box is what the user clicks, so the box carries the
    // name.
    if (m_dateText && m_box)
        m_box->setAccessibleName(caption);
    if (m_dateTime)
        m_dateTime->box()->setAccessibleName(caption);
    if (m_field.hint && m_line)
        m_line->setAccessibleDescription(*m_field.hint);
    // Replaces the bare help title given in buildLabelRow(), with which the help buttons of
    // several fields would all sound alike.
    const QString helpName = EngineTexts::helpTitle + QStringLiteral("، ") + caption;
    if (m_labelHelp)
        m_labelHelp->setAccessibleName(helpName);
    if (m_box && m_box->helpButton())
        m_box->helpButton()->setAccessibleName(helpName);
    if (m_dateTime && m_dateTime->box()->helpButton())
        m_dateTime->box()->helpButton()->setAccessibleName(helpName);
}

// The common part of the five line types. It sets m_box and m_line but connects no edits; each
// caller adds its own handler, since the form is told differently for each type.
QLineEdit* ResourceFieldSlot::buildLineEdit()
{
    m_box = new FieldBox(m_body);
    m_line = new QLineEdit(m_box);
    m_line->setFrame(false);
    m_line->setPlaceholderText(m_field.hint.value_or(QString()));
    m_box->setContent(m_line);
    // Barcode and search fields ignore the definition's formatters. On a number field the
    // formatters take the place of NumberFieldValidator; the two are not combined.
    if (m_field.type != FieldType::barcode && m_field.type != FieldType::searchSelect
        && !m_field.inputFormatters.isEmpty()) {
        // One usable factory is installed directly. Several, or a single empty one, go through the
        // chain, which skips the empty ones.
        if (m_field.inputFormatters.size() == 1 && m_field.inputFormatters.first())
            m_line->setValidator(m_field.inputFormatters.first()(m_line));
        else
            m_line->setValidator(new ChainedValidator(m_field.inputFormatters, m_line));
    } else if (m_field.type == FieldType::number) {
        // Either flag makes the field an amount. With neither, a sixteen-digit card number can be
        // typed in full; with one of them the thirteenth whole digit is refused.
        m_line->setValidator(new NumberFieldValidator(m_field.allowDecimal, m_field.allowDecimal || m_field.grouped,
                                                      m_line));
    }
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_box);
    return m_line;
}

void ResourceFieldSlot::buildText()
{
    buildLineEdit();
    // Every change of the text counts, typed or not: text put in by code, an
    // input method or an assistive tool is what is shown and so what is sent.
    // Only the slot's own rendering of the form's state is left out.
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_settingText)
            m_form->textEdited(m_field.key, text);
    });
}

void ResourceFieldSlot::buildNumber()
{
    buildLineEdit();
    // The hint only suggests a keyboard to an input method; the validator is what keeps other
    // characters out.
    m_line->setInputMethodHints(m_field.allowDecimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (m_settingText)
            return;
        // The form stores the edit and answers with the text to show. It is written back only when
        // it differs, and the flag set by setLineText() stops that write from coming round as a
        // second edit.
        const QString shown = m_form->numberEdited(m_field.key, typed);
        if (m_line->text() != shown) {
            // The regrouped text puts the cursor at the end.
            setLineText(shown);
        }
    });
}

void ResourceFieldSlot::buildTextArea()
{
    m_box = new FieldBox(m_body);
    m_area = new QPlainTextEdit(m_box);
    m_area->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next field instead of putting a tab character into the text.
    m_area->setTabChangesFocus(true);
    m_area->setPlaceholderText(m_field.hint.value_or(QString()));
    m_area->document()->setDocumentMargin(2);
    const int lines = m_presentation == FormPresentation::page ? 5 : 4;
    // A fixed height of whole lines plus a little room: with a line spacing of 20 pixels that is
    // 110 on the page and 90 in the panel. Longer text scrolls.
    m_area->setFixedHeight(lines * m_area->fontMetrics().lineSpacing() + 10);
    m_box->setContent(m_area);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_box);
    connect(m_area, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            m_form->textEdited(m_field.key, m_area->toPlainText());
    });
}

void ResourceFieldSlot::buildSelect()
{
    m_box = new FieldBox(m_body);
    m_combo = new QComboBox(m_box);
    m_combo->setFrame(false);
    // The width follows the minimum length set below and not the longest option, so a long label
    // cannot stretch the form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(8);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setPlaceholderText(m_field.hint.value_or(QString()));
    m_combo->setCursor(Qt::PointingHandCursor);
    m_box->setContent(m_combo);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_box);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex(), so
    // renderSelect() can set the index without the m_settingText guard. It also fires when the
    // current option is chosen again.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_form->optionChosen(m_field.key, m_combo->itemData(index).toString());
    });
}

void ResourceFieldSlot::buildDate()
{
    m_box = new FieldBox(m_body);
    m_dateText = new QLabel(m_box);
    m_dateText->setTextFormat(Qt::PlainText);
    m_box->setContent(m_dateText);
    m_box->setEndIcon(engineIcon(QStringLiteral("calendar"), Theme::colors().onSurfaceVariant));
    m_box->setClickable(true);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_box);
    // The picker is a coroutine that is not awaited here. Nothing is written to the label on
    // return; it changes when render() next reads the form's value.
    connect(m_box, &FieldBox::clicked, this,
            [this] { runDetached(m_form->pickFieldDate(m_field.key), "[ResourceForm] pickFieldDate"); });
}

void ResourceFieldSlot::buildDateTime()
{
    InputDecoration decoration;
    // The page already shows label and help in the label row, so only the panel asks the field to
    // draw them.
    if (m_presentation == FormPresentation::panel) {
        decoration.floatingLabel = decoratedLabel();
        decoration.helpButton = m_field.helpText.has_value();
    }
    decoration.hint = m_field.hint.value_or(QString());
    m_dateTime = new JalaliDateTimeField(decoration, m_body);
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_dateTime);
    connect(m_dateTime, &JalaliDateTimeField::textChanged, this,
            [this](const QString& text) { m_form->dateTimeChanged(m_field.key, text); });
    if (m_field.helpText) {
        const QString help = *m_field.helpText;
        connect(m_dateTime, &JalaliDateTimeField::helpRequested, this, [this, help] { m_form->showFieldHelp(help); });
    }
}

void ResourceFieldSlot::buildToggle()
{
    m_switch = new ToggleSwitch(m_body);
    QWidget* title = nullptr;
    if (m_presentation == FormPresentation::page) {
        title = buildLabelRow();
        // buildLabelRow() has just set m_label, so this line has to follow it.
        m_toggleTitle = m_label;
    } else {
        m_toggleTitle = new QLabel(m_field.label, m_body);
        title = m_toggleTitle;
    }
    // Lets a click on the title flip the switch; eventFilter() does the work.
    m_toggleTitle->installEventFilter(this);
    m_toggleTitle->setCursor(Qt::PointingHandCursor);

    QWidget* row = nullptr;
    if (m_presentation == FormPresentation::panel) {
        // In the panel the switch row is a box like its neighbours.
        m_box = new FieldBox(m_body);
        auto* inner = new QWidget(m_box);
        auto* innerLayout = new QHBoxLayout(inner);
        innerLayout->setContentsMargins(0, 0, 0, 0);
        title->setParent(inner);
        innerLayout->addWidget(title);
        innerLayout->addStretch();
        m_switch->setParent(inner);
        innerLayout->addWidget(m_switch);
        m_box->setContent(inner);
        row = m_box;
    } else {
        row = new QWidget(m_body);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        title->setParent(row);
        layout->addWidget(title, 1);
        m_switch->setParent(row);
        layout->addWidget(m_switch);
    }
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(row);
    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool on) { m_form->toggled(m_field.key, on); });
}

void ResourceFieldSlot::buildSearchSelect()
{
    buildLineEdit();
    m_suggestions = new QStandardItemModel(this);
    m_completer = new QCompleter(m_suggestions, this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // Together with the case setting below, "li" suggests "Ali", while "LI" does not.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setMaxVisibleItems(6);
    m_completer->popup()->setMaximumHeight(kSuggestionsMaxHeight);
    m_line->setCompleter(m_completer);
    // Lets eventFilter() open the full list when the empty input is clicked or gains the focus.
    m_line->installEventFilter(this);
    connect(m_completer, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // The value is taken from the picked row and not looked up by its label: when two
                // options share a label, the text handler below would find only the first.
                const QString value = index.data(Qt::UserRole).toString();
                setLineText(index.data(Qt::DisplayRole).toString());
                // Records that the text already stands for this value, so that the next render()
                // does not write it again. It is set before the form is told, in case the form
                // renders during the call.
                m_reflectedValue = value;
                m_form->suggestionPicked(m_field.key, value);
            });
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_settingText)
            return;
        QString value;
        // Typed text counts as a choice only when it equals a whole label, case included.
        // Shortening "Ali" to "Al" therefore reports an empty value and drops the earlier choice.
        for (const FieldOption& option : std::as_const(m_shownOptions)) {
            if (option.label == text) {
                value = option.value;
                break;
            }
        }
        // Without this a render() after the edit would see a changed value and replace the
        // half-typed text with that value's label, which is empty when nothing matched.
        m_reflectedValue = value;
        m_form->searchTyped(m_field.key, value);
        // Waits for the event loop, so that the line edit and its completer have finished with the
        // cleared text before the full list opens.
        if (text.isEmpty())
            QTimer::singleShot(0, this, [this] { showAllSuggestions(); });
    });
}

void ResourceFieldSlot::buildBarcode()
{
    buildLineEdit();
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_settingText)
            m_form->barcodeEdited(m_field.key, text);
    });
    // Without a container or a scan button factory the field stays a plain input for typed codes.
    if (!AppContainer::hasInstance())
        return;
    const auto& factory = AppContainer::instance().read(barcodeScanButtonFactoryProvider);
    if (!factory.make)
        return;
    // The callback holds a guarded pointer and a copy of the key, not the slot, so a code that
    // arrives after the form is gone is dropped. An empty code is dropped too.
    QPointer<ResourceForm> form(m_form);
    const QString key = m_field.key;
    m_scan = factory.make(m_body, [form, key](const QString& code) {
        if (form && !code.isEmpty())
            form->barcodeScanned(key, code);
    });
    if (!m_scan)
        return;
    // The scan button follows the input on the same row.
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    // buildLineEdit() has already put the box into the column; it is taken out first so that only
    // the new row manages it.
    layout->removeWidget(m_box);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_box, 1);
    row->addWidget(m_scan, 0, Qt::AlignVCenter);
    layout->addLayout(row);
}

bool ResourceFieldSlot::eventFilter(QObject* watched, QEvent* event)
{
    // click() takes the same path as a press on the switch itself. A field disabled through m_body
    // makes isEnabled() false, so its title does nothing.
    if (watched == m_toggleTitle && event->type() == QEvent::MouseButtonRelease && m_switch->isEnabled()) {
        m_switch->click();
        return true;
    }
    if (watched == m_line && m_completer
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusIn)
        && m_line->text().isEmpty() && m_options == Options::ready) {
        // Put off until the line edit has handled the event, which is passed on below and not
        // swallowed.
        QTimer::singleShot(0, this, [this] { showAllSuggestions(); });
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ rendering

void ResourceFieldSlot::render()
{
    // One copy of the values serves all conditions of this pass, so they judge the same state.
    const FormValues values = m_form->currentFormValues();
    const FormRow& row = m_form->row();
    bool shown = !m_field.visibleWhen || m_field.visibleWhen(values, row);
    // Choices are looked at only when visibleWhen lets the field show; a field hidden by it does
    // not ask the form for its options.
    if (shown) {
        if (m_field.type == FieldType::select)
            renderSelect(values);
        else if (m_field.type == FieldType::searchSelect)
            renderSearchSelect();
        // A select with nothing to choose hides itself here even though visibleWhen allowed it.
        shown = m_options != Options::hidden;
    }
    // Kept apart from isVisible(), which is also false while the whole form is not on screen;
    // validation needs the field's own state.
    m_shown = shown;
    setVisible(shown);
    // A hidden input keeps its old content and is brought up to date by the render() that shows it
    // again.
    if (!shown)
        return;

    // In the panel disabledWhen is read by renderSelect() alone.
    if (m_presentation == FormPresentation::page) {
        // Any field the definition disables is dimmed and takes no input; its
        // value is still held and sent.
        m_dimmed = m_field.disabledWhen && m_field.disabledWhen(values, row);
        m_body->setEnabled(!m_dimmed);
        m_dim->setEnabled(m_dimmed);
    }
    renderValue();
}

void ResourceFieldSlot::renderSelect(const FormValues& values)
{
    FieldOptions options;
    bool sourced = false;
    Options state = Options::ready;
    // The first source present wins: dependent options, then the loader, then the fixed list. Only
    // the first two count as sourced, which matters for the lock below.
    if (m_field.dependentOptions) {
        sourced = true;
        options = m_field.dependentOptions(values, m_form->row());
        state = options.isEmpty() ? Options::hidden : Options::ready;
    } else if (m_field.optionsLoader) {
        sourced = true;
        // Asked for at each render; the task tells whether the answer is still awaited, failed or
        // there.
        const SharedTask<FieldOptions> load = m_form->loadFieldOptions(m_field);
        if (!load.isDone()) {
            state = Options::loading;
        } else if (load.failed()) {
            state = Options::failed;
        } else {
            options = load.state()->value.value_or(FieldOptions());
            // An empty answer hides an optional select, but a required one stays and says that
            // there is nothing to choose. An empty dependent or fixed list hides the field in
            // either case.
            state = !options.isEmpty() ? Options::ready : m_field.required ? Options::emptyMessage : Options::hidden;
        }
    } else {
        options = m_field.options.value_or(FieldOptions());
        state = options.isEmpty() ? Options::hidden : Options::ready;
    }
    setOptions(state);
    if (state != Options::ready)
        return;

    // Must precede the search below, which uses a position in m_shownOptions as the index in the
    // combo box.
    fillCombo(options);
    const FormValue chosen = m_form->selectValue(m_field.key);
    // Stays -1 when nothing is chosen or no option has the held value: with options "a" and "c"
    // and a held "b" the placeholder shows. The form's value is not touched.
    int index = -1;
    if (chosen) {
        for (int i = 0; i < m_shownOptions.size(); ++i) {
            if (m_shownOptions.at(i).value == *chosen) {
                index = i;
                break;
            }
        }
    }
    if (m_combo->currentIndex() != index)
        m_combo->setCurrentIndex(index);

    // The panel locks a loaded or dependent choice the definition disables.
    m_locked = m_presentation == FormPresentation::panel && sourced && m_field.disabledWhen
        && m_field.disabledWhen(values, m_form->row());
    m_combo->setEnabled(!m_locked);
    m_note->setVisible(m_locked);
}

void ResourceFieldSlot::renderSearchSelect()
{
    Options state = Options::ready;
    FieldOptions options;
    // Unlike a select, a search field with an empty list stays ready: the input is shown and
    // simply suggests nothing. Dependent options are not consulted.
    if (!m_field.optionsLoader) {
        options = m_field.options.value_or(FieldOptions());
    } else {
        const SharedTask<FieldOptions> load = m_form->loadFieldOptions(m_field);
        if (!load.isDone())
            state = Options::loading;
        else if (load.failed())
            state = Options::failed;
        else
            options = load.state()->value.value_or(FieldOptions());
    }
    setOptions(state);
    if (state != Options::ready)
        return;
    fillSuggestions(options);
    const QString value = m_form->fieldText(m_field.key);
    // The text is rewritten only when the held value is no longer the one it stands for. After
    // typing "Al" without a match both are empty, so "Al" stays; when the form then sets another
    // value, that option's label replaces it.
    if (!m_reflectedValue || *m_reflectedValue != value) {
        // The input shows the label of the held value ("" when no option has it).
        setLineText(labelOf(value));
        m_reflectedValue = value;
    }
}

void ResourceFieldSlot::setOptions(Options state)
{
    // The former state is needed to notice that the message about missing options has to go.
    const Options previous = m_options;
    m_options = state;
    if (!m_box)
        return;
    // Only select and search fields come here: the first has a combo box, the second a line edit.
    QWidget* input = m_combo ? static_cast<QWidget*>(m_combo) : m_line;
    m_box->setBusy(state == Options::loading);
    input->setVisible(state == Options::ready);
    // This message borrows the error label. The field's own message stays in m_message meanwhile.
    if (state == Options::emptyMessage) {
        m_errorLabel->setText(EngineTexts::noOptionsToChoose);
        m_errorLabel->show();
        m_box->setError(true);
    } else if (previous == Options::emptyMessage) {
        // Puts back the last validation message, or clears the label if there was none. m_options
        // already holds the new state, otherwise showMessage() would return before doing so.
        showMessage(m_message);
    }
    // renderSelect() returns before it works out the lock in these states, so an earlier lock and
    // its note are cleared here.
    if (state != Options::ready) {
        m_locked = false;
        m_note->hide();
    }
}

void ResourceFieldSlot::fillCombo(const FieldOptions& options)
{
    // render() may run often; with unchanged options the items and the current choice are left
    // alone.
    if (options == m_shownOptions && m_combo->count() == options.size())
        return;
    m_shownOptions = options;
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const FieldOption& option : options)
        m_combo->addItem(option.label, option.value);
    // Qt can make the first added item current. Starting from none leaves the choice to
    // renderSelect(), which looks up the held value.
    m_combo->setCurrentIndex(-1);
}

void ResourceFieldSlot::fillSuggestions(const FieldOptions& options)
{
    // Rebuilding the model would disturb an open suggestion list, so equal options leave it as it
    // is.
    if (options == m_shownOptions && m_suggestions->rowCount() == options.size())
        return;
    m_shownOptions = options;
    m_suggestions->clear();
    for (const FieldOption& option : options) {
        auto* item = new QStandardItem(option.label);
        // The label is what the completer matches and shows; the value travels with the row and is
        // read when a suggestion is picked.
        item->setData(option.value, Qt::UserRole);
        m_suggestions->appendRow(item);
    }
}

void ResourceFieldSlot::showAllSuggestions()
{
    // Called from a timer, so everything is tested again: by now the focus may have moved or a
    // letter been typed.
    if (!m_completer || !m_line->hasFocus() || !m_line->text().isEmpty() || m_suggestions->rowCount() == 0)
        return;
    // Drops the prefix of the last search; an empty one matches every row.
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

void ResourceFieldSlot::setLineText(const QString& text)
{
    // The former flag is restored instead of false, so a call made while the flag is already set
    // does not end that guard early.
    const bool was = m_settingText;
    m_settingText = true;
    m_line->setText(text);
    m_line->setCursorPosition(static_cast<int>(text.size()));
    m_settingText = was;
}

QString ResourceFieldSlot::labelOf(const QString& value) const
{
    // Searches the options filled in last, so fillSuggestions() must run first. The first match
    // wins; an unknown value gives an empty text.
    for (const FieldOption& option : m_shownOptions) {
        if (option.value == value)
            return option.label;
    }
    return {};
}

void ResourceFieldSlot::renderValue()
{
    const QString text = m_form->fieldText(m_field.key);
    switch (m_field.type) {
    case FieldType::text:
    case FieldType::plainText:
    case FieldType::number:
    case FieldType::barcode:
        // Writing equal text again would move the cursor to the end while the user edits in the
        // middle.
        if (m_line->text() != text)
            setLineText(text);
        break;
    case FieldType::textarea:
        // setPlainText() resets the cursor and the undo history, so it is called only for a real
        // difference.
        if (m_area->toPlainText() != text) {
            m_settingText = true;
            m_area->setPlainText(text);
            m_settingText = false;
        }
        break;
    case FieldType::toggle:
        // Only the exact text "true" means on; an empty text, "1" or "True" shows the switch off.
        m_switch->setChecked(text == QLatin1String("true"));
        break;
    case FieldType::jalaliDate: {
        QPalette palette = m_dateText->palette();
        // The invitation to choose is drawn in a fainter colour than a real date, like a
        // placeholder.
        palette.setColor(QPalette::WindowText, text.isEmpty() ? Theme::colors().outline : Theme::colors().onSurface);
        m_dateText->setPalette(palette);
        if (text.isEmpty()) {
            m_dateText->setText(EngineTexts::choose);
        } else if (const auto value = readIsoDateTime(text)) {
            m_dateText->setText(jalaliShortDate(*value));
        } else {
            // A stored text that is not a date is shown as it stands.
            m_dateText->setText(text);
        }
        break;
    }
    case FieldType::jalaliDateTime:
        m_dateTime->setText(text);
        break;
    // Already done by renderSelect() or renderSearchSelect() earlier in the same render().
    case FieldType::select:
    case FieldType::searchSelect:
        break;
    }
}

// ------------------------------------------------------------------ validation

bool ResourceFieldSlot::takesPartInValidation() const
{
    // A toggle is always either on or off, so there is nothing to check.
    if (!m_shown || m_field.type == FieldType::toggle)
        return false;
    // While the choices are loading, failed or absent, the input is hidden and the user could not
    // answer a message about it.
    if (m_field.type == FieldType::select || m_field.type == FieldType::searchSelect)
        return m_options == Options::ready;
    return true;
}

std::optional<QString> ResourceFieldSlot::validate()
{
    // The message shown before is left as it is, since showMessage() is not reached.
    if (!takesPartInValidation())
        return std::nullopt;
    FormValue value;
    if (m_field.type == FieldType::textarea) {
        value = m_area->toPlainText();
    } else if (m_field.type == FieldType::select) {
        // The shown choice: none when no option has the held value.
        if (m_combo->currentIndex() >= 0)
            value = m_combo->currentData().toString();
    } else if (m_field.type == FieldType::number) {
        // A number is checked as it is sent: Latin digits, no grouping.
        value = plainNumberText(m_line->text());
    } else if (isLineType(m_field.type) && m_field.type != FieldType::searchSelect) {
        value = m_line->text();
    } else {
        // For dates and search fields the form's held value is checked. The line of a search field
        // shows a label such as "Ali", while the value behind it may be "7".
        value = m_form->fieldText(m_field.key);
    }
    const std::optional<QString> result = m_form->validateResourceField(m_field, value);
    // Also called without a message, which clears the one from an earlier check.
    showMessage(result);
    return result;
}

void ResourceFieldSlot::showMessage(const std::optional<QString>& message)
{
    // Stored even when it cannot be shown now; setOptions() shows it once options are available
    // again.
    m_message = message;
    // An empty text counts as no message, so neither the label nor the error frame appears.
    const bool has = message && !message->isEmpty();
    // The date-time field shows errors by itself, so the slot's own label stays hidden.
    if (m_dateTime) {
        m_dateTime->setErrorText(message);
        return;
    }
    // The message about missing options keeps the label until the state changes.
    if (m_options == Options::emptyMessage)
        return;
    m_errorLabel->setText(message.value_or(QString()));
    m_errorLabel->setVisible(has);
    if (m_box)
        m_box->setError(has);
}
