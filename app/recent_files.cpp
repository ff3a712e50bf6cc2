#include "app/recent_files.h"

#include <QDir>
#include <vector>

namespace quno {

namespace {

struct Entry {
  QString path;         // clean, with '/' separators
  QStringList parts;    // folders and file name
  qsizetype shown = 1;  // how many of the last parts the label holds
  bool full = false;    // the whole path, from the root

  QString label() const {
    if (full) return QDir::toNativeSeparators(path);
    return QDir::toNativeSeparators(parts.mid(parts.size() - shown).join(QLatin1Char('/')));
  }
  // One folder more, then the whole path; false when the label holds it already.
  bool grow() {
    if (shown < parts.size())
      ++shown;
    else if (!full)
      full = true;
    else
      return false;
    return true;
  }
};

}  // namespace

QStringList RecentFileLabels(const QStringList& paths) {
  std::vector<Entry> entries;
  for (const QString& path : paths) {
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    entries.push_back({clean, clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)});
  }
  // Lengthen every clashing label by one folder at a time until none clashes or none can grow.
  for (bool grew = true; grew;) {
    grew = false;
    std::vector<bool> clashes(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i)
      for (std::size_t j = i + 1; j < entries.size(); ++j)
        if (entries[i].label() == entries[j].label()) clashes[i] = clashes[j] = true;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (clashes[i] && entries[i].grow()) grew = true;
  }
  QStringList labels;
  for (const Entry& entry : entries) labels.append(entry.label());
  return labels;
}

QString RecentFileMenuText(int index, const QString& label) {
  // An '&' of a file name is text, not an access key.
  QString text = label;
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

}  // namespace quno
