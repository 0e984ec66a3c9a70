/*
 * Shows the form for a new customer address, checks it, sends it to the server and hands the
 * created address back to the caller. A click on save runs validation, then a detached coroutine
 * that posts the address and emits `created` on success. The sheet function wraps the form, stores
 * the address from that signal and closes the sheet, which ends its own wait. Because the sheet
 * can be closed while a request is running, code after a wait tests guarded pointers before it
 * uses a widget.
 */
#include "money/customer_address_form.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "resources/field_box.h"
#include "resources/toggle_switch.h"
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/busy_button.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

// Digits are converted before any check or request, so a postal code typed with Persian digits is
// judged and sent as ASCII.
QString normalizeAddressDigits(const QString& text)
{
    return normalizeDigits(text).trimmed();
}

namespace {

QLabel* errorLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    Theme::setLook(label, QStringLiteral("errorNote"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Everything is made without a parent here, and the form's layout later adopts the holder. An
// `error` label moves from its first parent into the holder, so it sits right under its field.
QWidget* boxed(QWidget* input, const QString& label, QLabel* error = nullptr)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* box = new FieldBox;
    box->setFloatingLabel(label);
    box->setContent(input);
    input->setAccessibleName(label);
    column->addWidget(box);
    if (error)
        column->addWidget(error);
    return holder;
}

// Left to right is meant for number fields, which would otherwise follow the layout direction of
// the form.
QLineEdit* lineInput(int maxLength, bool leftToRight = false)
{
    auto* line = new QLineEdit;
    line->setFrame(false);
    line->setMaxLength(maxLength);
    if (leftToRight) {
        line->setLayoutDirection(Qt::LeftToRight);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return line;
}

} // namespace

// The inputs are created without a parent in the initializer list and become owned when they enter
// a layout, so an input left out of the grid would have no owner.
CustomerAddressForm::CustomerAddressForm(QString customerId, bool forceDefault, QWidget* snackScreen,
                                         QWidget* parent)
    : QWidget(parent), m_customerId(std::move(customerId)), m_snackScreen(snackScreen),
      m_title(lineInput(50)), m_province(lineInput(50)), m_city(lineInput(50)), m_address(new QPlainTextEdit),
      m_plate(lineInput(20)), m_unit(lineInput(20)), m_postalCode(lineInput(10, true)),
      m_receiverName(lineInput(100)), m_receiverPhone(lineInput(20, true)), m_default(new ToggleSwitch),
      m_save(new BusyButton(AddressFormTexts::save, BusyButton::Look::Tonal)),
      m_addressError(errorLine(this)), m_postalError(errorLine(this))
{
    using namespace AddressFormTexts;
    setObjectName(QStringLiteral("customerAddressForm"));
    m_plate->setInputMethodHints(Qt::ImhDigitsOnly);
    m_unit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_postalCode->setInputMethodHints(Qt::ImhDigitsOnly);
    m_receiverPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_address->setTabChangesFocus(true);
    m_address->setFrameShape(QFrame::NoFrame);
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 2 + 14);
    // The longest address is 500 characters: typing beyond it is dropped.
    connect(m_address, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_address->toPlainText();
        if (text.size() > 500) {
            // Replacing the text would emit textChanged again and re-enter this handler, so the
            // signals are held back. setPlainText also puts the cursor at the start, hence the
            // move to the end. A paste that makes 620 characters leaves the first 500.
            QSignalBlocker block(m_address);
            m_address->setPlainText(text.left(500));
            m_address->moveCursor(QTextCursor::End);
        }
    });

    // The qualified name is needed because the local `heading` already hides the text of that name
    // within its own initializer.
    auto* heading = new QLabel(AddressFormTexts::heading);
    Theme::setLook(heading, QStringLiteral("sheetTitle"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The left field of a pair uses `row` and the right one `row++`, so both share a line; a field
    // across both columns advances the row by itself.
    int row = 0;
    grid->addWidget(boxed(m_title, AddressFormTexts::title), row++, 0, 1, 2);
    grid->addWidget(boxed(m_province, province), row, 0);
    grid->addWidget(boxed(m_city, city), row++, 1);
    grid->addWidget(boxed(m_address, address, m_addressError), row++, 0, 1, 2);
    grid->addWidget(boxed(m_plate, plate), row, 0);
    grid->addWidget(boxed(m_unit, unit), row++, 1);
    grid->addWidget(boxed(m_postalCode, postalCode, m_postalError), row++, 0, 1, 2);
    grid->addWidget(boxed(m_receiverName, receiverName), row, 0);
    grid->addWidget(boxed(m_receiverPhone, receiverPhone), row++, 1);

    auto* noteLabel = new QLabel(note);
    noteLabel->setWordWrap(true);
    Theme::setLook(noteLabel, QStringLiteral("faintNote"));

    auto* switchRow = new QHBoxLayout;
    auto* switchLabel = new QLabel(makeDefault);
    switchLabel->setBuddy(m_default);
    m_default->setAccessibleName(makeDefault);
    m_default->setCheckable(true);
    m_default->setChecked(forceDefault);
    m_default->setEnabled(!forceDefault);
    switchRow->addWidget(switchLabel, 1);
    switchRow->addWidget(m_default);

    m_save->setObjectName(QStringLiteral("addressSaveButton"));
    m_save->setProperty("role", QStringLiteral("primary"));
    m_save->setMinimumHeight(44);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setDefault(true);
    m_save->setDisabledWhileBusy(true);
    connect(m_save, &QPushButton::clicked, this, &CustomerAddressForm::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addLayout(grid);
    column->addWidget(noteLabel);
    column->addLayout(switchRow);
    column->addWidget(m_save);
    // Focus given to the form lands in the title input, which the sheet function relies on when it
    // focuses the form.
    setFocusProxy(m_title);
}

// Phone, postal code, plate and unit get ASCII digits, while the title, names and street text are
// just trimmed and keep their digits as typed. The id stays unset, since the server's answer
// supplies it.
CustomerAddress CustomerAddressForm::enteredAddress() const
{
    CustomerAddress a;
    a.title = m_title->text().trimmed();
    a.receiverName = m_receiverName->text().trimmed();
    a.province = m_province->text().trimmed();
    a.city = m_city->text().trimmed();
    a.address = m_address->toPlainText().trimmed();
    a.receiverPhone = normalizeAddressDigits(m_receiverPhone->text());
    a.postalCode = normalizeAddressDigits(m_postalCode->text());
    a.plate = normalizeAddressDigits(m_plate->text());
    a.unit = normalizeAddressDigits(m_unit->text());
    a.isDefault = m_default->isChecked();
    a.legacy = false;
    return a;
}

// Both checks run before the result is decided, so both messages can show at once, and focus goes
// to the first failing field. Each run also clears the messages of fields that are now right.
bool CustomerAddressForm::validate()
{
    const bool addressOk = m_address->toPlainText().trimmed().size() >= 5;
    m_addressError->setText(addressOk ? QString() : AddressFormTexts::addressTooShort);
    m_addressError->setVisible(!addressOk);
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    const QString postal = normalizeAddressDigits(m_postalCode->text());
    // The postal code is optional: an empty one passes, "1234567890" passes and "123456789" fails.
    // The pattern sees the normalised text, as its class holds ASCII digits alone.
    const bool postalOk = postal.isEmpty() || tenDigits.match(postal).hasMatch();
    m_postalError->setText(postalOk ? QString() : AddressFormTexts::postalCodeLength);
    m_postalError->setVisible(!postalOk);
    if (!addressOk)
        m_address->setFocus();
    else if (!postalOk)
        m_postalCode->setFocus();
    return addressOk && postalOk;
}

void CustomerAddressForm::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
}

// The flag stops a second call while a request is running, also when save is called from code and
// not by the button. It is set before the send starts, so an early failure can still reset it.
void CustomerAddressForm::save()
{
    if (m_saving)
        return;
    if (!validate())
        return;
    setSaving(true);
    runDetached(send(enteredAddress()), "[CustomerAddressForm] save");
}

QCoro::Task<void> CustomerAddressForm::send(CustomerAddress address)
{
    // Everything needed after the wait is copied first, since the form may be gone by then. The
    // messenger is held apart from the form, so a failed save is still reported after the sheet is
    // closed.
    QPointer<CustomerAddressForm> self(this);
    const QPointer<QWidget> messenger = m_snackScreen;
    const QString customerId = m_customerId;
    try {
        CustomerAddressRepository& repository = AppContainer::instance().read(customerAddressRepositoryProvider);
        const CustomerAddress created = co_await repository.createAddress(customerId, address.toJson());
        if (self) {
            // The busy state ends before the signal because a receiver may close the form in
            // response; nothing touches the form after the signal.
            self->setSaving(false);
            Q_EMIT self->created(created);
        }
    } catch (...) {
        const QString text = serverErrorText(std::current_exception(), AddressFormTexts::saveFailed);
        if (messenger)
            showErrorSnack(messenger, text);
        if (self)
            self->setSaving(false);
    }
}

QCoro::Task<std::optional<CustomerAddress>> showCustomerAddressForm(QWidget* context, QString customerId,
                                                                   bool forceDefault)
{
    // The window beneath serves twice: it shows the error messages and limits the height of the
    // sheet. It is looked up before the sheet exists.
    QWidget* beneath = context ? BottomSheet::anchorWindow(context->window()) : nullptr;
    QPointer<BottomSheet> sheet = new BottomSheet(context, 600, 0.95);
    sheet->setWindowTitle(AddressFormTexts::heading);
    auto* form = new CustomerAddressForm(std::move(customerId), forceDefault, beneath);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    // QScrollArea::setWidget turns the widget's background filling on, so this has to come after
    // it to have an effect.
    form->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 18, 20, 18);
    column->addWidget(scroll);
    // As tall as the form, within the window; the rest scrolls.
    const int room = int((beneath ? beneath->height() : 700) * 0.95) - 40;
    // For a window 1000 high the room is 950 - 40 = 910: a form that wants 600 gets 600, and one
    // that wants 1100 gets 910 and scrolls. Without a window beneath, 700 stands in for its height
    // and gives 625.
    scroll->setMinimumHeight(std::min(form->sizeHint().height(), room));
    // The signal handler and this coroutine share the result, so it outlives the sheet. It stays
    // empty when the sheet closes without a saved address.
    auto result = std::make_shared<std::optional<CustomerAddress>>();
    QObject::connect(form, &CustomerAddressForm::created, sheet, [sheet = sheet.data(), result](const CustomerAddress& a) {
        *result = a;
        // The address is stored before this call, because accepting the sheet ends the wait below
        // and the result is read next.
        sheet->accept();
    });
    sheet->open();
    form->setFocus();
    co_await dialogFinished(sheet.data());
    // The sheet may have been destroyed during the wait, for instance together with its parent, so
    // it is tested before deletion is requested.
    if (sheet)
        sheet->deleteLater();
    co_return *result;
}
