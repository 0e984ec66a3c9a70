// The application style sheet and its helpers: readable tooltips, visible
// keyboard focus, the shade behind modal dialogs, labelled icon buttons and
// right-to-left texts inside left-to-right layouts.
#include "widgets/common/bidi_text.h"
#include "widgets/common/icon_button.h"
#include "widgets/theme/modal_shade.h"
#include "widgets/theme/theme.h"
#include "tests/support/test_main.h"

#include <QAccessible>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QWidget* shadeOver(QWidget* window)
{
    // Looks at direct children only, since a dialog's own shade is also a descendant of the outer
    // window. Hidden shades are skipped because one may outlive its dialog briefly before
    // deletion.
    for (QWidget* child : window->findChildren<QWidget*>(QStringLiteral("modalShade"), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

// The x of the visual start of the character at `index` in a one-line layout.
qreal xOf(QTextLayout& layout, int index)
{
    // Needs a layout that already has a line; the index counts UTF-16 units, including invisible
    // direction marks.
    return layout.lineAt(0).cursorToX(index);
}

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The sheet goes on the application once, before any test creates a widget, so every widget
    // below is styled by it alone unless a test adds its own.
    void initTestCase() { Theme::apply(*qApp); }

    // A look's text colour and font reach a polished label, whatever its
    // parent: the app's sheet carries them.
    void textLooks_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<qreal>("points"); // 0: the application's size
        QTest::addColumn<int>("weight");
        const Theme::Colors& c = Theme::colors();
        const int normal = QFont::Normal;
        QTest::newRow("muted") << "muted" << c.onSurfaceVariant << 0.0 << normal;
        QTest::newRow("faint") << "faint" << c.outline << 0.0 << normal;
        QTest::newRow("error") << "error" << c.error << 0.0 << normal;
        QTest::newRow("strong") << "strong" << c.onSurface << 0.0 << int(QFont::DemiBold);
        QTest::newRow("accent") << "accent" << c.primary << 0.0 << int(QFont::DemiBold);
        QTest::newRow("caption") << "caption" << c.onSurfaceVariant << 0.0 << int(QFont::DemiBold);
        QTest::newRow("note") << "note" << c.onSurfaceVariant << 9.0 << normal;
        QTest::newRow("error note") << "errorNote" << c.error << 9.0 << normal;
        QTest::newRow("warning note") << "warningNote" << c.warning << 9.0 << normal;
        QTest::newRow("detail") << "detail" << c.onSurfaceVariant << 9.5 << normal;
        QTest::newRow("message") << "message" << c.onSurfaceVariant << 11.0 << normal;
        QTest::newRow("failure") << "failure" << c.error << 11.0 << normal;
        QTest::newRow("empty title") << "emptyTitle" << c.onSurface << 12.0 << int(QFont::DemiBold);
        QTest::newRow("card title") << "cardTitle" << c.onSurface << 12.0 << int(QFont::Bold);
        QTest::newRow("heading") << "heading" << c.onSurface << 13.0 << int(QFont::Bold);
        // The only look in this table checked against a literal grey; the others take their colour
        // from Theme::colors().
        QTest::newRow("dim") << "dim" << QColor(0x75, 0x75, 0x75) << 0.0 << normal;
    }
    void textLooks()
    {
        QFETCH(QString, look);
        QFETCH(QColor, colour);
        QFETCH(qreal, points);
        QFETCH(int, weight);
        QWidget window;
        auto* label = new QLabel(QStringLiteral("متن"), &window);
        Theme::setLook(label, look);
        // The label is never shown, so polishing is forced here. Without it the style sheet has
        // not yet reached the palette and font that are read next.
        label->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // A size of 0 in the table means the look must leave the application's font size alone.
        QCOMPARE(label->font().pointSizeF(), points > 0 ? points : QApplication::font().pointSizeF());
        QCOMPARE(label->font().weight(), QFont::Weight(weight));
    }

    // A heading keeps its size over a rule for its object name.
    void headingWinsOverItsObjectName()
    {
        QWidget window;
        auto* title = new QLabel(QStringLiteral("عنوان"), &window);
        // In style sheets an object name selector normally outranks a property selector, so a rule
        // for this name could override the look. The heading's 13 points must win all the same.
        title->setObjectName(QStringLiteral("dialogTitle"));
        Theme::setLook(title, QStringLiteral("heading"));
        title->ensurePolished();
        QCOMPARE(title->font().pointSizeF(), 13.0);
    }

    // Surfaces: the colour drawn in the middle of a shown frame.
    void surfaceLooks_data()
    {
        QTest::addColumn<QString>("look");
        // A QVariant gives three cases: an invalid one leaves the property unset, while false and
        // true set it. Only variantCard is tried with both values.
        QTest::addColumn<QVariant>("inactive");
        QTest::addColumn<QColor>("colour");
        const Theme::Colors& c = Theme::colors();
        QTest::newRow("page") << "page" << QVariant() << c.surface;
        QTest::newRow("chip") << "chip" << QVariant() << c.surfaceContainer;
        QTest::newRow("history row") << "historyRow" << QVariant() << QColor(Qt::white);
        QTest::newRow("variant card") << "variantCard" << QVariant(false) << QColor(Qt::white);
        QTest::newRow("inactive variant card") << "variantCard" << QVariant(true) << c.surfaceContainer;
    }
    void surfaceLooks()
    {
        QFETCH(QString, look);
        QFETCH(QVariant, inactive);
        QFETCH(QColor, colour);
        QWidget window;
        // A black host makes an unpainted frame stand out from the light colours expected. The
        // object name in the selector keeps the black from cascading to the frame.
        window.setStyleSheet(QStringLiteral("QWidget#lookHost { background: black; }"));
        window.setObjectName(QStringLiteral("lookHost"));
        window.resize(200, 120);
        auto* frame = new QFrame(&window);
        // Makes the style sheet's background get painted on the frame.
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setGeometry(20, 20, 160, 80);
        Theme::setLook(frame, look);
        if (inactive.isValid())
            Theme::setStyleProperty(frame, "inactive", inactive);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = frame->grab().toImage();
        // The centre is clear of borders and rounded corners. It is taken from the image's own
        // size, which can exceed the frame's on a scaled display.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), colour);
    }

    // A look set after the widget is shown restyles it; an empty look takes it away.
    void lookSetLaterRestyles()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("متن"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Kept so that the end of the test can prove that removing a look restores the starting
        // colour.
        const QColor plain = label->palette().color(QPalette::WindowText);
        QCOMPARE(plain, Theme::colors().onSurface);
        Theme::setLook(label, QStringLiteral("error"));
        QCOMPARE(label->palette().color(QPalette::WindowText), Theme::colors().error);
        Theme::setLook(label, QStringLiteral("muted"));
        QCOMPARE(label->palette().color(QPalette::WindowText), Theme::colors().onSurfaceVariant);
        // An empty look must remove the property altogether, not store an empty string, so the
        // property reads as invalid afterwards.
        Theme::setLook(label, QString());
        QVERIFY(!label->property("look").isValid());
        QCOMPARE(label->palette().color(QPalette::WindowText), plain);
    }

    void tooltipsAreDarkWithLightText()
    {
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolTip::showText(window.mapToGlobal(QPoint(50, 50)), QStringLiteral("ویرایش ویرایش ویرایش"), &window);
        QWidget* tip = nullptr;
        // Qt's tooltip is a private class, so it is found by class name among the top-level
        // widgets. The lambda runs again on each poll, and tip keeps the last result, which is
        // non-null once the check passes.
        QTRY_VERIFY((tip = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel") && top->isVisible())
                    return top;
            return static_cast<QWidget*>(nullptr);
        }()));
        const QImage image = tip->grab().toImage();
        // Row 2 is above the text, so this pixel shows the background. Lightness runs from 0 to
        // 255, and below 80 counts as dark.
        const QColor background = image.pixelColor(image.width() / 2, 2);
        QVERIFY2(background.lightness() < 80, qPrintable(background.name()));
        // Exact colours cannot be compared because glyph edges are blended. Counting light pixels
        // and asking for more than 20 shows that text is there without depending on the font.
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += image.pixelColor(x, y).lightness() > 180 ? 1 : 0;
        QVERIFY2(light > 20, "the tooltip's text is not drawn in a light colour");
        QToolTip::hideText();
    }

    // A control with the keyboard focus looks different from one without.
    void focusIsVisible_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("filled button") << "filled";
        QTest::newRow("text button") << "text";
        QTest::newRow("outlined button") << "outlined";
        QTest::newRow("icon button") << "icon";
    }
    void focusIsVisible()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QPushButton(QStringLiteral("دیگر"), &window);
        layout->addWidget(other);
        QAbstractButton* control = nullptr;
        if (kind == QLatin1String("icon")) {
            auto* tool = new QToolButton(&window);
            tool->setIcon(QIcon(QPixmap(16, 16)));
            tool->setFixedSize(40, 40);
            labelIconButton(tool, QStringLiteral("بستن"));
            control = tool;
        } else {
            auto* button = new QPushButton(QStringLiteral("تأیید"), &window);
            // Filled is the default for a push button, so it needs no variant property; the other
            // kinds are named by it.
            if (kind != QLatin1String("filled"))
                button->setProperty("variant", kind);
            control = button;
        }
        layout->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A widget reports focus only in the active window, so the window is activated before
        // focus is moved.
        QApplication::setActiveWindow(&window);
        // Focus is parked on the other button first. Otherwise the control might already hold it,
        // and the plain picture would show the focused state.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QSize before = control->size();
        const QImage plain = control->grab().toImage();
        // The reason marks this as keyboard focus, the case the visible ring is meant for.
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage focused = control->grab().toImage();
        QCOMPARE(control->size(), before);   // the ring takes no room of its own
        QVERIFY(plain != focused);
    }

    // Modal dialogs dim the window under them for as long as they show;
    // a dialog over a dialog dims that dialog; a non-modal one dims nothing.
    void modalDialogsDimTheWindowBehind()
    {
        QWidget window;
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Shown with show() and no modality set, so it must bring no shade. It is closed before
        // the modal cases start.
        auto* loose = new QDialog(&window);
        loose->setAttribute(Qt::WA_DeleteOnClose);
        loose->show();
        QVERIFY(!shadeOver(&window));
        loose->close();

        auto* dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(200, 100);
        // open() makes the dialog window-modal and returns at once, so the test can go on to
        // inspect the window behind it.
        dialog->open();
        QWidget* shade = shadeOver(&window);
        QVERIFY(shade);
        QCOMPARE(shade->geometry(), window.rect());
        // The grab draws the window with its child widgets, the shade included. The dialog is a
        // separate window and does not appear, so the corner pixel shows only the dimming.
        const QImage dimmed = window.grab().toImage();
        QCOMPARE(dimmed.pixelColor(5, 5).lightness() < window.palette().window().color().lightness(), true);
        // The shade has to follow its window's size, or a strip would stay undimmed after
        // enlarging. The check polls because the resize may arrive through the event loop.
        window.resize(800, 600);
        QTRY_COMPARE(shade->geometry(), window.rect());

        // Its parent is the first dialog, so the new shade belongs over that dialog while the
        // outer window keeps its own.
        auto* inner = new QDialog(dialog);
        inner->setAttribute(Qt::WA_DeleteOnClose);
        inner->open();
        QVERIFY(shadeOver(dialog));
        // The inner dialog ends with accept and the outer with reject, so both ways of finishing
        // must remove a shade, and only the one that belongs to that dialog.
        inner->accept();
        QTRY_VERIFY(!shadeOver(dialog));
        QVERIFY(shadeOver(&window));

        dialog->reject();
        QTRY_VERIFY(!shadeOver(&window));
        // shadeOver ignores hidden shades, so this recursive search also proves that the objects
        // are destroyed and do not pile up under the window with each dialog.
        QTRY_VERIFY(window.findChildren<QWidget*>(QStringLiteral("modalShade")).isEmpty());
    }

    void iconButtonsSayTheirLabel()
    {
        QToolButton button;
        labelIconButton(&button, QStringLiteral("بستن"));
        QCOMPARE(button.toolTip(), QStringLiteral("بستن"));
        // An icon alone gives assistive technology nothing to read, so the label must also arrive
        // as the accessible name.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("بستن"));
        // QToolButton takes focus by Tab only by default; StrongFocus adds clicking.
        QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
    }

    void rightToLeftTextsAreIsolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrapped");
        // These rows fit a rule where the first letter with a direction of its own decides. Digits
        // carry none, so "۱۸۹,۰۰۰ تومان" is judged by its currency word and wrapped, "189,000" is
        // left alone, and "Total تومان" stays bare because Latin comes first.
        QTest::newRow("amount and currency") << "۱۸۹,۰۰۰ تومان" << true;
        QTest::newRow("pager") << "صفحه 1 از 4" << true;
        QTest::newRow("digits only") << "189,000" << false;
        QTest::newRow("english") << "Page 1 of 4" << false;
        QTest::newRow("english then persian") << "Total تومان" << false;
        QTest::newRow("empty") << "" << false;
    }
    void rightToLeftTextsAreIsolated()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrapped);
        const QString kept = keepTextDirection(text);
        // U+2067 opens a right-to-left isolate and U+2069 closes it. Both are invisible, but they
        // add two characters to the string's length.
        QCOMPARE(kept, wrapped ? QChar(0x2067) + text + QChar(0x2069) : text);
        // A text may pass through the helper more than once on its way to a widget, and nested
        // isolates must not build up.
        QCOMPARE(keepTextDirection(kept), kept);   // once is enough
    }

    // In a left-to-right line the isolated amount reads as in Persian: the
    // number to the right of the currency.
    void isolatedAmountReadsRightToLeftInAnLtrLine()
    {
        const QString amount = QStringLiteral("۱۸۹,۰۰۰ تومان");
        // The direction is forced, since it would otherwise depend on the text or the application.
        // A QTextLayout has no lines until this begin, create, end sequence has run, and xOf reads
        // the first one.
        const auto layOut = [](QTextLayout& layout) {
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            layout.setTextOption(option);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
        };
        QTextLayout plain(amount, QApplication::font());
        layOut(plain);
        const int currency = amount.indexOf(QStringLiteral("تومان"));
        // The baseline without isolation: position 0 is the number's first digit, and it lies left
        // of the currency. This shows that the reversed order below comes from the helper.
        QVERIFY(xOf(plain, 0) < xOf(plain, currency));   // the fault: the number first from the left

        const QString kept = keepTextDirection(amount);
        QTextLayout isolated(kept, QApplication::font());
        layOut(isolated);
        // The opening isolate takes index 0, so every index moves up by one: the number starts at
        // 1 and the currency, at 8 in the bare text, at 9.
        QVERIFY(xOf(isolated, 1) > xOf(isolated, currency + 1));
    }
};

ZORVEL_TEST_MAIN(ThemeTest)
#include "tst_theme.moc"
