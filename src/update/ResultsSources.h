#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pbz {

// Where the published results are downloaded from, tried in order: New York State's open
// data ("Lottery Powerball Winning Numbers: Beginning 2010"), then the Texas Lottery's
// powerball.csv.
QList<QUrl> defaultResultsSources();

// Why an address cannot be a source (it must be http or https and name a server), as the
// end of a sentence "ADDRESS is ..." ("an address that names no server"); empty when it
// can.
QString sourceUrlProblem(const QUrl &url);

// The sources as the user set them. The settings file's group [results] holds source1,
// source2, ... (source1 and source2 default to the two published files; an empty value
// leaves a source out); the environment variable QUORVANE_RESULTS_URL, when set and not
// empty, is the one source for this run. An address that cannot be a source is named in `problems`
// and left out.
struct ConfiguredSources {
    QList<QUrl> urls;
    QStringList problems;
};
ConfiguredSources configuredResultsSources();

// Whether the program checks for new results when its windows start: the settings key
// results/checkAtStart, false unless the user sets it (no network use unless asked).
bool checkAtStartSetting();

} // namespace pbz
