/*
 * Turns an environment variable, the settings file and the built-in defaults into the ordered list
 * of addresses to download from. The variable replaces everything else; otherwise the numbered
 * keys are looked at in turn, and an absent one falls back to its default. Addresses given by the
 * user pass through sourceUrlProblem, and a rejected one becomes a line of text instead of a URL.
 */
#include "update/ResultsSources.h"

#include "services/ProgramSettings.h"
#include "services/TextFormat.h"

namespace pbz {

namespace {

// The keys source1 to source9 are read: more sources than anyone would list.
constexpr int MaxSources = 9;

QUrl sourceUrl(const QString &text)
{
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it.
    return QUrl(text.trimmed(), QUrl::StrictMode);
}

} // namespace

QList<QUrl> defaultResultsSources()
{
    QList<QUrl> sources;
    for (int i = 0; i < MaxSources; ++i)
        if (const QVariant url = settingRow(QStringLiteral("results/source%1").arg(i + 1)).defaultValue; url.isValid())
            sources << QUrl(url.toString());
    return sources;
}

QString sourceUrlProblem(const QUrl &url)
{
    if (!url.isValid())
        return QStringLiteral("not a valid address");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("not an http or https address");
    if (url.host().isEmpty())
        return QStringLiteral("an address that names no server");
    return {};
}

ConfiguredSources configuredResultsSources()
{
    ConfiguredSources sources;
    auto add = [&](const QString &origin, const QString &text) {
        const QUrl url = sourceUrl(text);
        if (const QString problem = sourceUrlProblem(url); !problem.isEmpty())
            sources.problems << QStringLiteral("%1 \"%2\" is %3").arg(origin, oneLineText(text, 100), problem);
        else
            sources.urls << url;
    };
    if (!qEnvironmentVariableIsEmpty("QUORVANE_RESULTS_URL")) {
        add(QStringLiteral("QUORVANE_RESULTS_URL"), qEnvironmentVariable("QUORVANE_RESULTS_URL"));
        // Returns even when the address was refused, so a mistyped variable yields a problem and
        // no sources, not the configured ones.
        return sources;
    }
    QSettings settings = programSettings();
    settings.beginGroup(QStringLiteral("results"));
    const QList<QUrl> defaults = defaultResultsSources();
    for (int i = 0; i < MaxSources; ++i) {
        const QString key = QStringLiteral("source%1").arg(i + 1);
        if (!settings.contains(key)) {
            // Matched by position: this counts on the defaults filling source1 upwards without a
            // gap.
            if (i < defaults.size())
                sources.urls << defaults[i];
            continue;
        }
        const QString text = settings.value(key).toString();
        if (!text.trimmed().isEmpty())
            add(QStringLiteral("The source %1 in the settings").arg(key), text);
    }
    return sources;
}

bool checkAtStartSetting()
{
    return settingValue(QStringLiteral("results/checkAtStart")).toBool();
}

} // namespace pbz
