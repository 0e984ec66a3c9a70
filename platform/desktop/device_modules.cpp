// The factories the desktop services resolve in this library (see device_modules.h).
#include "platform/desktop/device_modules.h"

#include "platform/camera/camera_barcode_scanner.h"
#include "platform/desktop/cups_printing.h"

extern "C" ZORVEL_PLATFORM_EXPORT QObject* zorvel_make_printing()
{
    return new CupsPrinting;
}

extern "C" ZORVEL_PLATFORM_EXPORT QObject* zorvel_make_barcode_scanner()
{
    return new CameraBarcodeScanner;
}
