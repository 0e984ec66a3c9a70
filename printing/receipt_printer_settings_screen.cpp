/*
 * Builds the settings form for the receipt printer and keeps it in step with the stored settings.
 * The controls write through receiptPrinterSettingsProvider and do not update the rest of the form
 * themselves; render, handed to watch as its callback, sets the controls from the settings state
 * and from the screen's own m_loading, m_printers and m_busy. Listing printers and printing a test
 * page are coroutines that may finish after the screen is gone, so they hold it through a QPointer
 * and check that before touching it. EnumChoiceChips supplies the rows of exclusive choices for
 * paper and text size.
 */
#include "printing/receipt_printer_settings_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "platform/plugin_registry.h"
#include "printing/receipt_printing.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("چاپگر رسید (حرارتی)");
const QString kHint = QStringLiteral(
    "برای چاپگرهای کوچک رسید (مثل فیش رستوران). این تنظیمات فقط برای همین کامپیوتر ذخیره می‌شود.");
const QString kPrinterHeading = QStringLiteral("چاپگر");
const QString kPaperHeading = QStringLiteral("اندازهٔ کاغذ رول");
const QString kPaperHint = QStringLiteral(
    "عدد روی رول یا مشخصات چاپگر را نگاه کنید (معمولاً ۸۰ یا ۵۸). اگر نمی‌دانید، چاپ آزمایشی بگیرید.");
const QString kCustomWidth = QStringLiteral("عرض کاغذ (میلیمتر، ۴۰ تا ۱۲۰)");
const QString kFontHeading = QStringLiteral("اندازهٔ متن");
const QString kCopies = QStringLiteral("تعداد نسخه");
const QString kCopiesNote = QStringLiteral("(چند نسخه فقط با «چاپ مستقیم» اعمال می‌شود)");
const QString kSilent = QStringLiteral("چاپ مستقیم بدون پنجره");
const QString kSilentOn = QStringLiteral("رسید بلافاصله روی چاپگر انتخاب‌شده چاپ می‌شود");
const QString kSilentOff = QStringLiteral("اول یک چاپگر انتخاب کنید");
const QString kTestPrint = QStringLiteral("چاپ آزمایشی");
const QString kTestFailed = QStringLiteral("خطا در چاپ آزمایشی");
const QString kAskEachTime = QStringLiteral("هنگام چاپ از من بپرس (پنجرهٔ ویندوز)");
// This mark and the next begin with a space because they are appended directly to a printer's
// name. They belong to the visible text only; the item data keeps the bare name.
const QString kDefaultMark = QStringLiteral(" (پیش‌فرض)");
const QString kMissingMark = QStringLiteral(" (در دسترس نیست)");
const QString kRefresh = QStringLiteral("به‌روزرسانی فهرست چاپگرها");

const QColor kGrey(0x75, 0x75, 0x75);

QLabel* sectionTitle(const QString& text)
{
    // Created without a parent: the layout it is added to hands it to the widget that owns the
    // layout. The other helpers and most controls below rely on the same rule.
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(10.5);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* greyText(const QString& text, qreal points)
{
    auto* label = new QLabel(text);
    // Wrapping lets the long hints follow the width of the card. A caller that needs a single line
    // has to turn it off again.
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kGrey);
    label->setPalette(palette);
    return label;
}

// A small printer drawn in lines, or the circular arrow of a refresh.
QPixmap glyph(bool printer, const QColor& color, int size)
{
    // Drawn at twice the size and marked with ratio 2 to stay sharp on dense screens: size 20
    // gives 40 by 40 pixels shown as 20 by 20.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 24-unit grid. At size 20 the factor is 20/24, so the 1.8 pen
    // comes out 1.5 wide.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (printer) {
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.drawRect(QRectF(7, 14, 10, 7));
        p.drawPoint(QPointF(17.5, 11));
    } else {
        QPainterPath arc;
        // Without this move the path would begin at the origin and arcTo would draw a line from
        // there to the arc. The arc starts at 60 degrees and sweeps 300, leaving a 60-degree gap
        // at the upper right for the arrowhead.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
        arc.arcTo(QRectF(4, 4, 16, 16), 60, 300);
        p.drawPath(arc);
        p.drawLine(QPointF(16, 4.2), QPointF(16.3, 8.6));
        p.drawLine(QPointF(16.3, 8.6), QPointF(12, 8.2));
    }
    return pixmap;
}

QString noDecimals(qreal value)
{
    // Rounds to the nearest whole number, so 79.6 is shown as "80".
    return QString::number(qRound(value));
}

} // namespace

// --- EnumChoiceChips

EnumChoiceChips::EnumChoiceChips(const QList<int>& values, const std::function<QString(int)>& label,
                                 std::function<void(int)> onChoose, QWidget* parent)
    : QWidget(parent), m_values(values)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int value : values) {
        auto* chip = new QPushButton(label(value));
        chip->setObjectName(QStringLiteral("choiceChip"));
        chip->setCheckable(true);
        // Exclusivity is handled by setSelected, not by Qt, so a state with no chip selected is
        // also possible.
        chip->setAutoExclusive(false);
        chip->setAccessibleName(label(value));
        chip->setCursor(Qt::PointingHandCursor);
        // A click toggles a checkable button, so clicking the selected chip would switch it off;
        // setSelected puts it back on. It runs before onChoose, so a selection made in response to
        // the callback has the last word.
        connect(chip, &QPushButton::clicked, this, [this, value, onChoose](bool) {
            setSelected(value);
            onChoose(value);
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
}

void EnumChoiceChips::setSelected(int value)
{
    // m_chips and m_values run in parallel, one chip per value at the same index. A value that is
    // not in the list unchecks every chip. setChecked does not emit clicked, so onChoose is not
    // called from here.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(m_values[i] == value);
}

QPushButton* EnumChoiceChips::chip(int value) const
{
    // Gives null for a value that has no chip.
    const int i = int(m_values.indexOf(value));
    return i < 0 ? nullptr : m_chips[i];
}

// --- ReceiptPrinterSettingsScreen

ReceiptPrinterSettingsScreen::ReceiptPrinterSettingsScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("receiptPrinterSettingsScreen"));
    setAccessibleName(kTitle);
    // The reference serves for the initial width and for watch below. The handlers read the
    // provider again when they run.
    auto& settings = m_container.read(receiptPrinterSettingsProvider);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // Lets the page take the width of the viewport; otherwise it would keep its own size and the
    // wrapped texts would not follow the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(page);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("receiptPrinterCard"));
    applyCardDecoration(card);
    pageLayout->addWidget(card);
    // Takes up the spare height so the card stays at the top at its natural size.
    pageLayout->addStretch(1);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    // 1-2. Title and hint.
    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(glyph(true, Theme::colors().primary, 20));
    titleRow->addWidget(icon);
    titleRow->addSpacing(8);
    auto* title = new QLabel(kTitle);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(11.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    column->addSpacing(4);
    column->addWidget(greyText(kHint, 9.5));

    // 3. The printer.
    column->addSpacing(18);
    auto* printerHeading = sectionTitle(kPrinterHeading);
    column->addWidget(printerHeading);
    column->addSpacing(8);
    auto* printerRow = new QHBoxLayout;
    m_printerBox = new QComboBox;
    m_printerBox->setObjectName(QStringLiteral("receiptPrinterBox"));
    m_printerBox->setAccessibleName(kPrinterHeading);
    printerHeading->setBuddy(m_printerBox);
    printerRow->addWidget(m_printerBox, 1);
    printerRow->addSpacing(8);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("receiptPrinterRefresh"));
    m_refresh->setIcon(QIcon(glyph(false, Theme::colors().primary, 20)));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setToolTip(kRefresh);
    m_refresh->setAccessibleName(kRefresh);
    // A tool button takes focus only by Tab unless told otherwise; this adds focus by click.
    m_refresh->setFocusPolicy(Qt::StrongFocus);
    printerRow->addWidget(m_refresh);
    column->addLayout(printerRow);
    connect(m_refresh, &QToolButton::clicked, this, &ReceiptPrinterSettingsScreen::refreshPrinters);
    // activated is emitted for a choice by the user, not when render sets the index, so a redraw
    // does not write to the settings. The item data is the bare name, and empty for the first
    // item, which is how "ask each time" is stored.
    connect(m_printerBox, &QComboBox::activated, this, [this](int index) {
        m_container.read(receiptPrinterSettingsProvider).setPrinter(m_printerBox->itemData(index).toString());
    });

    // 4-5. The roll.
    column->addSpacing(18);
    column->addWidget(sectionTitle(kPaperHeading));
    column->addWidget(greyText(kPaperHint, 9));
    column->addSpacing(8);
    // The chips know only integers; the enum values are cast on the way in and back again in both
    // callbacks.
    m_paperChips = new EnumChoiceChips(
        {int(ReceiptPaper::mm80), int(ReceiptPaper::mm58), int(ReceiptPaper::custom)},
        [](int v) { return receiptPaperLabel(ReceiptPaper(v)); },
        [this](int v) { m_container.read(receiptPrinterSettingsProvider).setPaper(ReceiptPaper(v)); });
    m_paperChips->setAccessibleName(kPaperHeading);
    column->addWidget(m_paperChips);
    // Label and field share one widget so that render can show or hide them together, depending on
    // whether the custom paper is chosen.
    m_customRow = new QWidget;
    auto* customLayout = new QVBoxLayout(m_customRow);
    customLayout->setContentsMargins(0, 10, 0, 0);
    customLayout->setSpacing(4);
    auto* customLabel = new QLabel(kCustomWidth);
    customLayout->addWidget(customLabel);
    m_customWidth = new QLineEdit;
    m_customWidth->setObjectName(QStringLiteral("receiptCustomWidth"));
    m_customWidth->setAccessibleName(kCustomWidth);
    m_customWidth->setFixedWidth(220);
    // Accepts ASCII, Persian and Arabic-Indic digits. The pattern restricts characters, not the
    // value: an empty field or a number outside the range named in the label still reaches
    // setCustomWidth.
    m_customWidth->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]*")),
                                        m_customWidth));
    customLabel->setBuddy(m_customWidth);
    customLayout->addWidget(m_customWidth);
    column->addWidget(m_customRow);
    // textEdited reports typing only, so the setText below does not write the width back. Each
    // keystroke is passed on, and render leaves this field alone so that the text and cursor are
    // not replaced while the user types.
    connect(m_customWidth, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_container.read(receiptPrinterSettingsProvider).setCustomWidth(normalizeDigits(text));
    });
    // The settings are loaded when the notifier is created: the field starts
    // with the stored width.
    m_customWidth->setText(noDecimals(settings.state().customWidthMm));

    // 6. The text size.
    column->addSpacing(18);
    column->addWidget(sectionTitle(kFontHeading));
    column->addSpacing(8);
    m_fontChips = new EnumChoiceChips(
        {int(ReceiptFontSize::small), int(ReceiptFontSize::medium), int(ReceiptFontSize::large)},
        [](int v) { return receiptFontSizeLabel(ReceiptFontSize(v)); },
        [this](int v) { m_container.read(receiptPrinterSettingsProvider).setFontSize(ReceiptFontSize(v)); });
    m_fontChips->setAccessibleName(kFontHeading);
    column->addWidget(m_fontChips);

    // 7. Copies.
    column->addSpacing(18);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(sectionTitle(kCopies));
    copiesRow->addSpacing(12);
    m_minus = new QPushButton(QStringLiteral("−"));
    m_minus->setObjectName(QStringLiteral("receiptCopiesMinus"));
    m_minus->setAccessibleName(QStringLiteral("یک نسخه کمتر"));
    m_plus = new QPushButton(QStringLiteral("+"));
    m_plus->setObjectName(QStringLiteral("receiptCopiesPlus"));
    m_plus->setAccessibleName(QStringLiteral("یک نسخه بیشتر"));
    for (QPushButton* b : {m_minus, m_plus}) {
        b->setFixedSize(36, 36);
        b->setProperty("variant", QStringLiteral("outlined"));
    }
    m_copies = new QLabel;
    m_copies->setObjectName(QStringLiteral("receiptCopies"));
    m_copies->setAlignment(Qt::AlignCenter);
    m_copies->setMinimumWidth(32);
    QFont copiesFont = m_copies->font();
    copiesFont.setPointSizeF(11.5);
    copiesFont.setBold(true);
    m_copies->setFont(copiesFont);
    copiesRow->addWidget(m_minus);
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(m_plus);
    copiesRow->addSpacing(8);
    m_copiesNote = greyText(kCopiesNote, 9);
    // The note stands in a row with the buttons, where wrapping could squeeze it into a narrow
    // column.
    m_copiesNote->setWordWrap(false);
    copiesRow->addWidget(m_copiesNote);
    copiesRow->addStretch(1);
    column->addLayout(copiesRow);
    // The handlers do not test a limit themselves; render disables the buttons at the ends of the
    // range.
    connect(m_minus, &QPushButton::clicked, this, [this] {
        auto& n = m_container.read(receiptPrinterSettingsProvider);
        n.setCopies(n.state().copies - 1);
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        auto& n = m_container.read(receiptPrinterSettingsProvider);
        n.setCopies(n.state().copies + 1);
    });

    // 8. Silent printing.
    column->addSpacing(12);
    auto* silentRow = new QHBoxLayout;
    auto* silentTexts = new QVBoxLayout;
    silentTexts->setSpacing(2);
    auto* silentTitle = new QLabel(kSilent);
    QFont silentFont = silentTitle->font();
    silentFont.setBold(true);
    silentTitle->setFont(silentFont);
    silentTexts->addWidget(silentTitle);
    // Starts empty because render chooses between the two texts.
    m_silentSubtitle = greyText(QString(), 9);
    silentTexts->addWidget(m_silentSubtitle);
    silentRow->addLayout(silentTexts, 1);
    m_silent = new QCheckBox;
    m_silent->setObjectName(QStringLiteral("receiptSilentSwitch"));
    m_silent->setAccessibleName(kSilent);
    silentTitle->setBuddy(m_silent);
    silentRow->addWidget(m_silent);
    column->addLayout(silentRow);
    // clicked is used instead of toggled because render calls setChecked, which emits toggled and
    // would send the displayed value back into the settings.
    connect(m_silent, &QCheckBox::clicked, this,
            [this](bool on) { m_container.read(receiptPrinterSettingsProvider).setSilent(on); });

    // 9. The test page.
    column->addSpacing(10);
    auto* testRow = new QHBoxLayout;
    m_testButton = new QPushButton;
    m_testButton->setObjectName(QStringLiteral("receiptTestPrint"));
    m_testButton->setAccessibleName(kTestPrint);
    m_testButton->setProperty("variant", QStringLiteral("outlined"));
    // The button has no text of its own: a layout inside it holds the icon, the ring and the
    // label, so that the icon can give way to the ring during a test.
    auto* testLayout = new QHBoxLayout(m_testButton);
    testLayout->setContentsMargins(16, 0, 16, 0);
    testLayout->setSpacing(8);
    m_testIcon = new QLabel;
    m_testIcon->setPixmap(glyph(true, Theme::colors().primary, 18));
    m_testRing = new ProgressRing(16);
    m_testRing->hide();
    auto* testText = new QLabel(kTestPrint);
    // Mouse events on the text and the icon pass through to the button beneath them.
    testText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_testIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    testLayout->addWidget(m_testIcon);
    testLayout->addWidget(m_testRing);
    testLayout->addWidget(testText);
    // A push button computes its size from its own text and icon, which are empty here, so the
    // size is taken from the inner layout. The ring is hidden at this point, and render never
    // shows it together with the icon.
    m_testButton->setMinimumSize(testLayout->sizeHint().width() + 16, 40);
    testRow->addWidget(m_testButton);
    testRow->addStretch(1);
    column->addLayout(testRow);
    connect(m_testButton, &QPushButton::clicked, this, &ReceiptPrinterSettingsScreen::runTestPrint);

    // Comes last because render touches nearly all the controls created above. refreshPrinters
    // then draws the form for the first time and starts the listing.
    watch(&settings, this, [this] { render(); });
    refreshPrinters();
}

// Marks the list as loading, redraws and asks the printing plugin for the printers. The result is
// stored and shown only if no newer request was made in the meantime.
void ReceiptPrinterSettingsScreen::refreshPrinters()
{
    auto* printing = m_container.plugins().get<Printing>(QString::fromLatin1(PluginName::printing));
    m_loading = true;
    // Numbers the requests. If a second click makes this 2 while request 1 is still waiting,
    // answer 1 finds 1 != 2 and is dropped, and the form stays in its loading state until answer 2
    // arrives.
    const int listing = ++m_listing;
    render();
    // Without the plugin there is nothing to wait for: the list is emptied and the form drawn
    // again at once.
    if (!printing) {
        m_loading = false;
        m_printers.clear();
        render();
        return;
    }
    // The lambda captures nothing and gets everything as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is destroyed
    // when this method returns, possibly before the coroutine resumes.
    auto task = [](QPointer<ReceiptPrinterSettingsScreen> self, Printing* printing, int listing) -> QCoro::Task<void> {
        QList<SystemPrinter> printers;
        try {
            printers = co_await printing->listPrinters();
        } catch (const std::exception&) {
            // No list: only the first item and the saved printer are offered.
        }
        // The screen may have been destroyed during the wait, which makes the pointer null, so it
        // is tested before m_listing is read through it.
        if (!self || listing != self->m_listing)
            co_return;
        self->m_printers = printers;
        self->m_loading = false;
        self->render();
    };
    runDetached(task(this, printing, listing), "[ReceiptPrinterSettingsScreen] listPrinters");
}

// Sets the controls from the current settings and the screen's own flags. It can run at any time
// and any number of times, since it does not write to the settings.
void ReceiptPrinterSettingsScreen::render()
{
    const ReceiptPrinterSettings s = m_container.read(receiptPrinterSettingsProvider).state();

    {
        // Clearing and refilling the box changes its current index several times. The blocker
        // keeps those signals in, and the braces end it as soon as the box is complete.
        const QSignalBlocker blocker(m_printerBox);
        m_printerBox->clear();
        m_printerBox->addItem(kAskEachTime, QString());
        bool listed = false;
        // During loading the previous list is not offered, since it may be out of date.
        const QList<SystemPrinter> shown = m_loading ? QList<SystemPrinter>{} : m_printers;
        for (const SystemPrinter& printer : shown) {
            m_printerBox->addItem(printer.name + (printer.isDefault ? kDefaultMark : QString()), printer.name);
            listed = listed || printer.name == s.printerName;
        }
        // A saved printer that was not listed stays in the box, marked, so the form shows the
        // stored choice instead of appearing to have changed it.
        if (!s.printerName.isEmpty() && !listed)
            m_printerBox->addItem(s.printerName + kMissingMark, s.printerName);
        // findData gives -1 when nothing matches, and qMax turns that into the first item. With
        // printers A and B listed, a saved B selects index 2, and a saved C that is not listed
        // selects its marked item at index 3.
        m_printerBox->setCurrentIndex(qMax(0, m_printerBox->findData(s.printerName)));
    }

    m_paperChips->setSelected(int(s.paper));
    m_customRow->setVisible(s.paper == ReceiptPaper::custom);
    m_fontChips->setSelected(int(s.fontSize));

    m_copies->setText(QString::number(s.copies));
    // Together these limits keep the buttons between 1 and 5 copies: at 1 minus is disabled, at 5
    // plus is, and from 2 to 4 both work.
    m_minus->setEnabled(s.copies >= 2);
    m_plus->setEnabled(s.copies <= 4);
    m_copiesNote->setVisible(s.printerName.isEmpty());

    const bool hasPrinter = !s.printerName.isEmpty();
    m_silentSubtitle->setText(hasPrinter ? kSilentOn : kSilentOff);
    m_silent->setEnabled(hasPrinter);
    // Without a printer the box is shown unchecked whatever is stored. The stored flag is not
    // changed here, so it can show again once a printer is chosen.
    m_silent->setChecked(hasPrinter && s.silent);

    m_testButton->setEnabled(!m_busy);
    m_testIcon->setVisible(!m_busy);
    m_testRing->setVisible(m_busy);
}

// Prints a test receipt and shows the ring until it has finished. A failure ends in a message on
// this screen; a success shows none.
void ReceiptPrinterSettingsScreen::runTestPrint()
{
    // The disabled button already prevents a second click; this also covers a call that does not
    // come from the button.
    if (m_busy)
        return;
    m_busy = true;
    // Shows the busy state before the coroutine starts.
    render();
    // As in refreshPrinters, the values are passed as parameters so that they live in the
    // coroutine's frame. The container has its own pointer and is not reached through the screen.
    auto task = [](QPointer<ReceiptPrinterSettingsScreen> self, AppContainer* container) -> QCoro::Task<void> {
        QString failure;
        try {
            co_await printTestReceipt(*container, self);
        } catch (...) {
            // The text is made inside the handler, because the current exception is available only
            // there. An empty failure afterwards means that the print succeeded.
            failure = serverErrorText(std::current_exception(), kTestFailed);
        }
        if (!self)
            co_return;
        if (!failure.isEmpty())
            showColoredSnack(self, failure, errorSnackColor);
        // Reached after success and failure alike; otherwise the button would stay disabled after
        // a failed test.
        self->m_busy = false;
        self->render();
    };
    runDetached(task(this, &m_container), "[ReceiptPrinterSettingsScreen] runTestPrint");
}
