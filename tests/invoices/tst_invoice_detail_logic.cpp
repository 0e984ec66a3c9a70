// What the invoice detail and the shipping decide without a server: the
// moves a shipping may make and the chips offered, the change body of the
// shipping dialog, the next step and the steps' looks, the messaging number
// and the three links of the message, the payment labels, the totals' rows
// and the cancel's offer by status and permission.
#include "core/session/current_user.h"
#include "core/util/number_format.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/invoice_shipping_section.h"
#include "invoices/sales_invoice_detail_screen.h"
#include "invoices/shipping_card.h"
#include "invoices/shipping_dialog.h"
#include "invoices/shipping_message.h"
#include "tests/support/test_main.h"

#include <QJsonDocument>
#include <QtTest>

namespace D = DetailTexts;

namespace {

// The data tables hold plain strings, so an empty cell stands for "no value". A row therefore
// can't express an optional that holds an empty string.
std::optional<QString> opt(const QString& text)
{
    // The type is spelled out because nullopt and a bare QString have no common type for the two
    // branches.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Fields other than the status keep their defaults. A test that needs a stored note, code, carrier
// or address sets it on the result.
InvoiceShipping shippingIn(const QString& status)
{
    InvoiceShipping s;
    s.status = status;
    return s;
}

// Comparing the whole text makes an extra key fail as surely as a missing one. QJsonObject keeps
// its keys sorted, so the order in which the code inserts them doesn't matter.
QString compact(const QJsonObject& body)
{
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

Decimal money(qint64 value)
{
    return Decimal::fromInteger(value);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data"; a slot without
// one runs once on values it builds itself. The class has no members, so no test depends on
// another having run.
class InvoiceDetailLogicTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The steps run registered, confirmed, preparing, shipped, delivered, and a move may stay or
    // go forward, skipping steps if needed. Delivered and canceled are closed. Cancelling is
    // allowed from an open status, but only once a shipping exists.
    void statusMoves_data()
    {
        QTest::addColumn<QString>("current");   // "" = no shipping yet
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("start registered") << "" << "registered" << true;
        QTest::newRow("start delivered") << "" << "delivered" << true;
        QTest::newRow("start cancelled") << "" << "canceled" << false;
        // Staying on the current step counts as allowed, which is why offeredChips_data expects
        // "preparing" among the chips of a shipping in preparation.
        QTest::newRow("same step") << "preparing" << "preparing" << true;
        // The allowance for staying doesn't reach canceled: closed wins over same.
        QTest::newRow("same cancelled") << "canceled" << "canceled" << false;
        QTest::newRow("forward skipping") << "registered" << "shipped" << true;
        QTest::newRow("backward") << "shipped" << "confirmed" << false;
        QTest::newRow("cancel while shipped") << "shipped" << "canceled" << true;
        QTest::newRow("nothing after delivered") << "delivered" << "canceled" << false;
        QTest::newRow("nothing after cancel") << "canceled" << "delivered" << false;
        // "lost" has no place in the order of steps, so nothing lies behind it and even the first
        // step is allowed. nextShippingStatus treats the same text the other way and offers
        // nothing.
        QTest::newRow("unknown status forward") << "lost" << "registered" << true;
        QTest::newRow("unknown status cancel") << "lost" << "canceled" << true;
    }
    void statusMoves()
    {
        QFETCH(QString, current);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        // opt() turns the "" of the start rows into nullopt, so they test a missing shipping and
        // not one with an empty status.
        QCOMPARE(canChangeShippingStatus(opt(current), target), allowed);
    }

    // The chips are the steps reachable from the current one, itself included. Cancelling is never
    // among them and has its own column. Example: from "shipped" two chips remain, shipped and
    // delivered, plus the cancel.
    void offeredChips_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("cancel");
        // The comparison is sensitive to order, so this list also fixes the sequence in which the
        // chips appear.
        const QStringList all{"registered", "confirmed", "preparing", "shipped", "delivered"};
        QTest::newRow("starting") << "" << all << false;
        QTest::newRow("registered") << "registered" << all << true;
        QTest::newRow("preparing") << "preparing" << QStringList{"preparing", "shipped", "delivered"} << true;
        QTest::newRow("shipped") << "shipped" << QStringList{"shipped", "delivered"} << true;
        QTest::newRow("delivered") << "delivered" << QStringList{"delivered"} << false;
        QTest::newRow("canceled") << "canceled" << QStringList{} << false;
        QTest::newRow("other text") << "lost" << all << true;
    }
    void offeredChips()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, chips);
        QFETCH(bool, cancel);
        // Both sides of QCOMPARE must have one type, hence the wrapping in QStringList.
        QCOMPARE(QStringList(offeredShippingStatuses(opt(current))), chips);
        // The offered list leaves cancelling out, so it is checked through the rule for moves. The
        // first half makes the starting row false whatever that rule says.
        QCOMPARE(!current.isEmpty() && canChangeShippingStatus(opt(current), QStringLiteral("canceled")), cancel);
    }

    // The next step is exactly one further on, while canChangeShippingStatus would also allow
    // skipping. A closed or unknown status has none.
    void nextStepAndEditable()
    {
        QCOMPARE(nextShippingStatus(QStringLiteral("registered")), opt(QStringLiteral("confirmed")));
        QCOMPARE(nextShippingStatus(QStringLiteral("preparing")), opt(QStringLiteral("shipped")));
        QCOMPARE(nextShippingStatus(QStringLiteral("shipped")), opt(QStringLiteral("delivered")));
        QCOMPARE(nextShippingStatus(QStringLiteral("delivered")), std::nullopt);
        QCOMPARE(nextShippingStatus(QStringLiteral("canceled")), std::nullopt);
        QCOMPARE(nextShippingStatus(QStringLiteral("lost")), std::nullopt);

        SalesInvoice invoice;
        invoice.paymentStatus = QStringLiteral("pending");
        QVERIFY(!shippingEditable(invoice));   // no shipping
        // From here the same invoice is changed step by step; each check relies on what the lines
        // before it left set.
        invoice.shipping = shippingIn(QStringLiteral("preparing"));
        QVERIFY(shippingEditable(invoice));
        invoice.paymentStatus = QStringLiteral("canceled");
        QVERIFY(!shippingEditable(invoice));   // a cancelled invoice keeps its shipping as it is
        // The payment status leaves "canceled" first, so the refusal below can't come from a
        // cancelled invoice.
        invoice.paymentStatus = QStringLiteral("paid");
        invoice.shipping = shippingIn(QStringLiteral("delivered"));
        QVERIFY(!shippingEditable(invoice));
    }

    // There is one look for each of the five steps in their order, whatever the status. Done and
    // current follow from the status; the history only supplies the times.
    void stepLooks()
    {
        InvoiceShipping s = shippingIn(QStringLiteral("delivered"));
        const QDateTime at(QDate(2024, 6, 1), QTime(10, 0));
        // Two entries of one status, a day apart, show which one wins. The other four steps have
        // no entry at all and must still come out as done, because the shipping is delivered.
        s.history = {{QStringLiteral("registered"), at}, {QStringLiteral("registered"), at.addDays(1)}};
        QList<ShippingStepLook> looks = shippingStepLooks(s, builtInShippingOptions());
        QCOMPARE(looks.size(), 5);
        for (const ShippingStepLook& look : looks) {
            QVERIFY(look.done);
            QCOMPARE(look.circle, DetailColors::green);
        }
        QCOMPARE(looks.first().at, std::optional<QDateTime>(at));   // the first entry of that status
        // The last step is done and current at once; current doesn't exclude done.
        QVERIFY(looks.last().current);

        // The history stays in place, so "registered" still has its entries, yet a cancelled
        // shipping shows no step as done.
        s.status = QStringLiteral("canceled");
        looks = shippingStepLooks(s, builtInShippingOptions());
        for (const ShippingStepLook& look : looks) {
            QVERIFY(!look.done);
            QCOMPARE(look.circle, DetailColors::grey400);
        }
        // A status outside the known steps marks none as reached, so the row of steps stays blank
        // and doesn't guess a position.
        s.status = QStringLiteral("lost");
        looks = shippingStepLooks(s, builtInShippingOptions());
        for (const ShippingStepLook& look : looks)
            QVERIFY(!look.done && !look.current);
    }

    // The change body, case by case: what the user changed and nothing else.
    void shippingPatch()
    {
        const ShippingOptions& options = builtInShippingOptions();
        // The same missing date goes into the initial values and into the comparison, so no
        // delivery_date key can appear in the bodies below.
        const std::optional<QDateTime> noDate;

        // Starting with nothing filled.
        ShippingDialogValues values = initialShippingValues(std::nullopt, noDate, options, std::nullopt);
        // Without a stored shipping the status is sent even though the user chose nothing;
        // "registered" is the default. The last argument is true only for a cancel.
        QCOMPARE(compact(buildShippingPatch(values, std::nullopt, noDate, false)), QStringLiteral(R"({"status":"registered"})"));

        // The next step from "preparing", nothing else changed.
        InvoiceShipping stored = shippingIn(QStringLiteral("preparing"));
        // These stored values are there to be left out: the body below must not repeat them.
        stored.trackingCode = QStringLiteral("TR-1");
        stored.note = QStringLiteral("زنگ بزنید");
        // The fourth argument preselects a status in place of the stored one; all else is filled
        // from the stored shipping.
        values = initialShippingValues(stored, noDate, options, QStringLiteral("shipped"));
        QCOMPARE(values.status, QStringLiteral("shipped"));
        QCOMPARE(compact(buildShippingPatch(values, stored, noDate, false)), QStringLiteral(R"({"status":"shipped"})"));

        // Unchanged: an empty body.
        values = initialShippingValues(stored, noDate, options, std::nullopt);
        // With no preselected status the dialog keeps "preparing", which equals the stored one, so
        // not even the status is sent.
        QVERIFY(buildShippingPatch(values, stored, noDate, false).isEmpty());

        // A tracking code cleared with blanks goes as null.
        values.trackingCode = QStringLiteral("   ");
        // The blanks are trimmed to nothing, and nothing differs from the stored "TR-1". The key
        // must go with null, since leaving it out means unchanged.
        QCOMPARE(compact(buildShippingPatch(values, stored, noDate, false)), QStringLiteral(R"({"tracking_code":null})"));

        // A cancel with a changed note sends both.
        values = initialShippingValues(stored, noDate, options, std::nullopt);
        values.note = QStringLiteral(" جدید ");
        // The values still say "preparing"; the cancel flag overrides them.
        const QJsonObject cancel = buildShippingPatch(values, stored, noDate, true);
        QCOMPARE(cancel.value(QStringLiteral("status")).toString(), QStringLiteral("canceled"));
        // The blanks around the note are trimmed before it is sent.
        QCOMPARE(cancel.value(QStringLiteral("note")).toString(), QStringLiteral("جدید"));
        // The tracking code is unchanged and so stays out of a cancel too.
        QCOMPARE(cancel.size(), 2);
    }

    // A stored carrier may be a key, a label or free text. The dialog turns it into a label, or
    // into kOtherCarrier with the text beside it, and the patch compares the resulting text with
    // the stored one.
    void carrierPatch()
    {
        const ShippingOptions& options = builtInShippingOptions();
        const std::optional<QDateTime> noDate;
        // A stored key shows as its label and is sent as the label on any save.
        InvoiceShipping stored = shippingIn(QStringLiteral("registered"));
        stored.carrier = QStringLiteral("courier");
        ShippingDialogValues values = initialShippingValues(stored, noDate, options, std::nullopt);
        QCOMPARE(values.carrier, opt(QStringLiteral("پیک")));
        // Nothing was edited, yet the body isn't empty: the label is compared with the stored key
        // "courier", and the two texts differ.
        QCOMPARE(compact(buildShippingPatch(values, stored, noDate, false)), QStringLiteral(R"({"carrier":"پیک"})"));

        // A carrier no label matches: "سایر..." with the text; emptied, it goes as null.
        stored.carrier = QStringLiteral("باربری البرز");
        values = initialShippingValues(stored, noDate, options, std::nullopt);
        QCOMPARE(values.carrier, opt(kOtherCarrier));
        QCOMPARE(values.otherCarrier, QStringLiteral("باربری البرز"));
        // The free text comes back through otherCarrier exactly as stored, so the choice of
        // kOtherCarrier alone is no change.
        QVERIFY(buildShippingPatch(values, stored, noDate, false).isEmpty());
        // The choice stays on kOtherCarrier with an empty text, which counts as having no carrier.
        values.otherCarrier.clear();
        QCOMPARE(compact(buildShippingPatch(values, stored, noDate, false)), QStringLiteral(R"({"carrier":null})"));
    }

    // The dialog holds a day only, while the stored delivery is a moment. The two are compared by
    // day, and the stored time must not cause a change.
    void datePatch()
    {
        const ShippingOptions& options = builtInShippingOptions();
        const InvoiceShipping stored = shippingIn(QStringLiteral("registered"));
        const std::optional<QDateTime> delivery = QDateTime(QDate(2024, 6, 1), QTime(12, 0));
        ShippingDialogValues values = initialShippingValues(stored, delivery, options, std::nullopt);
        values.date = QDate(2024, 6, 3);
        // The expected text comes from deliveryDateText, so this checks which day is sent and
        // through which formatter, not the format itself.
        QCOMPARE(buildShippingPatch(values, stored, delivery, false).value(QStringLiteral("delivery_date")).toString(),
                 deliveryDateText(QDate(2024, 6, 3)));
        values.date = QDate(2024, 6, 1);   // back to the stored day
        // The stored time is noon and the dialog knows only the day; the same day gives an empty
        // body, which leaves the stored time alone.
        QVERIFY(buildShippingPatch(values, stored, delivery, false).isEmpty());
        values.date.reset();
        QCOMPARE(compact(buildShippingPatch(values, stored, delivery, false)), QStringLiteral(R"({"delivery_date":null})"));

        // A picked address is sent only when it is another one.
        values = initialShippingValues(stored, delivery, options, std::nullopt);
        // The dialog's values were made from the shipping without an address. Only the id of the
        // picked address and the stored one are compared.
        InvoiceShipping withAddress = stored;
        withAddress.address = ShippingAddress{};
        withAddress.address->addressId = QStringLiteral("a1");
        CustomerAddress picked;
        picked.id = QStringLiteral("a1");
        values.pickedAddress = picked;
        QVERIFY(buildShippingPatch(values, withAddress, delivery, false).isEmpty());
        // "a1" matched the stored id and sent nothing; "a2" differs and goes alone, because the
        // delivery date still matches.
        values.pickedAddress->id = QStringLiteral("a2");
        QCOMPARE(compact(buildShippingPatch(values, withAddress, delivery, false)), QStringLiteral(R"({"address_id":"a2"})"));
    }

    // The address can change until the parcel has left or the shipping is cancelled. The hint
    // needs the shipped status and a carrier that isn't the courier or a pickup in person.
    void lockAndHint()
    {
        QVERIFY(!shippingAddressLocked(std::nullopt));
        QVERIFY(!shippingAddressLocked(shippingIn(QStringLiteral("preparing"))));
        for (const char* status : {"shipped", "delivered", "canceled"})
            QVERIFY(shippingAddressLocked(shippingIn(QString::fromLatin1(status))));
        QVERIFY(showsTrackingHint(QStringLiteral("shipped"), QStringLiteral("تیپاکس")));
        // A carrier typed as free text gets the hint as well, since it isn't one of the
        // exceptions.
        QVERIFY(showsTrackingHint(QStringLiteral("shipped"), kOtherCarrier));
        QVERIFY(!showsTrackingHint(QStringLiteral("shipped"), QStringLiteral("پیک")));
        QVERIFY(!showsTrackingHint(QStringLiteral("shipped"), QStringLiteral("تحویل حضوری")));
        QVERIFY(!showsTrackingHint(QStringLiteral("shipped"), std::nullopt));
        QVERIFY(!showsTrackingHint(QStringLiteral("preparing"), QStringLiteral("تیپاکس")));
    }

    // Blanks and dashes are dropped, a leading "+" or "00" is removed, and a single leading 0
    // becomes 98. Example: "0912 345 6789" becomes 09123456789 and then 989123456789.
    void messagingNumber_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("number");   // "" = none
        QTest::newRow("national with blanks") << "0912 345 6789" << "989123456789";
        QTest::newRow("plus") << "+98 912 345 6789" << "989123456789";
        QTest::newRow("double zero") << "0098-912-3456789" << "989123456789";
        // Without a leading zero nothing marks the number as national, so no 98 is put before it.
        QTest::newRow("plain digits") << "9123456789" << "9123456789";
        QTest::newRow("no digits") << "تماس بگیرید" << "";
        // Persian digits don't count as digits here, so this row ends like the one with words
        // only: no number.
        QTest::newRow("Persian digits") << "۰۹۱۲۳۴۵۶۷۸۹" << "";
        // Only a "+" at the start is removed, so a result isn't guaranteed to hold digits alone.
        QTest::newRow("plus inside stays") << "98+912" << "98+912";
    }
    void messagingNumber()
    {
        QFETCH(QString, phone);
        QFETCH(QString, number);
        QCOMPARE(MessagingPhoneNumber(phone), opt(number));
        QCOMPARE(MessagingPhoneNumber(std::nullopt), std::nullopt);
    }

    // One info object is changed from check to check, so the order of the steps matters: first no
    // tracking link, then both, then the shop's only, and last a phone without digits.
    void messageLinks()
    {
        ShippingShareInfo info;
        info.phone = QStringLiteral("0912 345 6789");
        info.text = QStringLiteral("سفارش شما ارسال شد");
        // Each Persian letter is two UTF-8 bytes and so two escapes; a blank is %20, never "+".
        const QByteArray encoded = "%D8%B3%D9%81%D8%A7%D8%B1%D8%B4%20%D8%B4%D9%85%D8%A7%20%D8%A7%D8%B1%D8%B3%D8%A7%D9%84%20%D8%B4%D8%AF";
        QCOMPARE(percentEncodedComponent(info.text), encoded);
        // The marks left as they are match those of JavaScript's encodeURIComponent. The slash is
        // escaped, which a whole link placed inside another link's query depends on.
        QCOMPARE(percentEncodedComponent(QStringLiteral("a-b_c.d!e~f*g'h(i)j k/l")), QByteArray("a-b_c.d!e~f*g'h(i)j%20k%2Fl"));

        // SMS: the phone as stored, not the messaging number.
        QCOMPARE(shippingSmsLink(info).toEncoded(), "sms:0912%20345%206789?body=" + encoded);
        // This link uses the messaging number, so it is optional and has to be tested before use
        // where the phone is unknown.
        QCOMPARE(shippingWhatsAppLink(info)->toEncoded(), "https://wa.me/989123456789?text=" + encoded);
        // Telegram without any tracking link: the text is the "url".
        QCOMPARE(shippingTelegramLink(info).toEncoded(), "https://t.me/share/url?url=" + encoded);
        // With both links, the carrier's.
        info.trackingUrl = QStringLiteral("https://shop.example/t/1");
        // The "?" and "=" of this link must arrive as %3F and %3D; unescaped, they would mix with
        // the query of the share link around it.
        info.carrierTrackingUrl = QStringLiteral("https://carrier.example/x?c=1");
        QCOMPARE(shippingTelegramLink(info).toEncoded(),
                 "https://t.me/share/url?url=https%3A%2F%2Fcarrier.example%2Fx%3Fc%3D1&text=" + encoded);
        // With the carrier's link gone, the shop's own takes its place as the url and the message
        // stays in "text".
        info.carrierTrackingUrl.reset();
        QCOMPARE(shippingTelegramLink(info).toEncoded(),
                 "https://t.me/share/url?url=https%3A%2F%2Fshop.example%2Ft%2F1&text=" + encoded);

        info.phone = QStringLiteral("تماس");
        QVERIFY(!shippingWhatsAppLink(info));
    }

    // An account is added after a comma, and "bank" then also changes its own word. Methods are
    // matched whatever their case; an unknown one is shown as it is, and an empty one gets a label
    // of its own.
    void paymentLabels_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("label");
        QTest::newRow("cash") << "cash" << "" << "نقدی";
        QTest::newRow("cash box") << "cash" << "صندوق اصلی" << "نقدی، صندوق اصلی";
        QTest::newRow("bank") << "bank" << "" << "بانکی";
        QTest::newRow("bank account") << "bank" << "ملت" << "بانک، ملت";
        QTest::newRow("bank in capitals") << "BANK" << "" << "بانکی";
        QTest::newRow("cheque") << "checkbank" << "" << "چک بانکی";
        QTest::newRow("other") << "card" << "" << "card";
        QTest::newRow("empty") << "" << "" << "نامشخص";
    }
    void paymentLabels()
    {
        QFETCH(QString, method);
        QFETCH(QString, account);
        QFETCH(QString, label);
        PaymentSummaryEntry entry;
        entry.paymentMethod = method;
        entry.accountName = opt(account);
        QCOMPARE(paymentMethodLabel(entry), label);
    }

    // Rows whose amount is zero are left out, and the rows above the divider appear only when
    // there is something to break down.
    void totalsRows()
    {
        InvoiceLine line;
        line.quantity = money(2);
        line.price = money(50000);
        // The amounts are given by position: 2 x 50000 makes the total of 100000, nothing is paid
        // and all of it remains. A change in the order of the members would shift them unnoticed.
        InvoiceTotals totals{{line}, Decimal(), Decimal(), money(100000), Decimal(), money(100000)};
        QStringList labels;
        // A divider has no label to compare, so a dash marks its place in the list.
        for (const TotalsRow& row : invoiceTotalsRows(totals))
            labels.append(row.divider ? QStringLiteral("—") : row.label);
        QCOMPARE(labels, (QStringList{D::grandTotal, D::remaining}));
        // With nothing paid there is no share at all, not a share of 0.
        QVERIFY(!paidShare(totals));

        totals.discount = money(10000);
        totals.tax = money(5000);
        // 100000 - 10000 + 5000 = 95000. The 120000 paid exceeds it, so nothing remains and the
        // row for the rest must vanish while the paid row appears.
        totals.total = money(95000);
        totals.paidAmount = money(120000);
        totals.remainingAmount = Decimal();
        labels.clear();
        QList<TotalsRow> rows = invoiceTotalsRows(totals);
        for (const TotalsRow& row : rows)
            labels.append(row.divider ? QStringLiteral("—") : row.label);
        QCOMPARE(labels, (QStringList{D::itemsTotal, D::discount, D::tax, QStringLiteral("—"), D::grandTotal, D::paid}));
        QCOMPARE(rows.at(0).value, formatToman(money(100000)));
        // The discount carries its sign in the text, a real minus sign (U+2212) and not a hyphen,
        // before the plain number.
        QCOMPARE(rows.at(1).value, QStringLiteral("\u2212 ") + formatFaNumber(money(10000)));
        QCOMPARE(paidShare(totals), std::optional<double>(1.0));   // overpaid: a full bar
        // The paid amount is still 120000; a zero total alone must rule the share out, as it can't
        // be a divisor.
        totals.total = Decimal();
        QVERIFY(!paidShare(totals));   // no total: no bar
    }

    // Two conditions have to hold: the permission, and a status outside the closed ones. "draft"
    // shows that a status nobody listed counts as open.
    void cancelOffer_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<bool>("offered");
        QTest::newRow("pending") << "pending" << true << true;
        QTest::newRow("other status") << "draft" << true << true;
        QTest::newRow("pending without permission") << "pending" << false << false;
        for (const char* closed : {"paid", "partial", "overpaid", "canceled"})
            QTest::newRow(closed) << closed << true << false;
    }
    void cancelOffer()
    {
        QFETCH(QString, status);
        QFETCH(bool, permitted);
        QFETCH(bool, offered);
        SalesInvoice invoice;
        invoice.paymentStatus = status;
        CurrentUser viewer;
        // The viewer is staff in every row, so the row without permission proves that being staff
        // isn't enough.
        viewer.isStaff = true;
        if (permitted)
            viewer.permissions.insert(QStringLiteral("invoice.cancel"));
        QCOMPARE(detailOffersCancel(invoice, viewer), offered);
    }
};

ZORVEL_TEST_MAIN(InvoiceDetailLogicTest)
#include "tst_invoice_detail_logic.moc"
