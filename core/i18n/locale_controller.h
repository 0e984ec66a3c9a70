#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTranslator;
class LocalizationsNotifier;

// Applies an interface language to the whole application at once: the text
// direction (right to left for fa and ar), Qt's own texts, the default locale
// and the translation table of the sign-in screens.
class LocaleController : public QObject {
    Q_OBJECT
public:
    explicit LocaleController(LocalizationsNotifier* localizations, QObject* parent = nullptr);
    ~LocaleController() override;

    // None: the best match of the system language among fa, ar and en; fa when none matches.
    static QString resolve(const std::optional<QString>& code);

    void apply(const std::optional<QString>& code);
    QString current() const { return m_current; }

private:
    LocalizationsNotifier* m_localizations;
    std::unique_ptr<QTranslator> m_qtTranslator;
    QString m_current;
};
