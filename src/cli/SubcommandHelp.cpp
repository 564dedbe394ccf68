/*
 * Builds the help texts from the command table, so they follow each command's own description.
 * overviewHelp walks all the commands and commandHelp describes one; both pass their text through
 * wrapped, which breaks lines at spaces, and list options through optionsText. Usage forms are
 * first cut by usageWords so that a bracketed group is not split over two lines.
 */
#include "cli/SubcommandHelp.h"

#include "cli/SubcommandTable.h"

namespace pbz {

namespace {

constexpr int TextWidth = 80;
// Usage forms break later than prose: a form of a few options reads best on one line.
constexpr int UsageWidth = 90;
// The column at which the overview's summaries start, to the right of short usage forms.
constexpr int SummaryColumn = 18;

// The words of a usage form, a bracketed group ("[--since DATE]") kept as one word.
QStringList usageWords(const QString &form)
{
    QStringList words;
    QString word;
    int depth = 0;
    for (const QChar c : form) {
        if (c == u'[')
            ++depth;
        else if (c == u']')
            --depth;
        // A space ends a word only outside all brackets, so "stats [--json]" gives two words and
        // "[--since DATE]" stays one. Depth is counted, not flagged, so that nested groups hold
        // together too.
        if (c == u' ' && depth == 0) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// The words laid out in lines of at most `width` characters: the first line after
// `firstPrefix`, the next ones after `indent` spaces.
QString wrapped(const QStringList &words, const QString &firstPrefix, int indent, int width)
{
    QString text;
    QString line = firstPrefix;
    bool lineHasWord = false;
    for (const QString &word : words) {
        // The test needs a word already on the line. A word too long for any line is therefore put
        // on one by itself and runs past the width, with no empty line before it.
        if (lineHasWord && line.size() + 1 + word.size() > width) {
            text += line + u'\n';
            line = QString(indent, u' ');
            lineHasWord = false;
        }
        if (lineHasWord)
            line += u' ';
        line += word;
        lineHasWord = true;
    }
    return text + line + u'\n';
}

QString wrappedProse(const QString &prose, const QString &firstPrefix, int indent)
{
    return wrapped(prose.split(u' ', Qt::SkipEmptyParts), firstPrefix, indent, TextWidth);
}

QString optionLabel(const SubcommandOption &option)
{
    // Help and version also have a short form, which is known only here and not in
    // SubcommandOption.
    QString label = option.name == QLatin1String("help")      ? QStringLiteral("-h, --help")
                    : option.name == QLatin1String("version") ? QStringLiteral("-v, --version")
                                                              : QStringLiteral("--%1").arg(option.name);
    if (option.takesValue())
        label += QStringLiteral(" <%1>").arg(option.valueName);
    return label;
}

QString optionsText(const QVector<SubcommandOption> &options)
{
    qsizetype column = 0;
    for (const SubcommandOption &option : options)
        column = std::max(column, optionLabel(option).size());
    // Two places for the indent and at least two between the longest label and its description.
    // With "--database <FILE>" as the longest, 17 characters, descriptions start at column 21.
    column += 4;
    QString text = QStringLiteral("Options:\n");
    for (const SubcommandOption &option : options)
        text += wrappedProse(option.description, (QStringLiteral("  ") + optionLabel(option)).leftJustified(column),
                             static_cast<int>(column));
    return text;
}

QString prefixOf(const Subcommand &command)
{
    // A command that does not use the database shows no --database in its usage, just as
    // commandHelp leaves it out of its options.
    return command.usesDatabase ? QStringLiteral("quorvane [--database FILE] ") : QStringLiteral("quorvane ");
}

const QString ManualPageLine = QStringLiteral("The manual page tells more: \"man quorvane\".\n");

} // namespace

SubcommandOption databaseOption()
{
    return {QStringLiteral("database"), QStringLiteral("FILE"),
            QStringLiteral("The drawing database (default: Powerball.db in $QUORVANE_DATA; else in the working "
                           "folder when it is there; else in ~/.local/share/quorvane).")};
}

SubcommandOption helpOption()
{
    return {QStringLiteral("help"), QString(),
            QStringLiteral("Show this help; after a command (\"quorvane check --help\"), that command's.")};
}

SubcommandOption versionOption()
{
    return {QStringLiteral("version"), QString(), QStringLiteral("Show the program's version.")};
}

QString overviewHelp()
{
    QString text = QStringLiteral("Usage: quorvane [--database FILE] [COMMAND [ARGUMENTS...]]\n"
                                  "PowerBall Zentrope: keeps the Powerball drawing history and ranks its numbers.\n"
                                  "Without a command the program starts its windows.\n\n"
                                  "Commands:\n");
    for (const Subcommand &command : subcommandTable()) {
        const QString first = command.usage.value(0);
        // A single short form shares its line with the summary. The strict comparison keeps at
        // least one space between them: "stats [--json]" takes 14 + 2 = 16 of the 18 columns and
        // fits, while a form of 16 characters gets its own line.
        const bool inline_ = command.usage.size() == 1 && first.size() + 2 < SummaryColumn;
        if (inline_) {
            text += wrappedProse(command.summary, (QStringLiteral("  ") + first).leftJustified(SummaryColumn),
                                 SummaryColumn);
            continue;
        }
        for (const QString &form : command.usage)
            text += wrapped(usageWords(form), QStringLiteral("  "), 8, UsageWidth);
        // The blank prefix puts the first line of the summary in the same column as its later
        // lines.
        text += wrappedProse(command.summary, QString(SummaryColumn, u' '), SummaryColumn);
    }
    text += u'\n' + optionsText({databaseOption(), helpOption(), versionOption()});
    text +=
        u'\n' + wrappedProse(QStringLiteral("\"quorvane help COMMAND\" shows a command's options. ") + ManualPageLine,
                             QString(), 0);
    return text;
}

QString commandHelp(const Subcommand &command)
{
    QString text;
    bool first = true;
    for (const QString &form : command.usage) {
        const QString lead = first ? QStringLiteral("Usage: ") : QStringLiteral("       ");
        text += wrapped(usageWords(prefixOf(command) + form), lead, 11, UsageWidth);
        first = false;
    }
    text += u'\n' + wrappedProse(command.summary, QString(), 0);
    // A copy, because the shared database option is added for display and the command's own list
    // must stay as it is.
    QVector<SubcommandOption> options = command.options;
    if (command.usesDatabase)
        options << databaseOption();
    if (!options.isEmpty())
        text += u'\n' + optionsText(options);
    text += u'\n' + ManualPageLine;
    return text;
}

} // namespace pbz
