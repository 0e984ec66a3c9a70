// Camera barcode scanning: the decoder reads real barcodes drawn by
// zxing-cpp's writer (EAN-13, Code 128, QR), the frame decoder keeps to its
// pace and decodes the newest frame, the scan page closes once with the
// first code read, says so when there is no camera, and the product form's
// barcode field is filled by a scanned picture.
#include "platform/camera/barcode_decoder.h"
#include "platform/fakes/fake_barcode_scanner.h"
#include "platform/plugin_registry.h"
#include "products/barcode_scan.h"
#include "products/products_panel.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form.h"
#include "resources/resource_panel_form_dialog.h"
#include "tests/products/barcode_images.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_main.h"
#include "widgets/nav/navigator.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace CatalogTest;
using BarcodeTest::barcodeImage;
using Format = ZXing::BarcodeFormat;

Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

const QString kEan = QStringLiteral("4006381333931");
const QString kCode128 = QStringLiteral("ZRV-2026-0042");
const QString kQr = QStringLiteral("zorvel:product/6260100012345");

FakeBarcodeScanner* registerScanner(AppContainer& container, bool hasCamera = true)
{
    auto* scanner = new FakeBarcodeScanner;
    scanner->hasCamera = hasCamera;
    container.plugins().registerPlugin(QString::fromLatin1(PluginName::barcodeScanner), scanner);
    return scanner;
}

// A window with a page stack and one page holding the scan button.
struct ScanHost {
    explicit ScanHost(CatalogHarness& h)
    {
        page = new QWidget;
        button = new BarcodeScanButton([this](const QString& code) { codes.append(code); }, page);
        h.navigator()->push(page);
        QCoreApplication::processEvents();
    }
    BarcodeScanPage* scanPage(CatalogHarness& h) const { return qobject_cast<BarcodeScanPage*>(h.navigator()->top()); }

    QWidget* page = nullptr;
    BarcodeScanButton* button = nullptr;
    QStringList codes;
};

} // namespace

class BarcodeScanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesRealBarcodes_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("EAN-13") << Format::EAN13 << kEan << QSize(300, 120);
        QTest::newRow("Code 128") << Format::Code128 << kCode128 << QSize(420, 120);
        QTest::newRow("QR") << Format::QRCode << kQr << QSize(240, 240);
    }
    void decodesRealBarcodes()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(decodeBarcodes(barcodeImage(format, text, size)), QStringList{text});
        // Upside down (a phone held the other way), and on a colour picture.
        QImage turned = barcodeImage(format, text, size).transformed(QTransform().rotate(180));
        QCOMPARE(decodeBarcodes(turned.convertToFormat(QImage::Format_ARGB32)), QStringList{text});
    }

    void nothingToRead()
    {
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(decodeBarcodes(blank).isEmpty());
        QVERIFY(decodeBarcodes(QImage()).isEmpty());
    }

    // Frames offered while one is decoded wait; only the newest waiting one is decoded next.
    void frameDecoderKeepsThePaceAndTheNewestFrame()
    {
        FrameDecoder decoder(250);
        QSignalSpy decoded(&decoder, &FrameDecoder::decoded);
        QElapsedTimer clock;
        clock.start();
        decoder.offerImage(barcodeImage(Format::EAN13, kEan, QSize(300, 120)));
        decoder.offerImage(barcodeImage(Format::Code128, QStringLiteral("SKIPPED-1")));
        decoder.offerImage(barcodeImage(Format::QRCode, kQr, QSize(240, 240)));
        QTRY_COMPARE(decoded.size(), 2);
        QVERIFY2(clock.elapsed() >= 240, "the second frame waited for the interval");
        QCOMPARE(decoded.at(0).at(0).toStringList(), QStringList{kEan});
        QCOMPARE(decoded.at(1).at(0).toStringList(), QStringList{kQr});
        QTest::qWait(300);
        QCOMPARE(decoded.size(), 2);
    }

    // The page asks for the scanner's defaults and closes once, with the first code of a real picture.
    void scanPageClosesOnceWithTheFirstCode()
    {
        CatalogHarness h(QSize(1024, 700));
        FakeBarcodeScanner* scanner = registerScanner(h.container());
        ScanHost host(h);
        EngineTest::click(host.button);
        QPointer<BarcodeScanPage> page = host.scanPage(h);
        QVERIFY(page);
        FakeBarcodeScannerController* controller = scanner->lastController();
        QVERIFY(controller);
        const BarcodeScannerSettings& settings = controller->settings();
        QCOMPARE(settings.facing, BarcodeScannerSettings::Facing::back);
        QVERIFY(settings.allFormats);
        QCOMPARE(settings.speed, BarcodeScannerSettings::Speed::normal);
        QCOMPARE(settings.detectionTimeoutMs, 250);
        QCOMPARE(controller->startCount(), 1);
        QCOMPARE(controller->state(), BarcodeScannerController::State::running);
        QVERIFY(!page->messageLabel()->isVisible());

        // A first barcode with an empty value leaves the page open.
        controller->reportDetection({QString(), kCode128});
        controller->reportDetection({});
        QCoreApplication::processEvents();
        QVERIFY(page && h.navigator()->top() == page);

        QSignalSpy done(page.data(), &BarcodeScanPage::done);
        controller->showImage(barcodeImage(Format::EAN13, kEan, QSize(300, 120)));
        h.saveShot(QStringLiteral("barcode_scan_page"));
        QTRY_COMPARE(host.codes, QStringList{kEan});
        QCOMPARE(done.size(), 1);
        QVERIFY(h.navigator()->top() == host.page);
        QTRY_VERIFY(!page);
        QCOMPARE(host.codes, QStringList{kEan});
    }

    // Two codes in quick succession: the page returns the first only.
    void quickSuccessionReturnsTheFirst()
    {
        CatalogHarness h(QSize(1024, 700));
        FakeBarcodeScanner* scanner = registerScanner(h.container());
        ScanHost host(h);
        EngineTest::click(host.button);
        FakeBarcodeScannerController* controller = scanner->lastController();
        QSignalSpy done(host.scanPage(h), &BarcodeScanPage::done);
        controller->reportDetection({kCode128, kEan});
        controller->reportDetection({kQr});
        QCOMPARE(done.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(host.codes, QStringList{kCode128});
        // A second tap opens a new page with a new controller.
        EngineTest::click(host.button);
        QVERIFY(host.scanPage(h));
        QCOMPARE(scanner->createdCount(), 2);
        QCOMPARE(scanner->lastController()->startCount(), 1);
    }

    // Closing by the close button or Escape hands no code.
    void closingHandsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close button") << false;
        QTest::newRow("escape") << true;
    }
    void closingHandsNothing()
    {
        QFETCH(bool, escape);
        CatalogHarness h(QSize(1024, 700));
        registerScanner(h.container());
        ScanHost host(h);
        EngineTest::click(host.button);
        BarcodeScanPage* page = host.scanPage(h);
        QVERIFY(page);
        if (escape)
            QTest::keyClick(page, Qt::Key_Escape);
        else
            EngineTest::click(page->closeButton());
        QTRY_VERIFY(h.navigator()->top() == host.page);
        QVERIFY(host.codes.isEmpty());
    }

    // Without a camera the page says so and its button closes it.
    void noCamera()
    {
        CatalogHarness h(QSize(1024, 700));
        registerScanner(h.container(), false);
        ScanHost host(h);
        EngineTest::click(host.button);
        BarcodeScanPage* page = host.scanPage(h);
        QVERIFY(page);
        QTRY_VERIFY(page->messageLabel()->isVisible());
        QCOMPARE(page->messageLabel()->text(), BarcodeTexts::noCamera);
        h.saveShot(QStringLiteral("barcode_no_camera"));
        auto* close = page->findChild<QPushButton*>(QStringLiteral("scanMessageClose"));
        QVERIFY(close && close->isVisible());
        QVERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Space);
        QTRY_VERIFY(h.navigator()->top() == host.page);
        QVERIFY(host.codes.isEmpty());
    }

    // The product form's barcode field takes the code of a picture shown to the camera.
    void productFormBarcodeFromThePicture()
    {
        CatalogHarness h(QSize(1024, 700));
        installBarcodeScanButton(h.container());
        FakeBarcodeScanner* scanner = registerScanner(h.container());
        auto* panel = h.show(new ProductsPanel);
        QTRY_VERIFY(panel->addButton()->isVisible());
        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceFieldSlot* slot = dialog->form()->slot(QStringLiteral("barcode"));
        QVERIFY(qobject_cast<BarcodeScanButton*>(slot->scanButton()));
        EngineTest::click(slot->scanButton());
        FakeBarcodeScannerController* controller = scanner->lastController();
        QVERIFY(controller);
        // Over the form's dialog the page has a window of its own.
        auto* page = controller->parent() ? qobject_cast<BarcodeScanPage*>(controller->parent()) : nullptr;
        QVERIFY(page);
        QTRY_VERIFY(page->window()->isVisible());
        controller->showImage(barcodeImage(Format::EAN13, kEan, QSize(300, 120)));
        QTRY_COMPARE(dialog->form()->fieldText(QStringLiteral("barcode")), kEan);
        QTRY_COMPARE(dialog->form()->slot(QStringLiteral("barcode"))->lineEdit()->text(), kEan);
        h.saveShot(QStringLiteral("product_form_scanned"), dialog);
    }
};

ZORVEL_TEST_MAIN(BarcodeScanTest)
#include "tst_barcode_scan.moc"
