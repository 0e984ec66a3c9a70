#pragma once

#include <QImage>

// The program's logo (assets/images/app.png), read once with Qt's own PNG
// reader; a null image when the resource is missing. Loading it as
// QPixmap(path) would first load every image-format plug-in to ask each
// whether it reads PNG: on the splash that came before the first frame.
QImage appLogo();

// The logo as the splash shows it (assets/images/splash_logo.png): 112 points
// square at twice as many pixels, its corners rounded, made ahead of time.
// Scaling and clipping the logo at start painted through Qt's thread pool,
// which started eight threads before the first frame. Device pixel ratio 2;
// a null image when the resource is missing.
QImage splashLogo();

// Reads the PNG at `path` with the built-in reader only: format detection is
// off, so no image-format plug-in is loaded for it.
QImage readPng(const QString& path);
