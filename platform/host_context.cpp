/*
 * Carries the host's objects to the application and turns its start-up reports into signals for
 * the host.
 */
#include "platform/host_context.h"

#include <QWidget>

#include <utility>

HostContext::HostContext(QWidget* view, PluginRegistry* registry, VersionBlock version,
                         QList<QByteArray> arguments, QObject* parent)
    : QObject(parent), m_view(view), m_registry(registry), m_version(std::move(version)),
      m_arguments(std::move(arguments))
{
}

QWidget* HostContext::view() const
{
    // The cast holds because the constructor accepts only a QWidget; the result is null once the
    // view is destroyed.
    return static_cast<QWidget*>(m_view.data());
}

void HostContext::reportFirstFrame()
{
    if (m_firstFrame)
        return;
    // Set before the signal, so a slot that reports again does not emit twice.
    m_firstFrame = true;
    Q_EMIT firstFrameRendered();
}

void HostContext::reportStartupFailure(const QString& reason)
{
    Q_EMIT startupFailed(reason);
}
