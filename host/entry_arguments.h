#pragma once

#include <QByteArray>
#include <QList>

// The process's arguments without the program name, as UTF-8. An argument
// that is not valid text keeps its place as an empty text.
QList<QByteArray> collectEntryArguments(int argc, char** argv);

// The bytes when they are valid UTF-8, else the empty text.
QByteArray toUtf8(const char* text);
