#pragma once

// The printers and the camera barcode scanner live in a library of their own,
// libzorvel_platform_devices.so beside libzorvel_platform.so, with the heavy
// libraries they need (CUPS, Qt Multimedia, zxing-cpp and what those load).
// The desktop services register stand-ins that load it on their first use,
// so that the program's start does not pay for loading them.
namespace DeviceModules {
#ifdef _WIN32
inline constexpr char libraryName[] = "zorvel_platform_devices.dll";
#else
inline constexpr char libraryName[] = "libzorvel_platform_devices.so";
#endif
// extern "C" factories of the library: each returns a new object (no parent).
inline constexpr char makePrinting[] = "zorvel_make_printing";
inline constexpr char makeBarcodeScanner[] = "zorvel_make_barcode_scanner";
} // namespace DeviceModules
