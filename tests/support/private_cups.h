#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

// A CUPS scheduler of the test's own (tests/printing/private_cups.sh, all its
// files in a temporary folder, CUPS_SERVER pointed at its socket) whose
// queues ("Receipt-80mm" and the others of the script) capture each job into
// the folder capture/ as job-N.bin with its job-N.meta (title, copies,
// options, queue, one a line). The scheduler stops with this object.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // A system tool by name, found in the system folders; empty when missing.
    static QString tool(const char* name);
    // The first of cupsd, lpadmin, cupsreject, cupsaccept and `extra` that is
    // not installed; empty when all are.
    static QString missingTool(std::initializer_list<const char*> extra = {});

    // Starts the scheduler; the error when it could not start, else empty.
    QString start();

    QString captureDir() const;
    // The captured files matching `pattern` ("job-*.bin", "job-*.meta"), in order.
    QStringList captured(const QString& pattern) const;
    // The first line of a captured meta file: the job's title.
    QString jobTitle(const QString& metaFile) const;
    void clearCaptures();

private:
    QTemporaryDir m_dir;
    qint64 m_cupsd = 0;
};
